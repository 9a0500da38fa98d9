/*
 * Reads a controller bindings file in JSON and hands the result to the world's window input. The
 * readers follow the nesting of the document, each told the JSON path it stands at so that its
 * message names the spot, and each stops at the first wrong value. They fill a local PadBindings
 * that begins with the defaults, and it is moved to the caller only once the whole document has
 * passed.
 */
#include "engine/window/PadBindings.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/World.h"
#include "engine/window/WindowInput.h"

namespace engine {

namespace {

struct PadName {
  const char* name;
  DeviceEvent::Pad pad;
};
// Names match exactly, case included. The sticks' axes have no row, which is how padButtonFromName
// refuses them; a new pad button needs a row before a file can bind it.
constexpr PadName kPadNames[] = {{"A", DeviceEvent::Pad::A},
                                 {"B", DeviceEvent::Pad::B},
                                 {"X", DeviceEvent::Pad::X},
                                 {"Y", DeviceEvent::Pad::Y},
                                 {"Start", DeviceEvent::Pad::Start},
                                 {"Back", DeviceEvent::Pad::Back},
                                 {"LeftShoulder", DeviceEvent::Pad::LeftShoulder},
                                 {"RightShoulder", DeviceEvent::Pad::RightShoulder},
                                 {"DPadUp", DeviceEvent::Pad::DPadUp},
                                 {"DPadDown", DeviceEvent::Pad::DPadDown},
                                 {"DPadLeft", DeviceEvent::Pad::DPadLeft},
                                 {"DPadRight", DeviceEvent::Pad::DPadRight}};

std::string padNameList() {
  std::string list;
  for (const PadName& p : kPadNames) list += (list.empty() ? "" : ", ") + std::string(p.name);
  return list;
}

// May leave out half filled when it fails; loadPadBindings then throws the whole set away.
bool readBinding(const std::string& where, const nlohmann::json& value, PadBinding& out, std::string& error) {
  if (!value.is_object()) {
    error = where + ": expected an object with \"button\" and/or \"key\"";
    return false;
  }
  // Every field is checked for name and type first, so the get<std::string>() calls below cannot
  // throw on a number or an object.
  for (auto& [field, item] : value.items()) {
    if (field != "button" && field != "key") {
      error = where + "/" + field + ": unknown field (a binding has \"button\" and \"key\")";
      return false;
    }
    if (!item.is_string()) {
      error = where + "/" + field + ": expected a text";
      return false;
    }
  }
  if (value.contains("button")) out.button = value["button"].get<std::string>();
  if (value.contains("key")) {
    std::string name = value["key"].get<std::string>();
    out.key = InputState::keyFromName(name);
    // A misspelt key stops the load here instead of becoming a button that silently does nothing.
    if (out.key == KeyCode::None) {
      error = where + "/key: no key named '" + name + "'";
      return false;
    }
  }
  // Both {} and {"button": ""} end here.
  if (out.empty()) {
    error = where + ": binds nothing (give a \"button\" or a \"key\")";
    return false;
  }
  return true;
}

// A side that is not given keeps the name out already has: {"x": "Steer"} on the left stick leaves
// y at "Vertical". An empty text switches a side off, and {} is accepted and changes nothing.
bool readStick(const std::string& where, const nlohmann::json& value, StickBinding& out, std::string& error) {
  if (!value.is_object()) {
    error = where + ": expected an object with \"x\" and/or \"y\"";
    return false;
  }
  for (auto& [field, item] : value.items()) {
    if (field != "x" && field != "y") {
      error = where + "/" + field + ": unknown field (a stick has \"x\" and \"y\")";
      return false;
    }
    if (!item.is_string()) {
      error = where + "/" + field + ": expected the name of an axis";
      return false;
    }
    (field == "x" ? out.x : out.y) = item.get<std::string>();
  }
  return true;
}

bool readSticks(const nlohmann::json& sticks, PadBindings& out, std::string& error) {
  if (!sticks.is_object()) {
    error = "/sticks: expected an object of stick: axes";
    return false;
  }
  for (auto& [name, value] : sticks.items()) {
    if (name != "Left" && name != "Right") {
      error = "/sticks/" + name + ": no stick of that name (Left, Right)";
      return false;
    }
    if (!readStick("/sticks/" + name, value, name == "Left" ? out.left : out.right, error)) return false;
  }
  return true;
}

bool readBindings(const nlohmann::json& doc, PadBindings& out, std::string& error) {
  // Checked before anything is read, so a slip such as "button" for "buttons" is reported and not
  // passed over.
  for (auto& [field, item] : doc.items())
    if (field != "buttons" && field != "sticks") {
      error = "/" + field + ": unknown field (the file has \"buttons\" and \"sticks\")";
      return false;
    }
  if (doc.contains("sticks") && !readSticks(doc["sticks"], out, error)) return false;
  // Both sections are optional. An empty object is a valid file and gives the defaults: the left
  // stick's two axes and no bound button.
  if (!doc.contains("buttons")) return true;
  const nlohmann::json& buttons = doc["buttons"];
  if (!buttons.is_object()) {
    error = "/buttons: expected an object of pad button: binding";
    return false;
  }
  for (auto& [name, value] : buttons.items()) {
    DeviceEvent::Pad pad;
    if (!padButtonFromName(name, pad)) {
      error = "/buttons/" + name + ": no pad button of that name (" + padNameList() + ")";
      return false;
    }
    if (!readBinding("/buttons/" + name, value, out.of(pad), error)) return false;
  }
  return true;
}

}  // namespace

// Leaves out untouched when no name matches, so a caller must test the result before using it.
bool padButtonFromName(std::string_view name, DeviceEvent::Pad& out) {
  for (const PadName& p : kPadNames)
    if (name == p.name) {
      out = p.pad;
      return true;
    }
  return false;
}

bool loadPadBindings(const std::filesystem::path& file, PadBindings& out, std::string& error) {
  std::optional<nlohmann::json> parsed = readOutsideJsonObject(file, error);
  if (!parsed) return false;
  // Starts from the defaults and not from what out holds: a file replaces the whole set, and a
  // button it leaves out ends up unbound.
  PadBindings bindings;
  std::string where;
  if (!readBindings(*parsed, bindings, where)) {
    // Gives, for example, "pad.json: /buttons/A/key: no key named 'Foo'".
    error = file.string() + ": " + where;
    return false;
  }
  out = std::move(bindings);
  return true;
}

bool installPadBindings(World& world, const std::filesystem::path& file) {
  PadBindings bindings;
  std::string error;
  if (!loadPadBindings(file, bindings, error)) {
    Debug::LogError("Window: " + error + "; the pad's buttons keep the bindings they had");
    return false;
  }
  // Reached only with a complete set, so a failed load never touches the world's input.
  world.service<WindowInput>().setPadBindings(std::move(bindings));
  return true;
}

}  // namespace engine
