#pragma once

#include <string>

namespace layouttest {

struct ScreenSize {
  int width, height;
};

/// The screens a level is checked on: two phones upright, a window and a phone on its side, a
/// phone browser, and a tall phone.
constexpr ScreenSize kLevelSizes[] = {{540, 960}, {1280, 720}, {1080, 2400}, {2400, 1080}, {390, 844}, {1080, 2520}};

inline std::string sizeText(ScreenSize s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

}  // namespace layouttest
