#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// What a look at a store's journal (its -wal file) found.
struct WalCheck {
  bool damaged = false;
  std::string reason;  // why it is damaged
};

/// Reads the journal beside a store the way SQLite will and says whether SQLite would drop
/// committed changes from it: a garbled header, or a frame that fails its checksum with frames
/// of the same journal after it. A journal cut short after its last commit (a process killed
/// mid-write) is not damaged: what is lost there was never committed. Writes nothing.
WalCheck inspectWal(const std::filesystem::path& wal);

/// Copies into database (the bytes of a store file) every change the journal's bytes hold up to
/// its last whole commit, as SQLite would when it reads them, and marks the result as a store
/// with no journal, so that it can be read from memory alone. False when the journal's header is
/// not a journal's (nothing is changed then).
bool applyWal(std::string& database, const std::string& wal);

/// Copies a damaged journal to "<wal>.damaged-<UTC yyyymmdd-hhmmss>" (a "-2", "-3"... suffix
/// when taken) unless a copy with the same bytes is already there. Returns the copy's path, or ""
/// with the reason in error.
std::filesystem::path keepDamagedWal(const std::filesystem::path& wal, std::string& error);

}  // namespace engine
