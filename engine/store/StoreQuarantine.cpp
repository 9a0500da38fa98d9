#include "engine/store/StoreQuarantine.h"

#include <ctime>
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

bool present(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

std::string utcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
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
  for (int n = 2; !nameIsFree(target); ++n) target = withSuffix(base, "-" + std::to_string(n));
  return target;
}

// Puts already moved files back so a half-done move never leaves a stale journal beside a new
// store.
void undo(const std::vector<std::pair<fs::path, fs::path>>& moved) {
  std::error_code ec;
  for (auto it = moved.rbegin(); it != moved.rend(); ++it) fs::rename(it->second, it->first, ec);
}

}  // namespace

std::optional<fs::path> moveStoreAside(const fs::path& file, std::string& error) {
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
    moved.emplace_back(from, to);
  }
  return target;
}

}  // namespace engine
