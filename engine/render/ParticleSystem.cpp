/*
 * Emits, moves and draws short-lived camera-facing quads. Enabling joins the RenderScene, whose
 * afterUpdate() calls simulate() with the frame's scaled time; that ages and moves the live
 * particles, drops the dead and then emits new ones through spawn(). playing_ outlives emitting_,
 * so a one-shot effect counts as playing until its last particle dies. Positions are kept in world
 * or local space as simulateInWorldSpace says, and spawn(), simulate() and appendDraws() must
 * agree on which.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderScene.h"

namespace engine {

float ParticleSystem::random01() {
  // Xorshift never leaves zero, so zero can mark an unseeded state; seed 0 starts at 1. Once
  // numbers are drawn, changing seed has no effect, and play() does not restart the sequence.
  if (rng_ == 0) rng_ = static_cast<uint32_t>(seed) * 2654435761u + 1u;
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // 24 bits fit a float exactly, so the result can be 0 but never 1.
  return static_cast<float>(rng_ & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void ParticleSystem::play() {
  // Calling play() while already emitting keeps the cycle's time and the owed fraction.
  if (!emitting_) {
    time_ = 0;
    emitDebt_ = 0;
  }
  playing_ = true;
  emitting_ = true;
}

void ParticleSystem::stop(bool clearParticles) {
  playing_ = false;
  emitting_ = false;
  if (clearParticles) particles_.clear();
}

Particle ParticleSystem::spawn() {
  Vector3 dir;
  if (shape == ParticleShape::Sphere) {
    // An even height and an even angle spread directions evenly over the sphere.
    float z = random01() * 2 - 1, a = random01() * 2 * kPi, r = std::sqrt(std::max(0.0f, 1 - z * z));
    dir = {r * std::cos(a), z, r * std::sin(a)};
  } else {
    // The square root spreads directions evenly over the cone's cross-section instead of crowding
    // its middle. The 89 degree limit keeps the tangent finite.
    float spread = std::tan(std::clamp(shapeAngle, 0.0f, 89.0f) * kDeg2Rad) * std::sqrt(random01());
    float a = random01() * 2 * kPi;
    dir = Vector3{spread * std::cos(a), spread * std::sin(a), 1}.normalized();
  }
  Vector3 offset = dir * (shapeRadius * random01());
  if (shape == ParticleShape::Cone) offset.z = 0;
  Particle p;
  p.lifetime = std::max(0.01f, startLifetime);
  p.size = startSize;
  if (simulateInWorldSpace) {
    Quaternion r = transform().rotation();
    p.position = transform().position() + r * offset;
    p.velocity = r * dir * startSpeed;
  } else {
    p.position = offset;
    p.velocity = dir * startSpeed;
  }
  return p;
}

void ParticleSystem::emit(int count) {
  // At maxParticles the rest of the request is dropped, not owed to a later frame.
  for (int i = 0; i < count && particleCount() < maxParticles; ++i) particles_.push_back(spawn());
}

void ParticleSystem::simulate(float dt) {
  if (dt <= 0) return;
  const Vector3 gravity = Vector3{0, -9.81f, 0} * gravityModifier;
  Vector3 axis = simulateInWorldSpace ? transform().up() : Vector3::up();
  Vector3 centre = simulateInWorldSpace ? transform().position() : Vector3::zero();
  float spin = swirl * 2 * kPi * dt;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    // Swirl turns the position but not the velocity. At swirl 0.5 and dt 0.02 this is 0.01 of a
    // turn, 3.6 degrees.
    if (spin != 0) p.position = centre + Quaternion::angleAxis(spin * kRad2Deg, axis) * (p.position - centre);
    p.position += p.velocity * dt;
  }
  // Removing the dead before emitting frees their places under maxParticles.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (emitting_) {
    float cycle = std::max(0.01f, duration);
    // A one-shot cycle emits only for the time it has left: with duration 5, time_ 4.98 and dt
    // 0.05, active is 0.02.
    float active = loop ? dt : std::clamp(cycle - time_, 0.0f, dt);
    emitDebt_ += emissionRate * active;
    // Whole particles are emitted and the fraction carried over: at 10 per second and dt 0.04 the
    // debt runs 0.4, 0.8, 1.2, then one is emitted and 0.2 stays.
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    emit(n);
    time_ += dt;
    if (loop) time_ = std::fmod(time_, cycle);
    else if (time_ >= cycle) emitting_ = false;
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

Color ParticleSystem::colorOf(const Particle& p) const {
  // spawn() keeps lifetime at 0.01 or more, so this never divides by zero.
  float t = mathf::clamp01(p.age / p.lifetime);
  return {mathf::lerp(startColor.r, endColor.r, t), mathf::lerp(startColor.g, endColor.g, t),
          mathf::lerp(startColor.b, endColor.b, t), mathf::lerp(startColor.a, endColor.a, t)};
}

void ParticleSystem::worldBounds(Vector3& centre, float& radius) const {
  // The reach of a particle over its life, whether or not any is alive yet.
  centre = cachedPosition();
  float fall = 0.5f * 9.81f * std::fabs(gravityModifier) * startLifetime * startLifetime;
  // With the default fields this is 0.5 + 5 * 2 + 0 + 0.3 = 10.8.
  radius = shapeRadius + std::fabs(startSpeed) * startLifetime + fall + startSize;
}

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  gameObject().world().service<RenderScene>().addParticles(*this);
  if (playOnAwake) play();
}

void ParticleSystem::OnDisable() {
  Renderer::OnDisable();
  if (auto* scene = gameObject().world().findService<RenderScene>()) scene->removeParticles(*this);
  // Particles do not survive disabling; without playOnAwake the system also stays stopped when
  // enabled again.
  stop(true);
}

void ParticleSystem::appendDraws(DrawList& out, const Camera& cam) const {
  auto& target = additive ? out.additive : out.blended;
  Vector3 right = cam.transform().right(), up = cam.transform().up();
  Matrix4 toWorld = transform().localToWorldMatrix();
  for (const Particle& p : particles()) {
    // Only the position goes through the object's matrix; the quad keeps p.size in world units.
    Vector3 pos = simulateInWorldSpace ? p.position : toWorld.multiplyPoint(p.position);
    float h = p.size * 0.5f;
    appendQuad(target, pos, right * h, up * h, colorOf(p));
  }
}

}  // namespace engine

using namespace engine;

SC_COMPONENT(ParticleSystem) {
  t.field("playOnAwake", &ParticleSystem::playOnAwake);
  t.field("loop", &ParticleSystem::loop);
  t.field("duration", &ParticleSystem::duration);
  t.field("emissionRate", &ParticleSystem::emissionRate);
  t.field("startLifetime", &ParticleSystem::startLifetime);
  t.field("startSpeed", &ParticleSystem::startSpeed);
  t.field("startSize", &ParticleSystem::startSize);
  t.field("startColor", &ParticleSystem::startColor);
  t.field("endColor", &ParticleSystem::endColor);
  t.field("gravityModifier", &ParticleSystem::gravityModifier);
  t.field("shape", &ParticleSystem::shape);
  t.field("shapeAngle", &ParticleSystem::shapeAngle);
  t.field("shapeRadius", &ParticleSystem::shapeRadius);
  t.field("swirl", &ParticleSystem::swirl);
  t.field("maxParticles", &ParticleSystem::maxParticles);
  t.field("simulateInWorldSpace", &ParticleSystem::simulateInWorldSpace);
  t.field("additive", &ParticleSystem::additive);
  t.field("seed", &ParticleSystem::seed);
  t.method("play", &ParticleSystem::play);
  // stop is overloaded, so the cast picks the form without arguments, which lets live particles
  // finish.
  t.method("stop", static_cast<void (ParticleSystem::*)()>(&ParticleSystem::stop));
}
