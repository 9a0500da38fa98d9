/*
 * Works out where the game keeps its data from the environment, falling back step by step to the
 * passwd entry and then the current directory.
 */
#include "engine/store/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace engine {
namespace fs = std::filesystem;
namespace {

// Unset, empty and relative values all come back as an empty path, so callers test only empty().
fs::path absoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return {};
  fs::path path(value);
  return path.is_absolute() ? path : fs::path();
}

fs::path homeDir() {
  fs::path home = absoluteFromEnv("HOME");
  if (!home.empty()) return home;
  // Services started without a login environment still have a passwd entry.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return fs::current_path();
}

}  // namespace

// With HOME=/home/u and no usable XDG_DATA_HOME this gives /home/u/.local/share/stickcity.
fs::path defaultDataDir() {
  fs::path dataHome = absoluteFromEnv("XDG_DATA_HOME");
  if (dataHome.empty()) dataHome = homeDir() / ".local" / "share";
  return dataHome / "stickcity";
}

fs::path settingsFilePath(const fs::path& dataDir) { return dataDir / "settings.db"; }

}  // namespace engine
