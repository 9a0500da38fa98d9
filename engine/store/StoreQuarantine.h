#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Where moveStoreAside put a file.
struct QuarantineResult {
  enum class Kept {
    Moved,          // the file and its journal went to path
    AlreadyThere,   // path already held the same bytes (journal included); the file was removed
  };
  std::filesystem::path path;
  Kept kept = Kept::Moved;
};

/// The time now as "yyyymmdd-hhmmss" in UTC: the stamp in the names of files kept aside.
std::string utcStamp();

/// Moves a store file that cannot be used, with its -wal and -shm files, to
/// "<file>.corrupt-<UTC yyyymmdd-hhmmss>" (a "-2", "-3"... suffix when that name is taken), never
/// replacing an existing file. A file whose bytes and journal match a copy moved aside before is
/// removed instead, so one bad file is kept once however often it comes back. Returns where the
/// file is kept, or nullopt with the reason in error, in which case everything is left where it
/// was.
std::optional<QuarantineResult> moveStoreAside(const std::filesystem::path& file,
                                               std::string& error);

}  // namespace engine
