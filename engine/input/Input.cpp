/*
 * Stores every control in one flat list held by the current Runtime: the InputState setters write
 * to it and the Input getters read it. Each source writes its own slot, so one device never
 * overwrites another, and the getters merge the slots on reading. Press and release edges are
 * recorded while setters run and last until beginFrame clears them, so beginFrame has to come
 * before the frame's setters.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

constexpr size_t kSources = static_cast<size_t>(InputSource::Count);

struct Control {
  std::string name;  // empty for keys
  KeyCode key = KeyCode::None;
  std::array<float, kSources> axis{};
  std::array<bool, kSources> held{};
  bool wasHeld = false;   // at the start of this frame
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;

  bool anyHeld() const { return std::any_of(held.begin(), held.end(), [](bool b) { return b; }); }
};

// The launch's controls. A handful of named controls: a flat list beats a map at this size.
struct Controls {
  std::vector<Control> list;
};

std::vector<Control>& controls() { return Runtime::current().service<Controls>().list; }

// The key test keeps key controls out, since their empty names would match a lookup of "". A
// reader gets null for a control nobody has set and never creates one.
Control* findNamed(std::string_view name) {
  for (auto& c : controls())
    if (c.key == KeyCode::None && c.name == name) return &c;
  return nullptr;
}

// The reference points into the vector, so it holds only until another control is added.
Control& named(std::string_view name) {
  if (Control* c = findNamed(name)) return *c;
  controls().push_back(Control{std::string(name)});
  return controls().back();
}

Control* findKey(KeyCode key) {
  for (auto& c : controls())
    if (c.key == key) return &c;
  return nullptr;
}

Control& keyed(KeyCode key) {
  if (Control* c = findKey(key)) return *c;
  Control c;
  c.key = key;
  controls().push_back(c);
  return controls().back();
}

// Edges come from the merged state, not from one source. If Keyboard holds "Jump" and Script
// presses it too, there is no second press, and the release edge waits until both have let go.
void setHeld(Control& c, InputSource source, bool held) {
  bool before = c.anyHeld();
  c.held[static_cast<size_t>(source)] = held;
  bool after = c.anyHeld();
  if (!before && after) c.pressedThisFrame = true;
  if (before && !after) c.releasedThisFrame = true;
}

}  // namespace

float Input::getAxis(std::string_view name) {
  Control* c = findNamed(name);
  if (!c) return 0;
  // Compares by size but keeps the sign: 0.4 and -0.9 give -0.9. On a tie such as 1 and -1 the
  // earlier source in InputSource wins.
  float best = 0;
  for (float v : c->axis)
    if (std::fabs(v) > std::fabs(best)) best = v;
  return std::clamp(best, -1.0f, 1.0f);
}

bool Input::getButton(std::string_view name) {
  Control* c = findNamed(name);
  return c && c->anyHeld();
}

bool Input::getButtonDown(std::string_view name) {
  Control* c = findNamed(name);
  return c && c->pressedThisFrame;
}

bool Input::getButtonUp(std::string_view name) {
  Control* c = findNamed(name);
  return c && c->releasedThisFrame;
}

bool Input::getKey(KeyCode key) {
  Control* c = findKey(key);
  return c && c->anyHeld();
}

bool Input::getKeyDown(KeyCode key) {
  Control* c = findKey(key);
  return c && c->pressedThisFrame;
}

bool Input::getKeyUp(KeyCode key) {
  Control* c = findKey(key);
  return c && c->releasedThisFrame;
}

void InputState::setAxis(InputSource source, std::string_view name, float value) {
  named(name).axis[static_cast<size_t>(source)] = value;
}

void InputState::setButton(InputSource source, std::string_view name, bool held) {
  setHeld(named(name), source, held);
}

void InputState::setKey(InputSource source, KeyCode key, bool held) { setHeld(keyed(key), source, held); }

// Held states and axis values carry over; a source has to set them again to change them.
void InputState::beginFrame() {
  for (auto& c : controls()) {
    c.pressedThisFrame = false;
    c.releasedThisFrame = false;
    c.wasHeld = c.anyHeld();
  }
}

void InputState::reset() { controls().clear(); }

// The match is exact and case-sensitive, so "space" gives None.
KeyCode InputState::keyFromName(std::string_view name) {
  struct Entry {
    const char* name;
    KeyCode key;
  };
  static const Entry kNames[] = {{"Space", KeyCode::Space}, {"C", KeyCode::C}, {"Escape", KeyCode::Escape},
                                 {"W", KeyCode::W},         {"A", KeyCode::A}, {"S", KeyCode::S},
                                 {"D", KeyCode::D},         {"Up", KeyCode::Up}, {"Down", KeyCode::Down},
                                 {"Left", KeyCode::Left},   {"Right", KeyCode::Right},
                                 {"LeftShift", KeyCode::LeftShift}, {"Return", KeyCode::Return},
                                 {"E", KeyCode::E}, {"F", KeyCode::F}, {"Q", KeyCode::Q}, {"R", KeyCode::R},
                                 {"T", KeyCode::T}, {"G", KeyCode::G}, {"J", KeyCode::J}, {"K", KeyCode::K}};
  for (auto& e : kNames)
    if (name == e.name) return e.key;
  return KeyCode::None;
}

}  // namespace engine
