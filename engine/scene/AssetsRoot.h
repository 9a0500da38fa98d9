#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// The folder holding scenes/, prefabs/ and the other content. Set by setAssetsRoot, otherwise
/// found once per launch (Runtime): an assets/ folder next to the executable or in a folder above
/// it, then $SC_SOURCE_DIR/assets, then ./assets. Main thread only: loading threads are handed the
/// root they read.
std::filesystem::path assetsRoot();
/// Points every later load at another assets folder (tests, tools, a packaged build).
void setAssetsRoot(std::filesystem::path root);
/// Forgets a root set by setAssetsRoot, so the next assetsRoot() searches again.
void resetAssetsRoot();

/// The name a file under root is shown with in messages: "assets/" then its path inside root.
/// Files outside root keep their own path.
std::string assetDisplayName(const std::filesystem::path& root, const std::filesystem::path& file);

/// True when relative is a plain relative path that cannot leave its folder (no "..", not absolute).
bool staysInside(const std::filesystem::path& relative);

}  // namespace engine
