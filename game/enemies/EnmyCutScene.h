#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
class NavMeshAgent;
class ParticleSystem;
class RigidBody;
}  // namespace engine

/// The scripted scene before a level: the enemy idles, runs to a target, destroys it with a
/// tornado, runs on to a second target, and the game moves on to "Loading 2". The timing is a
/// chain of delayed calls; from the second level on a skip button leaves at once.
class EnmyCutScene : public engine::Behaviour {
 public:
  /// Where the character runs to; replaced by the second target during the scene.
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::GameObject> player1;
  bool run = false;
  engine::Ref<engine::ParticleSystem> particle;
  engine::Ref<engine::RigidBody> particle_rigidbody;
  engine::Ref<engine::GameObject> enemycam;
  engine::Ref<engine::GameObject> DiableData;
  engine::Ref<engine::GameObject> hide;
  engine::Ref<engine::GameObject> target2;
  engine::Ref<engine::AudioSource> tornadoSOund;
  engine::Ref<engine::GameObject> SkipButton;

  void Start() override;
  void Update() override;
  /// A collider whose object is named "Target" stops the run, is destroyed and starts the tornado.
  void OnTriggerEnter(engine::Collider& other) override;

  void RunEnemy();
  void play();
  void Disable();
  void Runagain();
  /// Loads the scene named "Loading 2".
  void runScene();
  /// The skip button: leaves the scene at once.
  void skip();

  const engine::Ref<engine::NavMeshAgent>& navAgent() const { return agent; }

 private:
  void playState(const char* state);

  engine::Ref<engine::NavMeshAgent> agent;
};
