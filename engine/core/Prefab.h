#pragma once

#include <string>

namespace engine {

/// A field that names a prefab file (relative to assets/prefabs). The scene layer loads and
/// instantiates it; an empty path is no prefab.
struct PrefabRef {
  std::string path;
  bool empty() const { return path.empty(); }
  bool operator==(const PrefabRef&) const = default;
};

}  // namespace engine
