#pragma once

#include <cstdint>

namespace engine {

struct SceneDocument;

/// How much one scene or prefab file may build, prefab instances counted with everything they
/// bring. Far above the game's own scenes; what matters is that a file cannot make the physics
/// or the object table grow without end (colliders at one spot meet pairwise).
struct SceneLimits {
  static constexpr std::uint64_t kMaxObjects = 8192;
  static constexpr std::uint64_t kMaxComponents = 16384;
  static constexpr std::uint64_t kMaxColliders = 1024;
};

/// What a document builds.
struct SceneCounts {
  std::uint64_t objects = 0;
  std::uint64_t components = 0;
  std::uint64_t colliders = 0;
};

/// Counts what doc builds, each prefab instance with its whole tree. Saturates far above the
/// limits, so a prefab nested in itself many times over still gives a finite count.
SceneCounts countBuilt(const SceneDocument& doc);

}  // namespace engine
