#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

/// One problem found in a scene or prefab file: the file as the user knows it, the JSON path of
/// the offending value ("" for the whole document) and what is wrong with it.
struct SceneError {
  std::string file;
  std::string path;
  std::string message;

  /// "file: /json/path: message"; an empty file or path is left out with its ": ".
  std::string text() const;
  bool operator==(const SceneError&) const = default;
};

using SceneErrors = std::vector<SceneError>;

/// Writes every error as one error line of the debug log: "Scene: " then its text.
void logSceneErrors(const SceneErrors& errors);
/// The texts of every error, in order (what tests and tools compare).
std::vector<std::string> errorTexts(const SceneErrors& errors);

/// Escapes a key for use as one JSON pointer segment ("~" -> "~0", "/" -> "~1").
std::string pointerSegment(const std::string& key);

/// The message for a reference that is neither null nor an integer id.
std::string notAnIdMessage(const nlohmann::json& value);
/// The message for an id that names no object of the file.
std::string danglingIdMessage(long long id);

}  // namespace engine
