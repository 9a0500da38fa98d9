/*
 * Feeds touches, mouse, keys and pad events through WindowInput into a running world and checks
 * what the game then reads. Events are only queued at first; the next frame hands them to the
 * buttons, the stick and the Input state. On-screen controls, keyboard and pad drive the same
 * names, so a test can read Jump or Vertical without knowing the source. The drag values depend on
 * the 1080 by 1920 screen set up for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/window/PadBindings.h"
#include "engine/window/WindowInput.h"
#include "tests/render/CityScene.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// A button handler reached through the scene's event bindings.
class ClickLog : public Behaviour {
 public:
  // Keeps the calls in the order they arrive, so tests can check the order as well as the number.
  std::vector<std::string> calls;
  void Pressed() { calls.push_back("down"); }
  void Released() { calls.push_back("up"); }
  void Clicked() { calls.push_back("click"); }
};

}  // namespace

// Makes the methods reachable by name. The strings here must match those given to bind, since the
// bindings look the methods up by text.
SC_COMPONENT(ClickLog) {
  t.method("Pressed", &ClickLog::Pressed);
  t.method("Released", &ClickLog::Released);
  t.method("Clicked", &ClickLog::Clicked);
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Gives each test its own launch and world, an empty canvas and a log to bind buttons to. The
// helpers queue events without running a frame, so a test can put several into the same one.
class TouchInputTest : public testing::Test {
 protected:
  // The screen size is set before the canvas is made. The shipped pad file is installed because
  // the pad's buttons mean nothing without one; if that fails, the ASSERT ends the setup and the
  // test body does not run.
  void SetUp() override {
    Screen::setSize(1080, 1920);
    input = &world.service<WindowInput>();
    ASSERT_TRUE(installPadBindings(world, testsupport::sourceDir() / "assets" / "config" / "pad.json"));
    canvas = &cityscene::canvas(world, "PlayerCanvas");
    log = &world.createObject("log").addComponent<ClickLog>();
  }

  // Positions are in screen pixels with y growing downwards. The default pointer id stands for a
  // single finger; tests with several fingers pass their own ids, which keep the touches apart.
  void event(DeviceEvent::Kind kind, Vector2 p, int64_t pointer = 7) {
    DeviceEvent e;
    e.kind = kind;
    e.position = p;
    e.pointer = pointer;
    input->queue(e);
  }
  void key(KeyCode k, bool down) {
    DeviceEvent e;
    e.kind = DeviceEvent::Kind::Key;
    e.key = k;
    e.down = down;
    input->queue(e);
  }
  // Chooses the event kind from the name: the four stick axes are sent as axis events, anything
  // else as a button. Axes are read by value and buttons by down, so pressing A is written pad(A,
  // 0, true).
  void pad(DeviceEvent::Pad which, float value, bool down = false) {
    DeviceEvent e;
    const bool stick = which == DeviceEvent::Pad::LeftX || which == DeviceEvent::Pad::LeftY ||
                       which == DeviceEvent::Pad::RightX || which == DeviceEvent::Pad::RightY;
    e.kind = stick ? DeviceEvent::Kind::PadAxis : DeviceEvent::Kind::PadButton;
    e.pad = which;
    e.value = value;
    e.down = down;
    input->queue(e);
  }
  void frame() { world.runFrame(kFrame); }
  // Appends a call to the log object, so several methods can be bound to one event. The log must
  // already exist, which SetUp sees to.
  void bind(EventBinding& binding, const char* method) { binding.calls.push_back({Ref<Component>(log), method, {}}); }
  // Adds half the size to the rect's corner. The component's object must have a RectTransform,
  // since the result is used without a check.
  static Vector2 centreOf(Component& c) {
    Rect r = c.getComponent<RectTransform>()->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }

  // Declared before the world, so it is created first and destroyed last.
  Runtime runtime;  // a launch of its own: no key or axis left over from another test
  World world;
  WindowInput* input = nullptr;
  Canvas* canvas = nullptr;
  ClickLog* log = nullptr;
};

// Pressing calls the down handler once however long the finger stays. Lifting it over the button
// then calls up followed by click, in that order.
TEST_F(TouchInputTest, FingerDownAndUpClickTheButtonOnce) {
  Button& punch = cityscene::button(world, canvas->transform(), "Punch", {1, 0}, {-200, 260}, {230, 230}, Color::white(), "P");
  bind(punch.onPointerDown, "Pressed");
  bind(punch.onPointerUp, "Released");
  bind(punch.onClick, "Clicked");
  event(DeviceEvent::Kind::PointerDown, centreOf(punch));
  EXPECT_TRUE(log->calls.empty()) << "events reach the game at the next frame";
  frame();
  EXPECT_TRUE(punch.isPressed());
  frame();
  frame();
  EXPECT_EQ(log->calls, (std::vector<std::string>{"down"})) << "a held punch stays down";
  event(DeviceEvent::Kind::PointerUp, centreOf(punch));
  frame();
  EXPECT_EQ(log->calls, (std::vector<std::string>{"down", "up", "click"}));
}

// All three events fall into one frame and are still handled in turn. The button hears the finger
// lift, but as that happens near the screen's corner, no click follows.
TEST_F(TouchInputTest, ReleasingAwayFromTheButtonIsNoClick) {
  Button& b = cityscene::button(world, canvas->transform(), "Get In", {0.5f, 0.5f}, {0, 0}, {300, 120}, Color::white(), "IN");
  bind(b.onClick, "Clicked");
  bind(b.onPointerUp, "Released");
  event(DeviceEvent::Kind::PointerDown, centreOf(b));
  event(DeviceEvent::Kind::PointerMove, {10, 10});
  event(DeviceEvent::Kind::PointerUp, {10, 10});
  frame();
  EXPECT_EQ(log->calls, (std::vector<std::string>{"up"}));
}

// The stick is 400 wide, so its reach is 200 pixels from the centre: 200 to the right gives 1, and
// 100 upwards gives 0.5. Screen y grows downwards, so a negative offset gives a positive Vertical.
TEST_F(TouchInputTest, StickDragDrivesTheAxesUntilLifted) {
  auto& stickObject = cityscene::uiElement(world, "Joystick", canvas->transform(), {0, 0}, {260, 300}, {400, 400});
  auto& stick = stickObject.addComponent<TouchJoystick>();
  Vector2 c = centreOf(stick);
  event(DeviceEvent::Kind::PointerDown, c);
  event(DeviceEvent::Kind::PointerMove, c + Vector2{200, 0});  // a full reach to the right
  frame();
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0.0f);
  // Each move is an absolute position that replaces the last one, so Horizontal goes back to zero
  // here instead of keeping the earlier drag.
  event(DeviceEvent::Kind::PointerMove, c + Vector2{0, -100});  // half way up the screen
  frame();
  EXPECT_NEAR(Input::getAxis("Horizontal"), 0.0f, 1e-6f);
  EXPECT_NEAR(Input::getAxis("Vertical"), 0.5f, 1e-5f);
  // Far outside the reach on both axes. The direction is kept and the length cut to 1, which
  // leaves 0.7071 on each axis, negative for left and for down.
  event(DeviceEvent::Kind::PointerMove, c + Vector2{-900, 900});
  frame();
  EXPECT_NEAR(Input::getAxis("Horizontal"), -0.7071f, 1e-3f) << "clamped to the unit circle";
  EXPECT_NEAR(Input::getAxis("Vertical"), -0.7071f, 1e-3f);
  event(DeviceEvent::Kind::PointerUp, c);
  frame();
  EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f);
  EXPECT_EQ(Input::getAxis("Vertical"), 0.0f);
}

TEST_F(TouchInputTest, StickIgnoresTinyDrags) {
  auto& stick = cityscene::uiElement(world, "Joystick", canvas->transform(), {0, 0}, {260, 300}, {400, 400})
                    .addComponent<TouchJoystick>();
  // Ten pixels of a reach of 200 is 0.05, small enough to count as no movement.
  event(DeviceEvent::Kind::PointerDown, centreOf(stick) + Vector2{10, 0});
  frame();
  EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f);
}

// Two touch buttons are held by two fingers: one uses its default button name, the other is set to
// hold a key. Lifting the first finger must not let go of the second control.
TEST_F(TouchInputTest, TouchButtonsHoldJumpAndCrouch) {
  auto& jumpObject = cityscene::uiElement(world, "JumpButton", canvas->transform(), {1, 0}, {-150, 150}, {200, 200});
  auto& jump = jumpObject.addComponent<TouchButton>();
  auto& crouchObject = cityscene::uiElement(world, "CrouchButton", canvas->transform(), {1, 0}, {-400, 150}, {200, 200});
  auto& crouch = crouchObject.addComponent<TouchButton>();
  // The default name is Jump, as the other button shows. It is cleared so that this control stands
  // for its key alone.
  crouch.buttonName.clear();
  crouch.keyName = "C";
  event(DeviceEvent::Kind::PointerDown, centreOf(jump), 1);
  event(DeviceEvent::Kind::PointerDown, centreOf(crouch), 2);
  frame();
  EXPECT_TRUE(Input::getButtonDown("Jump"));
  EXPECT_TRUE(Input::getKey(KeyCode::C));
  frame();
  EXPECT_TRUE(Input::getButton("Jump"));
  EXPECT_FALSE(Input::getButtonDown("Jump")) << "down only in the frame of the press";
  event(DeviceEvent::Kind::PointerUp, centreOf(jump), 1);
  frame();
  EXPECT_FALSE(Input::getButton("Jump"));
  EXPECT_TRUE(Input::getButtonUp("Jump"));
  EXPECT_TRUE(Input::getKey(KeyCode::C));
  // Finger 2 is still down at this point, so the key can only be let go by the control being
  // switched off.
  crouchObject.setActive(false);
  frame();
  EXPECT_FALSE(Input::getKey(KeyCode::C)) << "a hidden control lets go";
}

// Pointer ids tie each finger to the control it pressed, so three controls can be held in one
// frame and letting go of one leaves the other two alone.
TEST_F(TouchInputTest, StickAndButtonsWorkWithSeveralFingersAtOnce) {
  auto& stick = cityscene::uiElement(world, "Joystick", canvas->transform(), {0, 0}, {260, 300}, {400, 400})
                    .addComponent<TouchJoystick>();
  auto& jump = cityscene::uiElement(world, "JumpButton", canvas->transform(), {1, 0}, {-150, 150}, {200, 200})
                   .addComponent<TouchButton>();
  Button& punch =
      cityscene::button(world, canvas->transform(), "Punch", {1, 0}, {-150, 450}, {200, 200}, Color::white(), "P");
  const Vector2 c = centreOf(stick);
  event(DeviceEvent::Kind::PointerDown, c, 1);
  event(DeviceEvent::Kind::PointerMove, c + Vector2{0, -200}, 1);
  event(DeviceEvent::Kind::PointerDown, centreOf(jump), 2);
  event(DeviceEvent::Kind::PointerDown, centreOf(punch), 3);
  frame();
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 1.0f);
  EXPECT_TRUE(Input::getButtonDown("Jump"));
  EXPECT_TRUE(punch.isPressed());
  event(DeviceEvent::Kind::PointerUp, centreOf(jump), 2);
  frame();
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 1.0f) << "the stick's finger is still down";
  EXPECT_TRUE(punch.isPressed());
}

// Keys reach their axes at full value in the first frame, with no ramp, so exact comparisons work.
// Space counts both as the Jump button and as a key of its own.
TEST_F(TouchInputTest, KeyboardDrivesTheSameNames) {
  key(KeyCode::W, true);
  key(KeyCode::Left, true);
  key(KeyCode::Space, true);
  frame();
  EXPECT_EQ(Input::getAxis("Vertical"), 1.0f);
  EXPECT_EQ(Input::getAxis("Horizontal"), -1.0f);
  EXPECT_TRUE(Input::getButtonDown("Jump"));
  EXPECT_TRUE(Input::getKeyDown(KeyCode::Space));
  // Left is still held from the first frame, so adding D gives -1 + 1 = 0.
  key(KeyCode::D, true);
  key(KeyCode::Space, false);
  key(KeyCode::C, true);
  key(KeyCode::Escape, true);
  frame();
  EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f) << "left and right cancel";
  EXPECT_FALSE(Input::getButton("Jump"));
  EXPECT_TRUE(Input::getKey(KeyCode::C));
  EXPECT_TRUE(Input::getKeyDown(KeyCode::Escape));
}

// The pad's buttons as the game ships them (assets/config/pad.json).
TEST_F(TouchInputTest, GamepadStickAndButtons) {
  // The value outside the dead zone comes through unscaled. The pad reports a push away from the
  // player as negative, which becomes a positive Vertical.
  pad(DeviceEvent::Pad::LeftX, 0.6f);
  pad(DeviceEvent::Pad::LeftY, -1.0f);  // pushed away from the player
  pad(DeviceEvent::Pad::A, 0, true);
  frame();
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0.6f);
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 1.0f);
  EXPECT_TRUE(Input::getButtonDown("Jump"));
  // The stick was at 0.6 a frame ago; a value inside the dead zone has to bring the axis to
  // exactly zero, not leave the old one.
  pad(DeviceEvent::Pad::LeftX, 0.1f);
  pad(DeviceEvent::Pad::B, 0, true);
  frame();
  EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f) << "inside the dead zone";
  EXPECT_TRUE(Input::getKey(KeyCode::C));
}

// The right stick has its own two axes and must not move the hero.
TEST_F(TouchInputTest, GamepadRightStickLooksAndLeavesTheMoveAlone) {
  pad(DeviceEvent::Pad::RightX, 0.7f);
  pad(DeviceEvent::Pad::RightY, -1.0f);  // pushed away: looking up
  frame();
  EXPECT_FLOAT_EQ(Input::getAxis("Look X"), 0.7f);
  EXPECT_FLOAT_EQ(Input::getAxis("Look Y"), 1.0f);
  EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f);
  EXPECT_EQ(Input::getAxis("Vertical"), 0.0f);
  // Only x changes. The y axis keeps the value from the earlier frame until the release event
  // below, so its drop to zero is due to that event.
  pad(DeviceEvent::Pad::RightX, -0.15f);
  frame();
  EXPECT_EQ(Input::getAxis("Look X"), 0.0f) << "inside the dead zone";
  DeviceEvent release;
  release.kind = DeviceEvent::Kind::ReleaseAll;
  input->queue(release);
  frame();
  EXPECT_EQ(Input::getAxis("Look Y"), 0.0f) << "let go with the window's focus";
}

// Screen heights moved in the frame, upwards positive.
Vector2 lookDrag() { return {Input::getAxis("Look Drag X"), Input::getAxis("Look Drag Y")}; }

// Makes the same drag from free screen and from three controls. Where the finger lands decides
// whether it looks, not where it goes later, so the drags that leave a control still give nothing.
TEST_F(TouchInputTest, ADragOnFreeScreenLooksAndOneThatStartsOnAControlDoesNot) {
  Button& punch =
      cityscene::button(world, canvas->transform(), "Punch", {1, 0}, {-200, 260}, {230, 230}, Color::white(), "P");
  bind(punch.onClick, "Clicked");
  auto& stick = cityscene::uiElement(world, "Joystick", canvas->transform(), {0, 0}, {260, 300}, {400, 400})
                    .addComponent<TouchJoystick>();
  auto& bar = cityscene::uiElement(world, "Health Bar", canvas->transform(), {0.5f, 1}, {0, -100}, {600, 80});
  // A plain image with no button on it. Taking presses is enough to keep a drag from looking.
  bar.addComponent<Image>().raycastTarget = true;
  struct Case {
    const char* what;
    Vector2 from;
    bool looks;
  };
  const Case cases[] = {
      {"free screen", {540, 900}, true},
      {"the punch button", centreOf(punch), false},
      {"the stick", centreOf(stick), false},
      {"a bar that takes presses", centreOf(*bar.getComponent<RectTransform>()), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    event(DeviceEvent::Kind::PointerDown, c.from);
    // Both directions are measured in screen heights: 192 / 1920 = 0.1 across and 96 / 1920 = 0.05
    // up, with the sign of y turned round.
    event(DeviceEvent::Kind::PointerMove, c.from + Vector2{192, -96});
    frame();
    const Vector2 moved = lookDrag();
    EXPECT_NEAR(moved.x, c.looks ? 0.1f : 0, 1e-6f);
    EXPECT_NEAR(moved.y, c.looks ? 0.05f : 0, 1e-6f);
    // Goes from 192 right of the start to 192 left of it, so the frame's movement is -384 / 1920 =
    // -0.2. Measured from the start of the drag it would be -0.1.
    event(DeviceEvent::Kind::PointerMove, c.from + Vector2{192 - 384, -96});
    frame();
    EXPECT_NEAR(lookDrag().x, c.looks ? -0.2f : 0, 1e-6f) << "each frame its own way";
    frame();
    EXPECT_EQ(lookDrag().x, 0.0f) << "a finger held still does not look";
    // For the punch button this is 192 pixels from the centre of a button 115 wide to each side,
    // so lifting here makes no click. The frame that follows ends the touch before the next case
    // begins.
    event(DeviceEvent::Kind::PointerUp, c.from + Vector2{192 - 384, -96});
    frame();
  }
  EXPECT_TRUE(log->calls.empty()) << "a drag off the button is no click";
}

// The mouse look uses a pointer id of its own that passes over the controls: the drag turns the
// view by -96 / 1920 = -0.05 and the button beneath it stays up.
TEST_F(TouchInputTest, TheRightMouseButtonLooksOverAButtonAndPressesNothing) {
  Button& punch =
      cityscene::button(world, canvas->transform(), "Punch", {0.5f, 0.5f}, {0, 0}, {400, 400}, Color::white(), "P");
  bind(punch.onPointerDown, "Pressed");
  const Vector2 c = centreOf(punch);
  event(DeviceEvent::Kind::PointerDown, c, PointerInput::kMouseLook);
  event(DeviceEvent::Kind::PointerMove, c + Vector2{-96, 0}, PointerInput::kMouseLook);
  frame();
  EXPECT_NEAR(lookDrag().x, -0.05f, 1e-6f);
  EXPECT_FALSE(punch.isPressed());
  // Focus lost mid-drag: the look ends, the next move is nobody's.
  DeviceEvent release;
  release.kind = DeviceEvent::Kind::ReleaseAll;
  input->queue(release);
  // Queued behind the release in the same frame, so it also checks that events are handled in
  // order. The look has ended by then and the 300 pixels must count for nothing.
  event(DeviceEvent::Kind::PointerMove, c + Vector2{300, 0}, PointerInput::kMouseLook);
  frame();
  EXPECT_EQ(lookDrag().x, 0.0f);
  EXPECT_FALSE(input->pointers().looking());
  EXPECT_TRUE(log->calls.empty());
}

// These pairs repeat what the shipped pad file says, so the two have to be changed together. Each
// button is released before the next is tried, and both edges need a frame of their own.
TEST_F(TouchInputTest, GamepadActionButtonsHoldTheHerosKeys) {
  struct Case {
    DeviceEvent::Pad button;
    KeyCode key;
  };
  const Case cases[] = {{DeviceEvent::Pad::X, KeyCode::J},
                        {DeviceEvent::Pad::Y, KeyCode::K},
                        {DeviceEvent::Pad::RightShoulder, KeyCode::LeftShift},
                        {DeviceEvent::Pad::LeftShoulder, KeyCode::R},
                        {DeviceEvent::Pad::DPadUp, KeyCode::T},
                        {DeviceEvent::Pad::DPadDown, KeyCode::G}};
  for (const Case& c : cases) {
    pad(c.button, 0, true);
    frame();
    EXPECT_TRUE(Input::getKeyDown(c.key)) << static_cast<int>(c.key);
    pad(c.button, 0, false);
    frame();
    EXPECT_FALSE(Input::getKey(c.key)) << static_cast<int>(c.key);
  }
}

// One event lets go of a pressed button and a held key together. The finger never lifted over the
// button, so no click may be recorded.
TEST_F(TouchInputTest, ReleaseAllLetsGoOfEverything) {
  Button& b = cityscene::button(world, canvas->transform(), "Punch", {0.5f, 0.5f}, {0, 0}, {300, 300}, Color::white(), "P");
  bind(b.onClick, "Clicked");
  event(DeviceEvent::Kind::PointerDown, centreOf(b));
  key(KeyCode::W, true);
  frame();
  DeviceEvent release;
  release.kind = DeviceEvent::Kind::ReleaseAll;
  input->queue(release);
  frame();
  EXPECT_FALSE(b.isPressed());
  EXPECT_TRUE(log->calls.empty()) << "letting go on pause is no click";
  EXPECT_EQ(Input::getAxis("Vertical"), 0.0f);
}

}  // namespace
