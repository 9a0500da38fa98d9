/*
 * Plays a scripted chase as a chain of delayed calls with one trigger contact in the middle. The
 * run flag is the switch: while it is set, Update() steers the agent to the target, and contact
 * with the target clears it and calls play(). From there Disable(), Runagain() and runScene()
 * follow 4 s apart, so the next scene loads about 12 s after the first contact.
 */
#include "game/enemies/EnmyCutScene.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeBuilder.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scenes.h"
#include "game/session/SceneList.h"
#include "game/session/Session.h"

using namespace engine;

namespace {
constexpr const char* kTargetName = "Target";

void setActive(const Ref<GameObject>& object, bool active) {
  if (auto* go = object.get()) go->setActive(active);
}
}  // namespace

// The animator is looked up on player1, while the agent that moves is on this object.
void EnmyCutScene::playState(const char* state) {
  GameObject* body = player1.get();
  if (auto* animator = body ? body->getComponent<Animator>() : nullptr) animator->play(state);
}

void EnmyCutScene::Start() {
  agent = getComponent<NavMeshAgent>();
  run = false;
  playState("Idle");
  Invoke("RunEnemy", 7.5f);
  if (auto* p = particle.get()) p->stop();
}

void EnmyCutScene::Update() {
  // Comes before the run test so that the button also shows while the enemy idles.
  if (session().LevelNum >= 1) setActive(SkipButton, true);
  if (!run) return;
  playState("Run");
  GameObject* goal = target.get();
  if (auto* a = agent.get(); a && goal) a->setDestination(goal->transform().position());
}

void EnmyCutScene::RunEnemy() {
  run = true;
  setActive(enemycam, true);
}

void EnmyCutScene::OnTriggerEnter(Collider& other) {
  if (other.gameObject().name() != kTargetName) return;
  // Cleared before play(), or the next Update() would put "Run" over the "Tornado" state.
  run = false;
  destroy(GameObject::find(kTargetName));
  play();
}

void EnmyCutScene::play() {
  playState("Tornado");
  if (auto* p = particle.get()) p->play();
  if (auto* s = tornadoSOund.get()) s->play();
  // Two units a second along the way this object faces at contact, set once and not steered
  // afterwards.
  if (auto* body = particle_rigidbody.get()) body->setVelocity(transform().forward() * 2.0f);
  Invoke("Disable", 4);
}

void EnmyCutScene::Disable() {
  // Despite its name, DiableData is switched on here; hide is what goes off.
  setActive(DiableData, true);
  setActive(hide, false);
  Invoke("Runagain", 4);
}

void EnmyCutScene::Runagain() {
  setActive(target2, true);
  // Found by name, not taken from target2, so the second target must also be called "Target" and
  // is activated first.
  target = GameObject::find(kTargetName);
  run = true;
  Invoke("runScene", 4);
}

void EnmyCutScene::runScene() { loadScene(scenes::kLoading2); }

void EnmyCutScene::skip() { runScene(); }

SC_COMPONENT(EnmyCutScene) {
  t.field("target", &EnmyCutScene::target);
  t.field("player1", &EnmyCutScene::player1);
  t.field("run", &EnmyCutScene::run);
  t.field("particle", &EnmyCutScene::particle);
  t.field("particle_rigidbody", &EnmyCutScene::particle_rigidbody);
  t.field("enemycam", &EnmyCutScene::enemycam);
  t.field("DiableData", &EnmyCutScene::DiableData);
  t.field("hide", &EnmyCutScene::hide);
  t.field("target2", &EnmyCutScene::target2);
  t.field("tornadoSOund", &EnmyCutScene::tornadoSOund);
  t.field("SkipButton", &EnmyCutScene::SkipButton);
  // The Invoke() calls above use these names as strings, so a renamed method needs both places
  // changed.
  t.method("RunEnemy", &EnmyCutScene::RunEnemy);
  t.method("play", &EnmyCutScene::play);
  t.method("Disable", &EnmyCutScene::Disable);
  t.method("Runagain", &EnmyCutScene::Runagain);
  t.method("runScene", &EnmyCutScene::runScene);
  t.method("skip", &EnmyCutScene::skip);
}
