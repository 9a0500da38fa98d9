#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/PrefabLibrary.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneFile.h"

namespace engine {

/// What a reference check needs to know of an object: its name and the component types it has.
struct KnownObject {
  std::string name;
  std::vector<const TypeInfo*> components;
};

struct ValidateOptions {
  /// A prefab file: it needs exactly one object without a parent.
  bool isPrefab = false;
  /// The prefabs being prepared that led to this file (outermost first).
  std::vector<std::string> prefabStack;
  /// Ids beyond the file that name objects already in the world (copies of live objects).
  std::unordered_map<int, KnownObject> externals;
};

/// Checks a parsed scene or prefab file against the registered component types and turns it into
/// a SceneDocument. Touches no game object, so it runs on a loading thread; every problem is
/// reported with the file and the JSON path, in the words the field codecs use. Single use.
class SceneValidator {
 public:
  using Progress = std::function<void(double)>;

  SceneValidator(PrefabLibrary& prefabs, ValidateOptions options = {});

  /// The document, or nullptr when the file has errors (appended to errors). onProgress gets the
  /// fraction of objects checked.
  std::shared_ptr<const SceneDocument> prepare(const SceneFile& file, SceneErrors& errors,
                                               const Progress& onProgress = {});
  /// As above, taking the field values out of file instead of copying them.
  std::shared_ptr<const SceneDocument> prepare(SceneFile&& file, SceneErrors& errors, const Progress& onProgress = {});
  /// For a text the build checked (ValidatedContent): the document read in one pass with its
  /// prefabs looked up, without the check. nullptr, reporting nothing, when the text or one of
  /// the prefabs it uses is not as the build checked it: the file is then prepared as any other.
  std::shared_ptr<const SceneDocument> prepareVouched(const std::string& text, const std::string& file,
                                                      SceneErrors& errors);

  /// Reports a PrefabRef value that names no usable prefab; used by the check and build contexts.
  void checkPrefabRef(const std::string& path, const std::string& at);

 private:
  class CheckContext;

  std::shared_ptr<const SceneDocument> run(const SceneFile& file, SceneErrors& errors, const Progress& onProgress);
  void error(const std::string& path, const std::string& message);
  void readObjects(const nlohmann::json& list);
  void readObject(const nlohmann::json& j, const std::string& path);
  bool readHeader(ObjectSpec& spec, const std::string& key, const nlohmann::json& v, const std::string& path);
  void readPrefab(ObjectSpec& spec, const nlohmann::json& v, const std::string& path);
  void readComponents(ObjectSpec& spec, const nlohmann::json& v, const std::string& path);
  void readComponent(ObjectSpec& spec, const nlohmann::json& j, const std::string& path);
  bool checkLimits();
  void checkParents();
  void checkRoot();
  void checkValues(const Progress& onProgress);
  std::shared_ptr<const PrefabLibrary::Entry> structuralPrefab(const std::string& prefabPath, const std::string& at);
  void reportPrefabErrors(const PrefabLibrary::Entry& entry);

  friend class CheckContext;
  const KnownObject* known(long long id);

  PrefabLibrary& prefabs_;
  ValidateOptions options_;
  std::shared_ptr<SceneDocument> doc_;
  SceneErrors* errors_ = nullptr;
  size_t errorsAtStart_ = 0;
  std::unordered_map<long long, KnownObject> knownCache_;
  std::set<std::string> reportedPrefabs_;
  bool takeValues_ = false;  // the file is ours to empty (prepare with an rvalue)
};

}  // namespace engine
