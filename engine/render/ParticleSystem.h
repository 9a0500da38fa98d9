#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleShape { Cone, Sphere };

/// One live particle, in world space (or the system's local space when not simulating in
/// world space).
struct Particle {
  Vector3 position;
  Vector3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 1;
};

/// Emits and moves simple particles in scaled game time (a paused game freezes them). A cone
/// emits along the object's forward (+z) direction; a sphere in every direction.
class ParticleSystem : public Renderer {
 public:
  bool playOnAwake = true;
  bool loop = true;
  float duration = 5;          // seconds of one emission cycle
  float emissionRate = 10;     // particles per second while playing
  float startLifetime = 2;
  float startSpeed = 5;
  float startSize = 0.3f;
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};  // colour at the end of a particle's life
  float gravityModifier = 0;
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25;       // cone half-angle, degrees
  float shapeRadius = 0.5f;
  float swirl = 0;             // turns per second about the object's up axis (tornadoes)
  int maxParticles = 1000;
  bool simulateInWorldSpace = true;
  bool additive = false;       // glowing (added) rather than covering (blended) particles
  int seed = 1;

  /// Starts emitting (from the start of a cycle when it was stopped).
  void play();
  /// Stops emitting; live particles finish their lives.
  void stop() { stop(false); }
  /// Stops emitting; with clear the live particles go at once too.
  void stop(bool clear);
  /// Playing from play() until stop(), or until a non-looping cycle ends and its last
  /// particle has died.
  bool isPlaying() const { return playing_; }
  /// Still emitting (false once a non-looping cycle is over or after stop()).
  bool isEmitting() const { return emitting_; }
  /// Emits count particles at once, playing or not.
  void emit(int count);
  void clear() { particles_.clear(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  /// Colour of a particle now (its life fraction between startColor and endColor).
  Color colorOf(const Particle& p) const;
  /// Seconds into the current cycle.
  float time() const { return time_; }

  /// Moves the system on by dt seconds of scaled time (the render scene calls it each frame).
  void simulate(float dt);

  void worldBounds(Vector3& centre, float& radius) const override;
  void appendDraws(DrawList& out, const Camera& camera) const override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Particle spawn();
  float random01();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  float time_ = 0;
  float emitDebt_ = 0;  // fractions of a particle owed by the emission rate
  uint32_t rng_ = 0;
};

}  // namespace engine
