/*
 * Turns scene errors into text, for the log or as a list, and builds escaped path segments and the
 * shared wordings for bad object references.
 */
#include "engine/scene/SceneError.h"

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/FieldCodec.h"

namespace engine {

// With file "a.json", no path and message "bad" this gives "a.json: bad"; with both empty the
// message stands alone.
std::string SceneError::text() const {
  std::string out;
  for (const std::string* part : {&file, &path})
    if (!part->empty()) out += *part + ": ";
  return out + message;
}

void logSceneErrors(const SceneErrors& errors) {
  for (auto& e : errors) Debug::LogError("Scene: " + e.text());
}

std::vector<std::string> errorTexts(const SceneErrors& errors) {
  std::vector<std::string> out;
  out.reserve(errors.size());
  for (auto& e : errors) out.push_back(e.text());
  return out;
}

// Goes over the key once, so the "~" that an escape brings in is not escaped again: "a/b~c"
// becomes "a~1b~0c".
std::string pointerSegment(const std::string& key) {
  std::string out;
  out.reserve(key.size());
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

std::string notAnIdMessage(const nlohmann::json& value) {
  return "expected an object id (integer) or null, found " + codec_detail::jsonTypeName(value);
}

std::string danglingIdMessage(long long id) {
  return "dangling reference: no object with id " + std::to_string(id) + " in this file";
}

}  // namespace engine
