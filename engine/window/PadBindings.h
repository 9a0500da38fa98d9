#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/window/DeviceEvent.h"

namespace engine {

class World;

/// What a pad button holds while it is pressed: a named button ("Jump"), a key, or both.
struct PadBinding {
  std::string button;
  KeyCode key = KeyCode::None;
  bool empty() const { return button.empty() && key == KeyCode::None; }
};

/// The named axes a stick drives: x to the right and y away from the player, -1..1. An empty
/// name drives nothing.
struct StickBinding {
  std::string x, y;
};

/// The game's meaning for each button and stick of a game controller; a button it does not
/// bind does nothing. The left stick drives "Horizontal"/"Vertical" and the right stick nothing
/// unless the file says otherwise. The game ships them as a file (assets/config/pad.json):
///   {"buttons": {"A": {"button": "Jump"}, "B": {"key": "C"}, "Start": {"key": "Escape"}},
///    "sticks": {"Right": {"x": "Look X", "y": "Look Y"}}}
/// Button names: A, B, X, Y, Start, Back, LeftShoulder, RightShoulder, DPadUp, DPadDown,
/// DPadLeft, DPadRight; sticks: Left, Right. Key names are those of `InputState::keyFromName`.
struct PadBindings {
  std::array<PadBinding, DeviceEvent::kPadCount> bindings{};
  StickBinding left{"Horizontal", "Vertical"};
  StickBinding right;

  const PadBinding& of(DeviceEvent::Pad pad) const { return bindings[static_cast<size_t>(pad)]; }
  PadBinding& of(DeviceEvent::Pad pad) { return bindings[static_cast<size_t>(pad)]; }
};

/// The pad button a bindings file calls name; false when there is none (the stick's axes are
/// no buttons).
bool padButtonFromName(std::string_view name, DeviceEvent::Pad& out);

/// Reads a bindings file. False with a message naming the file (and the JSON path) when it cannot
/// be read or holds a wrong value; out is left untouched then.
bool loadPadBindings(const std::filesystem::path& file, PadBindings& out, std::string& error);

/// Loads file into the world's window input. A file that fails is logged ("Window: ...") and the
/// bindings in use stay. True when the file was installed.
bool installPadBindings(World& world, const std::filesystem::path& file);

}  // namespace engine
