#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/FileReader.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/SceneError.h"

namespace engine {

class GameObject;
class PrefabLibrary;
class World;

/// A scene file read, parsed and checked: a document to build, or the reasons there is none.
struct PreparedScene {
  std::shared_ptr<const SceneDocument> document;
  SceneErrors errors;
  /// The build had checked this very file and its prefabs, so it was read without a check.
  bool vouched = false;
  /// Values being made off the load's path (a synthesised clip), where there are threads: what
  /// sets such a value before it is made waits for it; done once these are.
  std::vector<std::shared_future<void>> warming;
};

/// Reads, parses and checks a scene file; runs on any thread. onProgress gets 0 to 0.5 while
/// reading, 0.6 once parsed and up to 0.9 while checking. Where there are threads the values that
/// cost time to make are made beside it (warming) and not waited for.
PreparedScene prepareScene(const std::filesystem::path& file, const std::string& display, const FileReader& reader,
                           PrefabLibrary& prefabs, const std::function<void(float)>& onProgress = {});

/// Replaces the world's scene objects with the document's (survivors stay) and wakes them;
/// onSwitched runs between the unload and the first Awake. The new objects are all built before
/// the old ones go: when building fails, nothing is unloaded, nothing is left behind, and the
/// errors come back. Main thread, outside Update (the end of a frame).
SceneErrors switchScene(World& world, PrefabLibrary& prefabs, const SceneDocument& doc,
                        const std::function<void()>& onSwitched = {});

/// Builds the document into world and discards it again, for the errors only the field codecs
/// find. Nothing is called on the objects.
SceneErrors buildAndDiscard(World& world, PrefabLibrary& prefabs, const SceneDocument& doc);

}  // namespace engine
