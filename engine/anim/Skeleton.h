#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "engine/core/Math.h"

namespace engine {

/// Poses hold this many bones at most, so that sampling and blending never allocate.
constexpr int kMaxBones = 24;

/// How a stick figure draws a bone: a plain rod, a rod with a ball at its bending end, or the
/// ball of the head around the bone's middle.
enum class BoneShape : uint8_t { Rod, Limb, Head };

/// Which point of its parent a bone that starts away from it is joined to by an extra rod
/// when drawn (a collar to the shoulders, a pelvis to the hips); None when nothing is drawn.
enum class BoneBridge : uint8_t { None, FromParentStart, FromParentEnd };

/// One bone at rest: where it starts relative to its parent's start (in the parent's frame) and
/// the vector from its start to its end (in its own frame). Characters face +z, up is +y,
/// their feet stand at the object's origin.
struct BoneDef {
  std::string_view name;
  int parent = -1;  // -1 for the root, which comes first
  Vector3 offset;
  Vector3 tip;
  int mirror = -1;  // the bone on the other side; -1 for a bone in the middle
  BoneShape shape = BoneShape::Rod;
  BoneBridge bridge = BoneBridge::None;
};

/// The skeleton every clip animates, which the game defines once at start-up. Children come
/// after their parents, so one pass in order solves a pose.
class Skeleton {
 public:
  /// Makes bones the skeleton. More than kMaxBones bones, a root that is not first, a parent
  /// that does not come before its child or a mirror out of range is logged and changes
  /// nothing; returns whether the skeleton was taken. The names must outlive the program.
  static bool define(std::span<const BoneDef> bones);
  /// How many bones there are (0 before define()).
  static int count();
  static const BoneDef& bone(int index);
  template <typename B>
  requires std::is_enum_v<B>
  static const BoneDef& bone(B b) { return bone(static_cast<int>(b)); }
  /// The bone named name, or -1.
  static int find(std::string_view name);
  /// The bone on the other side (a left arm for a right one); itself for the middle bones.
  static int mirror(int index);
};

/// Defines the skeleton when constructed: a namespace-scope constant of this type in a game
/// source file is how the game gives its characters their bones.
struct SkeletonDefinition {
  explicit SkeletonDefinition(std::span<const BoneDef> bones) { Skeleton::define(bones); }
};

}  // namespace engine
