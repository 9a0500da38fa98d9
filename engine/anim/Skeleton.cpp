/*
 * Keeps the current skeleton in one fixed-size table that the rest of the animation code reads by
 * bone index. define() checks the whole list before touching the table, so a rejected list leaves
 * the previous skeleton in place. The lookups rely on those checks and do no range checking
 * themselves.
 */
#include "engine/anim/Skeleton.h"

#include <array>
#include <string>

#include "engine/core/Debug.h"

namespace engine {
namespace {

struct Bones {
  std::array<BoneDef, kMaxBones> defs{};
  int count = 0;
};

// Set by a static initialiser before main; a function-local static so that it exists whichever
// object file defines it first.
Bones& bones() {
  static Bones b;
  return b;
}

// Why bones cannot be a skeleton, or empty when they can.
std::string problemWith(std::span<const BoneDef> list) {
  const int n = static_cast<int>(list.size());
  if (n > kMaxBones) return std::to_string(n) + " bones, at most " + std::to_string(kMaxBones) + " fit a pose";
  for (int i = 0; i < n; ++i) {
    const BoneDef& b = list[static_cast<size_t>(i)];
    // Fails for a bone 0 that has a parent and for a later bone without one, such as bone 3 with
    // parent -1.
    if ((i == 0) != (b.parent < 0))
      return "bone " + std::to_string(i) + ": the first bone, and only it, is the root (parent -1)";
    // Equality is refused too, as a bone cannot be its own parent.
    if (b.parent >= i) return "bone " + std::to_string(i) + ": its parent must come before it";
    if (b.mirror >= n) return "bone " + std::to_string(i) + ": its mirror is out of range";
  }
  return {};
}

}  // namespace

bool Skeleton::define(std::span<const BoneDef> list) {
  if (std::string problem = problemWith(list); !problem.empty()) {
    Debug::LogError("Animation: skeleton not taken: " + problem);
    return false;
  }
  Bones& b = bones();
  // Clearing first keeps bones of a longer, earlier skeleton from lingering behind a shorter one.
  b.defs = {};
  for (size_t i = 0; i < list.size(); ++i) b.defs[i] = list[i];
  b.count = static_cast<int>(list.size());
  return true;
}

int Skeleton::count() { return bones().count; }

// The index must lie in 0 to kMaxBones - 1.
const BoneDef& Skeleton::bone(int index) { return bones().defs[static_cast<size_t>(index)]; }

int Skeleton::find(std::string_view name) {
  const Bones& b = bones();
  for (int i = 0; i < b.count; ++i)
    if (b.defs[static_cast<size_t>(i)].name == name) return i;
  return -1;
}

int Skeleton::mirror(int index) {
  int m = bones().defs[static_cast<size_t>(index)].mirror;
  return m < 0 ? index : m;
}

}  // namespace engine
