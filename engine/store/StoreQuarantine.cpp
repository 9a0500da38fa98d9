/*
 * Sets a store file aside together with its journal files, or deletes it when an identical copy
 * already sits in the same folder. moveStoreAside looks for that copy first, then picks a target
 * whose companion names are free too, and renames the files one by one, the database before its
 * companions. When a rename fails, the finished ones are renamed back in reverse. The files are
 * handled as plain names and bytes, without SQLite.
 */
#include "engine/store/StoreQuarantine.h"

#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace engine {
namespace fs = std::filesystem;
namespace {

// SQLite finds a database's journal by appending these to its name, so the moved-aside set stays
// openable for whoever wants to look at it.
constexpr const char* kCompanions[] = {"-wal", "-shm"};

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
  return fs::path(file.native() + suffix);
}

// symlink_status does not follow links, so a dangling link still counts as present and its name is
// not taken for a free one.
bool present(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool nameIsFree(const fs::path& target) {
  if (present(target)) return false;
  for (const char* companion : kCompanions)
    if (present(withSuffix(target, companion))) return false;
  return true;
}

fs::path freeTarget(const fs::path& file) {
  fs::path base = withSuffix(file, ".corrupt-" + utcStamp());
  fs::path target = base;
  // Each suffix is added to base, not to the last try, so a taken name leads to -2 and then -3,
  // not -2-3.
  for (int n = 2; !nameIsFree(target); ++n) target = withSuffix(base, "-" + std::to_string(n));
  return target;
}

// Puts already moved files back so a half-done move never leaves a stale journal beside a new
// store.
void undo(const std::vector<std::pair<fs::path, fs::path>>& moved) {
  std::error_code ec;
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) fs::rename(it->second, it->first, ec);
}

// Whole contents, or nullopt when the file is absent or unreadable. Store files are small.
std::optional<std::string> contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool sameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec1, ec2;
  bool hasA = present(a), hasB = present(b);
  if (hasA != hasB) return false;
  // Absent on both sides is a match: a store without a -wal equals a copy without one.
  if (!hasA) return true;
  // On error file_size returns the same maximum value for either file, so two failures would look
  // like equal sizes without the ec checks.
  if (fs::file_size(a, ec1) != fs::file_size(b, ec2) || ec1 || ec2) return false;
  auto bytesA = contents(a);
  // bytesA is tested first because two unreadable files would compare equal as nullopt.
  return bytesA && bytesA == contents(b);
}

// An earlier copy holding the same database and journal (the index holds no data).
std::optional<fs::path> identicalCopy(const fs::path& file) {
  std::string prefix = file.filename().string() + ".corrupt-";
  std::error_code ec;
  // A bare file name has an empty parent path, which stands for the current folder.
  for (auto& entry : fs::directory_iterator(file.parent_path().empty() ? "." : file.parent_path(),
                                            ec)) {
    std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix) || name.ends_with("-wal") || name.ends_with("-shm")) continue;
    if (sameFile(file, entry.path()) &&
        sameFile(withSuffix(file, "-wal"), withSuffix(entry.path(), "-wal")))
      return entry.path();
  }
  return std::nullopt;
}

bool removeAll(const fs::path& file, std::string& error) {
  std::error_code ec;
  if (fs::remove(file, ec); ec) {
    error = "cannot remove " + file.string() + ": " + ec.message();
    return false;
  }
  for (const char* companion : kCompanions) fs::remove(withSuffix(file, companion), ec);
  return true;
}

}  // namespace

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
}

std::optional<QuarantineResult> moveStoreAside(const fs::path& file, std::string& error) {
  if (auto copy = identicalCopy(file)) {
    if (!removeAll(file, error)) return std::nullopt;
    return QuarantineResult{*copy, QuarantineResult::Kept::AlreadyThere};
  }
  fs::path target = freeTarget(file);
  std::vector<std::pair<fs::path, fs::path>> moved;
  std::vector<std::pair<fs::path, fs::path>> plan{{file, target}};
  for (const char* companion : kCompanions)
    if (present(withSuffix(file, companion)))
      plan.emplace_back(withSuffix(file, companion), withSuffix(target, companion));

  for (auto& [from, to] : plan) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
      error = "cannot rename " + from.string() + " to " + to.string() + ": " + ec.message();
      undo(moved);
      return std::nullopt;
    }
    // Recorded only after the rename succeeded, so undo handles just the files that moved.
    moved.emplace_back(from, to);
  }
  return QuarantineResult{target, QuarantineResult::Kept::Moved};
}

}  // namespace engine
