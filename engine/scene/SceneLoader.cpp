#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/World.h"
#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneSwitch.h"
#include "engine/scene/SceneValidator.h"

namespace engine {

namespace {
constexpr float kRead = 0.5f;
constexpr float kParsed = 0.6f;
constexpr float kChecked = 0.9f;

// What costs time to make for a value (a synthesised clip) is made here, on the loading thread,
// so that the switch, which sets every field in one frame, only picks it up. Prefabs shared by
// many objects are visited once.
void warmValues(const SceneDocument& doc, std::unordered_set<const SceneDocument*>& seen) {
  if (!seen.insert(&doc).second) return;
  for (const ObjectSpec& object : doc.objects) {
    if (object.prefab) warmValues(*object.prefab, seen);
    for (const ComponentSpec& component : object.components)
      for (const FieldSpec& f : component.fields)
        if (f.field->warm) f.field->warm(f.value);
  }
}

}  // namespace

PreparedScene prepareScene(const std::filesystem::path& file, const std::string& display, const FileReader& reader,
                           PrefabLibrary& prefabs, const std::function<void(float)>& onProgress) {
  auto report = [&](float p) {
    if (onProgress) onProgress(p);
  };
  PreparedScene out;
  auto text = (reader ? reader : FileReader(readFileInChunks))(
      file, [&](double f) { report(kRead * static_cast<float>(std::clamp(f, 0.0, 1.0))); });
  if (!text) {
    out.errors.push_back({display, "", "cannot read the scene file"});
    return out;
  }
  report(kRead);
  SceneFile parsed = SceneFile::parse(*text, display);
  report(kParsed);
  SceneValidator validator(prefabs);
  out.document = validator.prepare(parsed, out.errors, [&](double f) {
    report(kParsed + (kChecked - kParsed) * static_cast<float>(f));
  });
  if (out.document) {
    std::unordered_set<const SceneDocument*> seen;
    warmValues(*out.document, seen);
  }
  return out;
}

SceneErrors switchScene(World& world, PrefabLibrary& prefabs, const SceneDocument& doc,
                        const std::function<void()>& onSwitched) {
  SceneSwitch change(world, prefabs, doc);
  return change.finish(onSwitched);
}

SceneErrors buildAndDiscard(World& world, PrefabLibrary& prefabs, const SceneDocument& doc) {
  SceneBuilder builder(world, prefabs);
  builder.build(doc);
  builder.discard();
  return builder.errors();
}

}  // namespace engine
