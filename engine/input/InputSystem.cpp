/*
 * Turns script text into events sorted by time and plays them against the world's real-time clock
 * as each frame starts. Loading runs from the bounded read through parse to setScript, which
 * resets the cursor; beginFrame then applies each event that has come due. Axes, buttons and keys
 * go through InputState as the Script source, while a click goes straight to the Button.
 */
#include "engine/input/InputSystem.h"

#include <optional>
#include <sstream>

#include "engine/core/BoundedFile.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiHitTest.h"

namespace engine {

namespace {

// The longest shipped script is a few kilobytes; a script is typed or recorded, never this big.
constexpr std::size_t kMaxScriptBytes = 8u << 20;

// Names the element that took the tap and the top-level object it belongs to (an ad overlay's
// panel is told by its overlay's name).
std::string coverText(GameObject* cover) {
  if (!cover) return "not on screen";
  Transform* root = &cover->transform();
  while (root->parent()) root = root->parent();
  // A cover "Close" under a root "Popup" reads "covered by 'Close' of 'Popup'"; a cover that is
  // itself the root is named once.
  std::string text = "covered by '" + cover->name() + "'";
  if (&root->gameObject() != cover) text += " of '" + root->gameObject().name() + "'";
  return text;
}

}  // namespace

// All or nothing: parsing goes on past a bad line so that one run reports every problem, but a
// single error empties the result. Whatever the caller had in out is lost either way.
std::vector<std::string> InputSystem::parse(const std::string& text, std::vector<ScriptedInput>& out) {
  std::vector<std::string> errors;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  out.clear();
  while (std::getline(lines, line)) {
    // Blank and comment lines count too, so the numbers in messages match the file.
    ++number;
    // The cut is made at the first '#' wherever it stands, so a name cannot contain one.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    ScriptedInput e;
    std::string action;
    if (!(words >> e.time)) {
      if (line.find_first_not_of(" \t\r") != std::string::npos)
        errors.push_back("line " + std::to_string(number) + ": expected a time in seconds");
      continue;
    }
    words >> action;
    // The whole remainder is taken, not one word, because object names may contain spaces. The
    // trim also drops the '\r' left by Windows line ends.
    std::string rest;
    std::getline(words >> std::ws, rest);
    while (!rest.empty() && (rest.back() == '\r' || rest.back() == ' ')) rest.pop_back();
    auto fail = [&](const std::string& why) { errors.push_back("line " + std::to_string(number) + ": " + why); };
    if (action == "click" || action == "press" || action == "release") {
      e.action = action == "click"   ? ScriptedInput::Action::Click
                 : action == "press" ? ScriptedInput::Action::Press
                                     : ScriptedInput::Action::Release;
      e.name = rest;
      if (e.name.empty()) fail("'" + action + "' needs a name");
    } else if (action == "axis") {
      // The value is the last word, so a name may have spaces ("Look X").
      e.action = ScriptedInput::Action::Axis;
      const size_t cut = rest.find_last_of(" \t");
      if (cut != std::string::npos) {
        // For "Look X -0.5" the cut is at index 6, giving the name "Look X" and the value -0.5. A
        // value with leftovers, such as "1,5", clears the name so that the check below reports it.
        e.name = rest.substr(0, rest.find_last_not_of(" \t", cut) + 1);
        std::istringstream value(rest.substr(cut + 1));
        if (!(value >> e.value) || !(value >> std::ws).eof()) e.name.clear();
      }
      if (e.name.empty()) fail("'axis' needs a name and a value");
    } else if (action == "keydown" || action == "keyup" || action == "key") {
      e.action = action == "keydown" ? ScriptedInput::Action::KeyDown
                 : action == "keyup" ? ScriptedInput::Action::KeyUp
                                     : ScriptedInput::Action::Key;
      e.key = InputState::keyFromName(rest);
      if (e.key == KeyCode::None) fail("unknown key '" + rest + "'");
    } else {
      fail("unknown action '" + action + "'");
    }
    out.push_back(e);
  }
  if (!errors.empty()) out.clear();
  return errors;
}

bool InputSystem::loadScript(const std::filesystem::path& file) {
  std::string why;
  std::optional<std::string> text = readBoundedFile(file, kMaxScriptBytes, why);
  if (!text) {
    Debug::LogError("Input: cannot read script " + file.string() + ": it " + why);
    return false;
  }
  std::vector<ScriptedInput> events;
  auto errors = parse(*text, events);
  for (auto& e : errors) Debug::LogError("Input: " + file.string() + ": " + e);
  // Returning before setScript leaves the script already loaded, and its position, untouched.
  if (!errors.empty()) return false;
  setScript(std::move(events));
  return true;
}

void InputSystem::setScript(std::vector<ScriptedInput> events) {
  // beginFrame stops at the first event not yet due, so the list must be in time order. The stable
  // sort keeps events of equal time in file order, such as a press and a release both at 2.0.
  std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.time < b.time; });
  script_ = std::move(events);
  next_ = 0;
}

void InputSystem::beginFrame(World& world) {
  // The edges must be cleared before the taps are released; the other way round, the release edge
  // would be wiped before the game could see it.
  InputState::beginFrame();
  for (KeyCode k : tapsToRelease_) InputState::setKey(InputSource::Script, k, false);
  tapsToRelease_.clear();
  // One frame plays everything that is due: at 1.05 s, events at 1.00 and 1.01 both run now. The
  // small tolerance absorbs rounding in the clock.
  double now = world.clock().realtimeSinceStartup;
  while (next_ < script_.size() && script_[next_].time <= now + 1e-9) apply(world, script_[next_++]);
}

void InputSystem::apply(World& world, const ScriptedInput& e) {
  switch (e.action) {
    case ScriptedInput::Action::Click: {
      GameObject* go = world.find(e.name);
      Button* b = go ? go->getComponent<Button>() : nullptr;
      // The cursor has already moved past this event, so a click that fails here or below is
      // logged and not tried again.
      if (!b || !b->canPress()) {
        Debug::LogWarning("Input: no pressable button named '" + e.name + "' to click");
        return;
      }
      // A scripted tap is a finger: it presses only what a player could touch at that spot.
      if (FingerReach r = UiHitTest::reach(world, *b); !r.reaches) {
        Debug::LogWarning("Input: '" + e.name + "' is not clicked: " + coverText(r.cover));
        return;
      }
      b->click();
      return;
    }
    case ScriptedInput::Action::Press:
      InputState::setButton(InputSource::Script, e.name, true);
      return;
    case ScriptedInput::Action::Release:
      InputState::setButton(InputSource::Script, e.name, false);
      return;
    case ScriptedInput::Action::Axis:
      InputState::setAxis(InputSource::Script, e.name, e.value);
      return;
    case ScriptedInput::Action::KeyDown:
      InputState::setKey(InputSource::Script, e.key, true);
      return;
    case ScriptedInput::Action::KeyUp:
      InputState::setKey(InputSource::Script, e.key, false);
      return;
    case ScriptedInput::Action::Key:
      InputState::setKey(InputSource::Script, e.key, true);
      // The key stays held for the rest of this frame and is let go at the next beginFrame, so
      // getKey sees the tap for one frame and getKeyUp reports it in the following one.
      tapsToRelease_.push_back(e.key);
      return;
  }
}

}  // namespace engine
