#pragma once

#include <cstddef>
#include <functional>

#include "engine/core/Ref.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneError.h"

namespace engine {

class GameObject;
class PrefabLibrary;
class World;
struct SceneDocument;

/// One switch to a prepared document: its objects are built, a slice at a time if need be, dormant
/// and out of sight (under an inactive holder that survives scene changes), then finish() swaps
/// them in at once. Main thread, outside Update (the end of a frame).
class SceneSwitch {
 public:
  /// doc must outlive the switch.
  SceneSwitch(World& world, PrefabLibrary& prefabs, const SceneDocument& doc);
  /// A switch never finished leaves nothing behind.
  ~SceneSwitch();
  SceneSwitch(const SceneSwitch&) = delete;
  SceneSwitch& operator=(const SceneSwitch&) = delete;

  /// Builds up to budget more of the document (see SceneBuilder::buildSome); true when it is
  /// all built, or building failed.
  bool build(size_t budget);
  /// True once build() has returned true.
  bool built() const { return built_; }
  /// True when building took more than one call of build().
  bool sliced() const { return calls_ > 1; }
  /// Once built: with errors, discards what was built and changes nothing; otherwise unloads the
  /// scene objects (survivors stay), runs onSwitched, and wakes the new roots. Returns the errors.
  SceneErrors finish(const std::function<void()>& onSwitched = {});

 private:
  void discard();

  World& world_;
  SceneBuilder builder_;
  Ref<GameObject> holder_;
  bool finished_ = false;
  bool built_ = false;
  int calls_ = 0;
};

}  // namespace engine
