#pragma once

namespace engine {

class World;

/// An engine service that takes part in the frame (input, physics, navigation, animation,
/// rendering). The world calls each hook in the order the frame gives; default hooks do nothing.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  /// Step 1: platform events and input sampling.
  virtual void beginFrame(World&) {}
  /// Step 2: one fixed step, after every FixedUpdate of it (physics, then trigger callbacks).
  virtual void fixedStep(World&, float dt) {}
  /// Step 5, after Update and the due delayed calls and routines: agents, animators, particles,
  /// audio.
  virtual void afterUpdate(World&) {}
  /// Step 7: drawing (only systems a windowed run installs do anything here).
  virtual void render(World&) {}
  /// Before the world destroys the objects of a scene being left.
  virtual void sceneUnloading(World&) {}
};

}  // namespace engine
