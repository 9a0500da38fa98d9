/*
 * Turns build.json into a list sorted by index, or into an empty list plus errors. load reads the
 * text and parse checks it, passing each element through readEntry before testing for duplicates
 * and gaps. The lookups depend on those checks, since an entry's position must equal its index.
 */
#include "engine/scene/BuildList.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/FileReader.h"
#include "engine/scene/SceneFile.h"

namespace engine {

using nlohmann::json;
using codec_detail::jsonTypeName;

namespace {

// Stops at the first problem, so an entry adds at most one error here. On false, out may be partly
// filled and must be discarded.
bool readEntry(const json& j, const std::string& display, const std::string& path, BuildEntry& out,
               SceneErrors& errors) {
  auto fail = [&](const std::string& at, const std::string& message) {
    errors.push_back({display, at, message});
    return false;
  };
  if (!j.is_object()) return fail(path, "expected {\"index\": n, \"name\": text, \"file\": text}, found " + jsonTypeName(j));
  // Unknown keys are tested before required ones, so a misspelt key is reported as such and not as
  // a missing field.
  for (auto& [key, v] : j.items())
    if (key != "index" && key != "name" && key != "file") return fail(path + "/" + pointerSegment(key), "unknown key '" + key + "'");
  // contains must come first: reading an absent key of a const json object with [] is undefined
  // behaviour.
  if (!j.contains("index") || !j["index"].is_number_integer() || j["index"].get<long long>() < 0)
    return fail(path + "/index", "expected a build index (an integer from 0)");
  for (const char* key : {"name", "file"})
    if (!j.contains(key) || !j[key].is_string() || j[key].get<std::string>().empty())
      return fail(path + "/" + key, std::string("expected a ") + key + " (a non-empty text)");
  out.index = j["index"].get<int>();
  out.name = j["name"].get<std::string>();
  out.file = j["file"].get<std::string>();
  // A NUL would cut the path where the file system reads it: a different file than the one named.
  if (out.file.find('\0') != std::string::npos) return fail(path + "/file", "scene file holds a NUL character");
  if (!staysInside(out.file)) return fail(path + "/file", "scene file '" + out.file + "' must stay inside assets/scenes");
  return true;
}

}  // namespace

BuildList BuildList::load(const std::filesystem::path& root, SceneErrors& errors) {
  auto file = root / "scenes" / "build.json";
  std::string display = assetDisplayName(root, file);
  auto text = readFileInChunks(file, {});
  if (!text) {
    errors.push_back({display, "", "cannot read the build list"});
    return {};
  }
  return parse(*text, display, errors);
}

BuildList BuildList::parse(const std::string& text, const std::string& display, SceneErrors& errors) {
  // errors may already hold the caller's earlier problems, so success is judged by whether it
  // grew.
  size_t before = errors.size();
  SceneFile parsed = SceneFile::parse(text, display);
  if (!parsed.json) {
    errors.insert(errors.end(), parsed.errors.begin(), parsed.errors.end());
    return {};
  }
  const json& root = *parsed.json;
  if (!root.is_object() || !root.contains("scenes") || !root["scenes"].is_array()) {
    errors.push_back({display, "", "expected {\"scenes\": [...]}"});
    return {};
  }
  BuildList list;
  std::map<int, std::string> pathOfIndex;
  std::map<std::string, std::string> pathOfName;
  const json& scenes = root["scenes"];
  for (size_t i = 0; i < scenes.size(); ++i) {
    std::string path = "/scenes/" + std::to_string(i);
    BuildEntry e;
    // A rejected entry does not end the loop, so one run reports the problems of every entry.
    if (!readEntry(scenes[i], display, path, e, errors)) continue;
    // emplace leaves an existing key alone, so the map keeps the first user. If entries 0 and 2
    // both have index 1, the error sits at /scenes/2/index and names /scenes/0.
    if (auto [it, added] = pathOfIndex.emplace(e.index, path); !added) {
      errors.push_back({display, path + "/index", "duplicate index " + std::to_string(e.index) + " (also used by " + it->second + ")"});
      continue;
    }
    if (auto [it, added] = pathOfName.emplace(e.name, path); !added) {
      errors.push_back({display, path + "/name", "duplicate scene name '" + e.name + "' (also used by " + it->second + ")"});
      continue;
    }
    list.entries_.push_back(e);
  }
  std::sort(list.entries_.begin(), list.entries_.end(), [](auto& a, auto& b) { return a.index < b.index; });
  for (size_t i = 0; i < list.entries_.size(); ++i) {
    // Indices are unique and sorted here, so the first mismatch is the first gap: 0, 1, 3 fails at
    // position 2. Later positions would mismatch too, hence the break. An entry rejected above can
    // also leave such a gap.
    if (list.entries_[i].index == static_cast<int>(i)) continue;
    errors.push_back({display, "/scenes", "no scene at index " + std::to_string(i) + ": indices run from 0 without gaps"});
    break;
  }
  if (errors.size() != before) return {};
  return list;
}

const BuildEntry* BuildList::find(int index) const {
  // Position and index are the same in a list that parsed without errors, so no search is needed.
  if (index < 0 || index >= count()) return nullptr;
  return &entries_[static_cast<size_t>(index)];
}

const BuildEntry* BuildList::find(std::string_view name) const {
  for (auto& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

}  // namespace engine
