#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Component;
struct TypeInfo;

/// What field codecs need from whoever reads or writes a scene: object ids and error reporting.
/// The scene layer implements it; `path` is the JSON path of the value being handled.
class SerializationContext {
 public:
  virtual ~SerializationContext() = default;
  /// The object a file id names; nullptr for null. Reports a dangling id itself.
  virtual GameObject* resolveObject(const nlohmann::json& id) = 0;
  /// The file id to write for an object (null json for none).
  virtual nlohmann::json idOf(const GameObject* object) = 0;
  /// Checks that a prefab path names a shipped prefab; reports it otherwise.
  virtual void checkPrefab(const std::string& path) = 0;
  /// Records an error at the current path.
  virtual void error(const std::string& message) = 0;

  std::string path;
};

/// Appends a path segment for the duration of a scope.
class PathScope {
 public:
  PathScope(SerializationContext& ctx, const std::string& segment) : ctx_(ctx), size_(ctx.path.size()) {
    ctx.path += "/" + segment;
  }
  ~PathScope() { ctx_.path.resize(size_); }
  PathScope(const PathScope&) = delete;
  PathScope& operator=(const PathScope&) = delete;

 private:
  SerializationContext& ctx_;
  size_t size_;
};

}  // namespace engine
