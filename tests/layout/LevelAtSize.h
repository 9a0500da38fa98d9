#pragma once

#include <string>

#include "engine/ui/Canvas.h"
#include "tests/frontend/FrontendTestSupport.h"

namespace layouttest {

struct ScreenSize {
  int width, height;
};

/// The screens a level is checked on: two phones upright, a window and a phone on its side, a
/// phone browser, and a tall phone.
constexpr ScreenSize kLevelSizes[] = {{540, 960}, {1280, 720}, {1080, 2400}, {2400, 1080}, {390, 844}, {1080, 2520}};

inline std::string sizeText(ScreenSize s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

/// The level played at one screen size after another; the screen is put back after each test.
class LevelAtSizeTest : public fronttest::FrontendTest {
 protected:
  void TearDown() override { engine::Screen::setSize(width0, height0); }

  /// A fresh launch into the level at that size, its objective read and closed, as a player
  /// starts to play.
  void playLevelAt(ScreenSize size) {
    relaunch();
    store.clear();
    engine::Screen::setSize(size.width, size.height);
    launch(5);
    runFor(0.5);
    click("ObjectiveCross");
    frame();
  }

  const int width0 = engine::Screen::width(), height0 = engine::Screen::height();
};

}  // namespace layouttest
