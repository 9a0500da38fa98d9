#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

namespace engine {

class Camera;
class Renderer;
class ParticleSystem;
class Light;

/// The world's drawable things: enabled cameras and renderers join when enabled and leave
/// when disabled. It simulates particles in scaled time after Update and works out which
/// renderers some camera sees, headless as well as windowed, so the game behaves the same.
class RenderScene : public WorldSystem {
 public:
  explicit RenderScene(World& world) : world_(world) {}

  void addCamera(Camera& c);
  void removeCamera(Camera& c);
  void addRenderer(Renderer& r);
  void removeRenderer(Renderer& r);
  void addParticles(ParticleSystem& p);
  void removeParticles(ParticleSystem& p);
  void addLight(Light& l);
  void removeLight(Light& l);
  /// The first enabled light, or nullptr.
  Light* sun() const;
  /// This world's ambient light, sky and fog.
  RenderSettings settings;

  /// Enabled cameras on active objects, in drawing order (rising depth, then enabling order).
  std::vector<Camera*> camerasByDepth() const;
  const std::vector<Renderer*>& renderers() const { return renderers_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }

  /// Tests every renderer against every camera, once per frame (later calls in the same
  /// frame do nothing), and sends the visibility callbacks.
  void updateVisibility();

  void afterUpdate(World& world) override;
  void render(World& world) override;

 private:
  World& world_;
  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<ParticleSystem*> particles_;
  std::vector<Light*> lights_;
  // The visibility pass's working lists, kept so a frame allocates nothing.
  std::vector<CameraView> views_;
  std::vector<Renderer*> walked_;
  std::vector<uint8_t> seen_;
  int64_t visibilityFrame_ = -1;
  uint64_t removals_ = 0;  // renderers that left, so a pass knows when its copy went stale
};

}  // namespace engine
