/*
 * Loads prefab files on demand and shares each outcome, good or bad, through a cache keyed by
 * normalised path. get consults the cache and calls load on a miss; load reads the text and has a
 * SceneValidator prepare it, by a separate route when the build's record vouches for the text. One
 * mutex guards the cache and the record, and it is not recursive, so load must run without it
 * because vouchesFor takes it.
 */
#include "engine/scene/PrefabLibrary.h"

#include "engine/core/Debug.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/FileReader.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneValidator.h"

namespace engine {

PrefabLibrary::PrefabLibrary(std::filesystem::path assetsRoot)
    : root_(std::move(assetsRoot)), recordFile_(ValidatedContent::defaultFile()) {}

void PrefabLibrary::setValidatedRecord(std::filesystem::path file) {
  std::lock_guard lock(mutex_);
  recordFile_ = std::move(file);
  // Dropping the record makes the next vouchesFor read the new file. Cached entries were judged by
  // the old record, so they go too.
  record_.reset();
  cache_.clear();
}

bool PrefabLibrary::vouchesFor(const std::filesystem::path& file, std::string_view text) {
  // Purely textual: nothing is looked up on disk and symbolic links are not resolved.
  const std::filesystem::path relative = file.lexically_normal().lexically_relative(root_.lexically_normal());
  if (relative.empty() || !staysInside(relative)) return false;
  std::lock_guard lock(mutex_);
  if (!record_) {
    std::string error;
    // record_ is set even when no file is named or reading reports an error, so the attempt and
    // its warning are not repeated until setValidatedRecord.
    record_ = recordFile_.empty() ? ValidatedContent{} : ValidatedContent::read(recordFile_, &error);
    if (!error.empty()) Debug::LogWarning("Scene: " + error + "; every file is checked");
  }
  return record_->size() > 0 && record_->vouchesFor(relative.generic_string(), text);
}

std::string PrefabLibrary::normalise(const std::string& path) {
  return std::filesystem::path(path).lexically_normal().generic_string();
}

std::shared_ptr<const PrefabLibrary::Entry> PrefabLibrary::get(const std::string& path,
                                                               const std::vector<std::string>& stack) {
  std::string key = normalise(path);
  {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
  }
  // Prepared outside the lock: preparing reads nested prefabs through this same library.
  auto entry = load(key, stack);
  std::lock_guard lock(mutex_);
  // Two threads may load the same key at once. emplace keeps the first entry and gives it to both
  // callers, and the second copy is dropped.
  return cache_.emplace(key, std::move(entry)).first->second;
}

std::shared_ptr<const PrefabLibrary::Entry> PrefabLibrary::load(const std::string& key,
                                                                const std::vector<std::string>& stack) {
  auto entry = std::make_shared<Entry>();
  auto file = root_ / "prefabs" / key;
  entry->file = assetDisplayName(root_, file);
  auto text = readFileInChunks(file, {});
  if (!text) {
    entry->missing = true;
    return entry;
  }
  ValidateOptions options;
  options.isPrefab = true;
  options.prefabStack = stack;
  // Adding this key lets a nested reference back to it be recognised: if a uses b and b uses a,
  // the stack is a, b when a comes up again.
  options.prefabStack.push_back(key);
  SceneValidator validator(*this, std::move(options));
  if (vouchesFor(file, *text)) entry->document = validator.prepareVouched(*text, entry->file, entry->errors);
  // Must be set before the full check below, which would otherwise make ordinarily checked
  // documents count as vouched.
  entry->vouched = entry->document != nullptr;
  if (!entry->document) entry->document = validator.prepare(SceneFile::parse(*text, entry->file), entry->errors);
  return entry;
}

std::string PrefabLibrary::pathProblem(const std::string& path) {
  // The file system would end the name at a NUL and take the rest for nothing.
  for (unsigned char c : path)
    if (c < 0x20 || c == 0x7f)
      return "prefab path " + nlohmann::json(path).dump() + " holds a control character";
  return staysInside(path) ? "" : "prefab path '" + path + "' must stay inside assets/prefabs";
}

std::string PrefabLibrary::entryProblem(const std::string& path, const Entry& entry) {
  // Tested first because a missing entry has no document either and would be reported as having
  // errors.
  if (entry.missing) return "no prefab '" + path + "' in assets/prefabs";
  if (!entry.document) return "prefab '" + path + "' has errors";
  return "";
}

// Entries already handed out stay alive through their shared pointers, and the record is kept.
void PrefabLibrary::clear() {
  std::lock_guard lock(mutex_);
  cache_.clear();
}

size_t PrefabLibrary::cachedCount() const {
  std::lock_guard lock(mutex_);
  return cache_.size();
}

}  // namespace engine
