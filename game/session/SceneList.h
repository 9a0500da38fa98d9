#pragma once

// The scenes the game moves between: build indices and the two loading screens loaded by
// name (assets/scenes/build.json holds the same list).
namespace scenes {
inline constexpr int kEntry = 0;
inline constexpr int kFirstLoading = 1;
inline constexpr int kMenu = 2;
inline constexpr int kCutScene = 4;
inline constexpr int kLevel = 5;
inline constexpr const char* kLoading1 = "Loading 1";
inline constexpr const char* kLoading2 = "Loading 2";
}  // namespace scenes
