#pragma once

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

/// Reads a settings file without writing, moving or creating anything beside it, including the
/// journal files SQLite would otherwise leave behind. Safe while the game has the file open.
StoreSnapshot readStore(const std::filesystem::path& file);

/// True when file starts with something other than SQLite's header (an empty file does not).
/// SQLite would treat a file with a journal beside it as a database and rebuild the journal's
/// index before finding out, so this look comes first.
bool lacksSqliteHeader(const std::filesystem::path& file);

/// True when SQLite's result code rc means the file's contents are bad, not its surroundings.
bool meansDamagedFile(int rc);

}  // namespace engine
