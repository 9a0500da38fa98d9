#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneError.h"

namespace engine {

/// The JSON text of a scene or prefab file, parsed. Safe on any thread.
struct SceneFile {
  std::string file;  // the display name used in messages
  std::optional<nlohmann::json> json;
  SceneErrors errors;

  /// Parses text; malformed JSON gives one error "line L, column C: malformed JSON: ...".
  static SceneFile parse(const std::string& text, std::string file);
};

}  // namespace engine
