/*
 * Finds the assets folder by looking for one that contains scenes/, and keeps the result in the
 * current Runtime until it is set or reset. The naming and containment helpers work on paths
 * alone.
 */
#include "engine/scene/AssetsRoot.h"

#include <cstdlib>
#include <optional>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

// The launch's assets folder, found on first use unless set before.
struct ChosenRoot {
  std::optional<std::filesystem::path> path;
};
std::optional<std::filesystem::path>& chosen() { return Runtime::current().service<ChosenRoot>().path; }

bool isAssetsFolder(const std::filesystem::path& p) {
  // With an error code, a missing or unreadable path yields false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_directory(p / "scenes", ec);
}

std::filesystem::path executableFolder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path searchRoot() {
  for (auto dir = executableFolder(); !dir.empty(); dir = dir.parent_path()) {
    if (isAssetsFolder(dir / "assets")) return dir / "assets";
    // The file system root is its own parent, so the loop's empty test alone would never end the
    // walk.
    if (dir == dir.parent_path()) break;
  }
  if (const char* source = std::getenv("SC_SOURCE_DIR"))
    if (isAssetsFolder(std::filesystem::path(source) / "assets")) return std::filesystem::path(source) / "assets";
  // This last resort is returned unchecked, made absolute so that a later change of working
  // directory cannot move it.
  return std::filesystem::absolute("assets");
}

}  // namespace

std::filesystem::path assetsRoot() {
  auto& root = chosen();
  if (!root) root = searchRoot();
  return *root;
}

void setAssetsRoot(std::filesystem::path root) { chosen() = std::filesystem::absolute(root); }

void resetAssetsRoot() { chosen().reset(); }

std::string assetDisplayName(const std::filesystem::path& root, const std::filesystem::path& file) {
  std::error_code ec;
  auto rel = std::filesystem::relative(file, root, ec);
  if (ec || rel.empty() || !staysInside(rel)) return file.generic_string();
  return "assets/" + rel.generic_string();
}

// Compares whole path parts: "a..b" passes, while "a/../b" is refused even though it would end up
// inside.
bool staysInside(const std::filesystem::path& relative) {
  if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
  for (auto& part : relative)
    if (part == "..") return false;
  return true;
}

}  // namespace engine
