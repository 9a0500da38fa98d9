#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

/// The stickman's bones. Children come after their parents, so one pass in order solves a pose.
enum class Bone : uint8_t {
  Hips,
  Spine,
  Chest,
  Neck,
  Head,
  UpperArmL,
  LowerArmL,
  HandL,
  UpperArmR,
  LowerArmR,
  HandR,
  UpperLegL,
  LowerLegL,
  FootL,
  UpperLegR,
  LowerLegR,
  FootR,
};
constexpr int kBoneCount = 17;

constexpr int boneIndex(Bone b) { return static_cast<int>(b); }

/// One bone at rest: where it starts relative to its parent's start (in the parent's frame) and
/// the vector from its start to its end (in its own frame). The character faces +z, up is +y,
/// its feet stand at the object's origin.
struct BoneDef {
  std::string_view name;
  int parent;  // -1 for the hips
  Vector3 offset;
  Vector3 tip;
};

/// The fixed stickman skeleton every clip animates.
class Skeleton {
 public:
  static const BoneDef& bone(int index);
  static const BoneDef& bone(Bone b) { return bone(boneIndex(b)); }
  /// The bone named name ("hips", "upperArmL", ...), or -1.
  static int find(std::string_view name);
  /// The bone on the other side (upperArmL <-> upperArmR); itself for the middle bones.
  static int mirror(int index);
};

}  // namespace engine
