/*
 * Checks how a JSON file turns pad buttons and sticks into named buttons, keys and axes. Loading
 * fills a table and an error text, while installing puts a file's bindings to use in a world and
 * logs a failure. Device events are queued on the world's WindowInput and take effect when the
 * next frame runs, after which the tests read the result through the static Input calls. A file
 * that fails must leave the earlier bindings as they were, whether in a table or in use.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/window/PadBindings.h"
#include "engine/window/WindowInput.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// The real file from the source tree, so editing it can change the outcome of the tests that load
// it.
fs::path shippedBindings() { return testsupport::sourceDir() / "assets" / "config" / "pad.json"; }

// Input is read through static calls, so its state is reset both before and after each test; a
// button left held would otherwise reach the next one.
class PadBindingsTest : public testing::Test {
 protected:
  void SetUp() override { InputState::reset(); }
  void TearDown() override { InputState::reset(); }

  // Queues one button event and runs exactly one frame. That frame also takes in whatever was
  // queued before, so tests queue their stick events first and then call this. Down edges must be
  // checked before the next call, as they belong to this frame.
  void press(DeviceEvent::Pad which, bool down) {
    DeviceEvent e;
    e.kind = DeviceEvent::Kind::PadButton;
    e.pad = which;
    e.down = down;
    world.service<WindowInput>().queue(e);
    world.runFrame(1.0f / 60.0f);
  }

  World world;
  testsupport::TempDir dir;
};

// No file is installed here. The left stick still drives its axis, but A and X, which the shipped
// file binds to Jump and J, do nothing.
TEST_F(PadBindingsTest, TheEngineAloneGivesThePadsButtonsNoMeaning) {
  DeviceEvent stick;
  stick.kind = DeviceEvent::Kind::PadAxis;
  stick.pad = DeviceEvent::Pad::LeftX;
  stick.value = 1.0f;
  world.service<WindowInput>().queue(stick);
  press(DeviceEvent::Pad::A, true);
  EXPECT_FALSE(Input::getButton("Jump"));
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1.0f) << "the stick is the engine's own";
  press(DeviceEvent::Pad::X, true);
  EXPECT_FALSE(Input::getKey(KeyCode::J));
}

// Loads into a local table only, so nothing is put to use in the world. A button the file leaves
// out has an empty entry.
TEST_F(PadBindingsTest, TheShippedFileBindsEveryButtonItNamesAndNoOther) {
  PadBindings pad;
  std::string error;
  ASSERT_TRUE(loadPadBindings(shippedBindings(), pad, error)) << error;
  EXPECT_EQ(pad.of(DeviceEvent::Pad::A).button, "Jump");
  EXPECT_EQ(pad.of(DeviceEvent::Pad::Start).key, KeyCode::Escape);
  for (auto unbound : {DeviceEvent::Pad::Back, DeviceEvent::Pad::DPadLeft, DeviceEvent::Pad::DPadRight})
    EXPECT_TRUE(pad.of(unbound).empty()) << static_cast<int>(unbound);
}

TEST_F(PadBindingsTest, SticksDriveTheAxesTheFileNames) {
  DeviceEvent stick;
  stick.kind = DeviceEvent::Kind::PadAxis;
  stick.pad = DeviceEvent::Pad::RightX;
  stick.value = 1.0f;
  world.service<WindowInput>().queue(stick);
  // Releasing a button that was not held serves only to run a frame for the stick event.
  press(DeviceEvent::Pad::A, false);
  EXPECT_EQ(Input::getAxis("Look X"), 0.0f) << "the engine alone gives the right stick no meaning";

  // Names only one axis of each stick. The left stick's y is left out and must keep driving
  // Vertical.
  testsupport::writeFile(dir / "pad.json", R"({"sticks": {"Left": {"x": "Steer"}, "Right": {"y": "Zoom"}}})");
  ASSERT_TRUE(installPadBindings(world, dir / "pad.json"));
  // All four axes are queued before one shared frame. The y values change sign on the way, as the
  // pad reports pulling back as positive: 0.8 becomes -0.8 on Vertical and 0.6 becomes -0.6 on
  // Zoom. The x value of 0.5 arrives unchanged.
  for (auto [pad, value] : {std::pair{DeviceEvent::Pad::LeftX, 0.5f}, std::pair{DeviceEvent::Pad::LeftY, 0.8f},
                            std::pair{DeviceEvent::Pad::RightX, 1.0f}, std::pair{DeviceEvent::Pad::RightY, 0.6f}}) {
    stick.pad = pad;
    stick.value = value;
    world.service<WindowInput>().queue(stick);
  }
  press(DeviceEvent::Pad::A, false);
  EXPECT_FLOAT_EQ(Input::getAxis("Steer"), 0.5f);
  EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f) << "the left stick's x now steers";
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), -0.8f) << "its y is still the move, pulled back";
  EXPECT_FLOAT_EQ(Input::getAxis("Zoom"), -0.6f);
}

// One binding may name a button and a key. Both must go down in the same frame and come up in the
// same frame.
TEST_F(PadBindingsTest, ABindingHoldsItsButtonAndItsKeyTogether) {
  testsupport::writeFile(dir / "pad.json", R"({"buttons": {"DPadLeft": {"button": "Fire", "key": "E"}}})");
  ASSERT_TRUE(installPadBindings(world, dir / "pad.json"));
  press(DeviceEvent::Pad::DPadLeft, true);
  EXPECT_TRUE(Input::getButtonDown("Fire"));
  EXPECT_TRUE(Input::getKeyDown(KeyCode::E));
  press(DeviceEvent::Pad::DPadLeft, false);
  EXPECT_FALSE(Input::getButton("Fire"));
  EXPECT_FALSE(Input::getKey(KeyCode::E));
}

TEST_F(PadBindingsTest, LosingFocusLetsGoOfThePadToo) {
  ASSERT_TRUE(installPadBindings(world, shippedBindings()));
  DeviceEvent stick;
  stick.kind = DeviceEvent::Kind::PadAxis;
  stick.pad = DeviceEvent::Pad::LeftY;
  stick.value = -1.0f;
  world.service<WindowInput>().queue(stick);
  press(DeviceEvent::Pad::A, true);
  press(DeviceEvent::Pad::RightShoulder, true);
  // Without these two checks the test would also pass if nothing had been held to begin with.
  ASSERT_TRUE(Input::getButton("Jump"));
  ASSERT_TRUE(Input::getKey(KeyCode::LeftShift));
  // The pad sends no release of its own here; this one event has to let go of both buttons and
  // centre the stick.
  DeviceEvent release;
  release.kind = DeviceEvent::Kind::ReleaseAll;
  world.service<WindowInput>().queue(release);
  world.runFrame(1.0f / 60.0f);
  EXPECT_FALSE(Input::getButton("Jump"));
  EXPECT_FALSE(Input::getKey(KeyCode::LeftShift));
  EXPECT_EQ(Input::getAxis("Vertical"), 0.0f);
}

// Each case is a faulty file with the start of the message expected after the file's path. The
// message gives the place of the fault as a path into the JSON, such as /buttons/A/key.
TEST_F(PadBindingsTest, ABrokenFileIsNamedWithWhereItWentWrong) {
  struct Case {
    const char* text;
    const char* says;
  };
  const Case cases[] = {
      {"{\"buttons\": {\"A\": ", ": not a JSON object ("},
      {"[1, 2]", ": not a JSON object"},
      {R"({"butons": {}})", ": /butons: unknown field"},
      {R"({"buttons": ["A"]})", ": /buttons: expected an object"},
      {R"({"buttons": {"Z": {"key": "C"}}})", ": /buttons/Z: no pad button of that name (A, B, X, Y, Start"},
      {R"({"buttons": {"LeftX": {"key": "C"}}})", ": /buttons/LeftX: no pad button of that name"},
      {R"({"buttons": {"A": "Jump"}})", ": /buttons/A: expected an object with \"button\" and/or \"key\""},
      {R"({"buttons": {"A": {"button": 1}}})", ": /buttons/A/button: expected a text"},
      {R"({"buttons": {"A": {"key": "Tab"}}})", ": /buttons/A/key: no key named 'Tab'"},
      {R"({"buttons": {"A": {"keys": "C"}}})", ": /buttons/A/keys: unknown field"},
      {R"({"buttons": {"A": {}}})", ": /buttons/A: binds nothing"},
      {R"({"sticks": ["Right"]})", ": /sticks: expected an object"},
      {R"({"sticks": {"Middle": {"x": "Look X"}}})", ": /sticks/Middle: no stick of that name (Left, Right)"},
      {R"({"sticks": {"Right": "Look"}})", ": /sticks/Right: expected an object with \"x\" and/or \"y\""},
      {R"({"sticks": {"Right": {"x": 1}}})", ": /sticks/Right/x: expected the name of an axis"},
      {R"({"sticks": {"Right": {"z": "Look Z"}}})", ": /sticks/Right/z: unknown field"},
  };
  for (const Case& c : cases) {
    testsupport::writeFile(dir / "pad.json", c.text);
    PadBindings pad;
    // A mark set before loading. Since a failed load must change nothing, B keeps C, and A stays
    // empty even where the file mentions it.
    pad.of(DeviceEvent::Pad::B).key = KeyCode::C;
    std::string error;
    EXPECT_FALSE(loadPadBindings(dir / "pad.json", pad, error)) << c.text;
    // Finding the text at position 0 makes this a prefix check, so the expected text may stop
    // early. The list of button names, for instance, is compared only up to Start.
    EXPECT_EQ(error.find((dir / "pad.json").string() + c.says), 0u) << c.text << "\n" << error;
    EXPECT_EQ(pad.of(DeviceEvent::Pad::B).key, KeyCode::C) << "left untouched: " << c.text;
    EXPECT_TRUE(pad.of(DeviceEvent::Pad::A).empty()) << c.text;
  }
  PadBindings pad;
  std::string error;
  EXPECT_FALSE(loadPadBindings(dir / "missing.json", pad, error));
  EXPECT_EQ(error, (dir / "missing.json").string() + ": cannot be read");
}

TEST_F(PadBindingsTest, ABrokenFileIsLoggedAndTheBindingsInUseStay) {
  ASSERT_TRUE(installPadBindings(world, shippedBindings()));
  // The faulty file deals with A on purpose: if it were partly applied, the press of A below would
  // no longer give Jump.
  testsupport::writeFile(dir / "pad.json", R"({"buttons": {"A": {"key": "Tab"}}})");
  LogCapture log;
  EXPECT_FALSE(installPadBindings(world, dir / "pad.json"));
  EXPECT_TRUE(log.has("Window: " + (dir / "pad.json").string() +
                      ": /buttons/A/key: no key named 'Tab'; the pad's buttons keep the bindings they had"));
  press(DeviceEvent::Pad::A, true);
  EXPECT_TRUE(Input::getButtonDown("Jump"));
}

}  // namespace
