#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/SceneDocument.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/ValidatedContent.h"

namespace engine {

/// Prefab files of one assets folder (its prefabs/ folder), read and checked once, then shared.
/// Thread-safe: a worker preparing a scene and the main thread instantiating may both ask.
class PrefabLibrary {
 public:
  /// The outcome of loading one prefab file; failures are kept too, so a broken file is read once.
  struct Entry {
    std::string file;  // display name
    std::shared_ptr<const SceneDocument> document;  // nullptr when missing or broken
    bool missing = false;
    /// The build checked this file and every prefab it uses as they are (ValidatedContent).
    bool vouched = false;
    SceneErrors errors;
  };

  explicit PrefabLibrary(std::filesystem::path assetsRoot);
  const std::filesystem::path& assetsRoot() const { return root_; }

  /// The prefab at path (inside prefabs/), loaded on first use. stack holds the prefabs whose
  /// preparation led here, so that one that contains itself is caught rather than recursing.
  std::shared_ptr<const Entry> get(const std::string& path, const std::vector<std::string>& stack = {});
  /// The cache key of a path as written in a file.
  static std::string normalise(const std::string& path);
  /// Why a path as written in a file cannot name a prefab ("" when it can): it must stay inside
  /// prefabs/.
  static std::string pathProblem(const std::string& path);
  /// Why a loaded entry cannot be used ("" when it can): missing, or a file with errors.
  static std::string entryProblem(const std::string& path, const Entry& entry);
  /// Takes the build's record of checked files from file (empty: none), instead of
  /// ValidatedContent::defaultFile(); forgets the cached prefabs.
  void setValidatedRecord(std::filesystem::path file);
  /// True when the build's record vouches for this text of file (a path under the assets
  /// folder); files outside it never are. Thread-safe; the record is read on first use.
  bool vouchesFor(const std::filesystem::path& file, std::string_view text);

  /// Forgets every cached file (content changed on disk).
  void clear();
  size_t cachedCount() const;

 private:
  std::shared_ptr<const Entry> load(const std::string& key, const std::vector<std::string>& stack);

  std::filesystem::path root_;
  std::filesystem::path recordFile_;
  std::optional<ValidatedContent> record_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<const Entry>> cache_;
};

}  // namespace engine
