#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// What a look at a store file found, without changing anything on disk.
struct StoreSnapshot {
  enum class Status {
    Missing,      // no file: nothing saved yet
    Ok,           // rows holds every whole-number row
    Damaged,      // SQLite says it is no database, it fails its check or holds other tables
    Unavailable,  // it could not be read now (permissions, I/O, in use); it may be fine
  };
  Status status = Status::Missing;
  std::vector<std::pair<std::string, int>> rows;
  std::string reason;
};

/// Largest store file (and journal) read; the game's store is a few pages.
inline constexpr std::size_t kMaxStoreBytes = 64u << 20;

/// Reads a settings file without writing, moving, creating or removing anything beside it: the
/// journal files are the writer's, and a game may open the store at any moment. Safe while the
/// game has the file open, and while the disk is full.
StoreSnapshot readStore(const std::filesystem::path& file);

/// Reads the file and its journal into memory and reads the store there, touching nothing on
/// disk: what SQLite would read when it cannot build the journal's index beside the file.
StoreSnapshot readStoreInMemory(const std::filesystem::path& file);

/// Why file is there but is no regular file (a FIFO, a device, a folder), or "": SQLite would
/// wait on a FIFO for ever.
std::string notAStoreFileProblem(const std::filesystem::path& file);

/// "the disk is full" when the folder of file has no room left, else "".
std::string diskFullNote(const std::filesystem::path& file);

/// True when file starts with something other than SQLite's header (an empty file does not).
/// SQLite would treat a file with a journal beside it as a database and rebuild the journal's
/// index before finding out, so this look comes first.
bool lacksSqliteHeader(const std::filesystem::path& file);

/// True when SQLite's result code rc means the file's contents are bad, not its surroundings.
bool meansDamagedFile(int rc);

}  // namespace engine
