/*
 * Checks input from the raw state up to scripted play. The lowest tests write buttons, axes and
 * keys per source and read the combined result, opening frames themselves with beginFrame. The
 * parser tests turn script text into timed events or into errors. The last ones hand events to the
 * world's InputSystem and run frames, so that clicks reach buttons by object name and refusals
 * show up in the log.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

struct InputTest : ::testing::Test {
  Runtime runtime;  // a launch of its own: no key or axis left over from another test
};

TEST_F(InputTest, PressSeenForTheWholeFrameEvenWhenReleasedWithinIt) {
  InputState::beginFrame();
  InputState::setButton(InputSource::Touch, "Jump", true);
  InputState::setButton(InputSource::Touch, "Jump", false);
  EXPECT_TRUE(Input::getButtonDown("Jump"));
  // The held state follows the release at once, while the press is remembered until the next
  // beginFrame. Without that, a tap shorter than a frame would be lost to code that polls once per
  // frame.
  EXPECT_FALSE(Input::getButton("Jump"));
  InputState::beginFrame();
  EXPECT_FALSE(Input::getButtonDown("Jump"));
}

TEST_F(InputTest, SourcesCombine) {
  InputState::setAxis(InputSource::Keyboard, "Horizontal", 0.3f);
  InputState::setAxis(InputSource::Touch, "Horizontal", -0.8f);
  // The value further from zero wins: not the sum, -0.5, and not the greater number, 0.3.
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), -0.8f);
  InputState::setKey(InputSource::Keyboard, KeyCode::C, true);
  InputState::setKey(InputSource::Touch, KeyCode::C, true);
  // A release clears the key for its own source only.
  InputState::setKey(InputSource::Keyboard, KeyCode::C, false);
  EXPECT_TRUE(Input::getKey(KeyCode::C)) << "still held by the other source";
  EXPECT_FLOAT_EQ(Input::getAxis("Unknown"), 0);
}

TEST_F(InputTest, ScriptErrorsNameTheLineAndKeepNothing) {
  struct Case {
    const char* text;
    const char* error;
  };
  // In the axis rows the last word has to be the number and at least one word must stand before
  // it. So 'Look X' lacks a value, '0.5' alone lacks a name, and a word after the number spoils
  // the line.
  const Case cases[] = {
      {"1.0 click\n", "line 1: 'click' needs a name"},
      {"0.5 axis Horizontal 1\n2 fly away\n", "line 2: unknown action 'fly'"},
      {"soon click Play\n", "line 1: expected a time in seconds"},
      {"1 key Banana\n", "line 1: unknown key 'Banana'"},
      {"1 axis Look X\n", "line 1: 'axis' needs a name and a value"},
      {"1 axis 0.5\n", "line 1: 'axis' needs a name and a value"},
      {"1 axis Look X 0.5 fast\n", "line 1: 'axis' needs a name and a value"},
  };
  for (auto& c : cases) {
    std::vector<ScriptedInput> events;
    auto errors = InputSystem::parse(c.text, events);
    ASSERT_EQ(errors.size(), 1u) << c.text;
    EXPECT_EQ(errors[0], c.error);
    // Matters most for the second case, whose first line is valid: one bad line drops the events
    // of the whole script.
    EXPECT_TRUE(events.empty());
  }
}

TEST_F(InputTest, AnAxisNameMayHaveSpaces) {
  struct Case {
    const char* text;
    const char* name;
    float value;
  };
  // The last word is the value and everything between 'axis' and it is the name, so 'Look Drag Y
  // 0.25 ' yields 'Look Drag Y' without the padding.
  const Case cases[] = {
      {"1 axis Look X -0.5\n", "Look X", -0.5f},
      {"1 axis Look Drag Y   0.25 \n", "Look Drag Y", 0.25f},
      {"1 axis Horizontal 1\n", "Horizontal", 1},
  };
  for (const Case& c : cases) {
    std::vector<ScriptedInput> events;
    ASSERT_TRUE(InputSystem::parse(c.text, events).empty()) << c.text;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, c.name);
    EXPECT_FLOAT_EQ(events[0].value, c.value);
  }
}

TEST_F(InputTest, ScriptPlaysClicksAxesAndKeysAtTheirTimes) {
  World world;
  auto& input = world.service<InputSystem>();
  auto& button = world.createObject("PlayButton").addComponent<Button>();
  int clicks = 0;
  button.onClick.addListener([&] { ++clicks; });
  std::vector<ScriptedInput> events;
  ASSERT_TRUE(InputSystem::parse("# a comment\n0.5 click PlayButton\n1.0 axis Vertical 1\n1.0 key Escape\n"
                                 "2.0 axis Vertical 0\n",
                                 events)
                  .empty());
  input.setScript(events);
  world.clock().timeScale = 0;  // scripts follow real time, so a paused game still gets them
  // Collected over all frames, since getKeyDown holds only for the frame of the press.
  bool sawEscape = false;
  // 90 frames of 1/60 s make 1.5 s, which passes the events at 0.5 and 1.0 but not the one at 2.0.
  for (int i = 0; i < 90; ++i) {
    world.runFrame(1.0f / 60);
    sawEscape |= Input::getKeyDown(KeyCode::Escape);
    // After frame 70 about 1.18 s have run, so the axis set at 1.0 must still hold its value.
    if (i == 70) {
      EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 1);
    }
  }
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(sawEscape);
  EXPECT_FALSE(Input::getKey(KeyCode::Escape)) << "a tap lets go the frame after";
  // 40 more frames bring the total to 130, about 2.17 s, just past the last event.
  for (int i = 0; i < 40; ++i) world.runFrame(1.0f / 60);
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0);
  EXPECT_TRUE(input.scriptFinished());
}

TEST_F(InputTest, ClickOnAMissingButtonWarnsAndGoesOn) {
  LogCapture log;
  World world;
  auto& input = world.service<InputSystem>();
  // Time 0 makes the click due in the very first frame.
  input.setScript({{0, ScriptedInput::Action::Click, "Nowhere"}});
  world.runFrame(0.016f);
  EXPECT_TRUE(log.has("Input: no pressable button named 'Nowhere' to click"));
}

// A scripted tap lands where a finger would: on the middle of the button, taken by whatever is
// drawn on top there.
TEST_F(InputTest, ClickOnACoveredButtonIsRefusedNamingTheCover) {
  struct Case {
    const char* name;
    const char* cover;       // what is put over the button ("" for nothing)
    bool coverCatches;       // the cover takes presses (an image) or not (a label)
    bool ownCanvasOnTop;     // the cover sits on a canvas of its own above the button's
    Vector2 buttonPosition;  // from the middle of the screen
    const char* warning;     // "" when the click lands
  };
  const Case cases[] = {
      {"nothing over it", "", false, false, {0, 0}, ""},
      {"a panel over it", "Exit Panel", true, false, {0, 0},
       "Input: 'Play' is not clicked: covered by 'Exit Panel' of 'Menu'"},
      {"an ad over everything", "Panel", true, true, {0, 0},
       "Input: 'Play' is not clicked: covered by 'Panel' of 'Ad: Interstitial'"},
      {"a label over it", "Caption", false, false, {0, 0}, ""},
      {"off screen", "", false, false, {0, 2000}, "Input: 'Play' is not clicked: not on screen"},
  };
  // The screen size is global, so it is saved here and put back after the loop for the tests that
  // follow.
  const int width = Screen::width(), height = Screen::height();
  Screen::setSize(540, 960);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture and a new world for each row keep an earlier row's warning or button from
    // satisfying this one.
    LogCapture log;
    World world;
    auto& input = world.service<InputSystem>();
    auto& canvasGo = world.createObject("Menu");
    canvasGo.addComponent<Canvas>();
    canvasGo.addComponent<RectTransform>();
    auto& buttonGo = world.createObject("Play");
    buttonGo.transform().setParent(&canvasGo.transform(), false);
    auto& rect = buttonGo.addComponent<RectTransform>();
    rect.sizeDelta = {300, 120};
    // Half the screen's height is 480, so the row with an offset of 2000 puts the 120 high button
    // far outside, while {0, 0} centres it.
    rect.anchoredPosition = c.buttonPosition;
    buttonGo.addComponent<Image>();
    int clicks = 0;
    buttonGo.addComponent<Button>().onClick.addListener([&] { ++clicks; });
    if (*c.cover) {
      GameObject* parent = &canvasGo;
      if (c.ownCanvasOnTop) {
        parent = &world.createObject("Ad: Interstitial");
        // The high order draws this canvas above the menu's, so its panel covers the button
        // without sharing a parent with it. The warning then names this canvas's object instead of
        // 'Menu'.
        parent->addComponent<Canvas>().sortingOrder = 100;
        parent->addComponent<RectTransform>();
      }
      auto& cover = world.createObject(c.cover);
      cover.transform().setParent(&parent->transform(), false);
      auto& coverRect = cover.addComponent<RectTransform>();
      // Anchors at opposite corners with a zero sizeDelta stretch the cover over its whole parent,
      // so it lies over the button's middle, where the tap lands.
      coverRect.anchorMin = {0, 0};
      coverRect.anchorMax = {1, 1};
      coverRect.sizeDelta = {0, 0};
      // The label is drawn over the button too, but with raycastTarget off it lets the press
      // through; being on top is not enough to block a click.
      if (c.coverCatches)
        cover.addComponent<Image>();
      else
        cover.addComponent<Text>().raycastTarget = false;
    }
    input.setScript({{0, ScriptedInput::Action::Click, "Play"}});
    world.runFrame(0.016f);
    // Exactly one click when no warning is expected, so a tap delivered twice fails as well. A
    // refused tap must not reach the listener at all.
    EXPECT_EQ(clicks, *c.warning ? 0 : 1);
    if (*c.warning) {
      EXPECT_TRUE(log.has(c.warning));
    }
  }
  Screen::setSize(width, height);
}

}  // namespace
