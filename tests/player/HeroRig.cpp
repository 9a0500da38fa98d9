/*
 * Builds a playable hero by hand in a test world and feeds it scripted input. The constructor lays
 * a floor, makes the hero with its children and the UI and tornado objects, then wires them into
 * the character before adding the control. Input calls all pass through send, which hands the
 * input system a growing list, so a frame must run before their effect can be seen.
 */
#include "tests/player/HeroRig.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace herotest {

GameObject& box(World& world, const char* name, Vector3 centre, Vector3 size, int layer) {
  auto& go = world.createObject(name);
  go.transform().setPosition(centre);
  go.setLayer(layer);
  go.addComponent<BoxCollider>().setSize(size);
  return go;
}

// Entries still waiting are handed over again along with the new one, so an axis call and a button
// call before the same frame give a script of two. Once the script has finished the list starts
// afresh, or old presses would play again.
void HeroRig::send(ScriptedInput e) {
  if (input.scriptFinished()) pending_.clear();
  pending_.push_back(std::move(e));
  input.setScript(pending_);
}

void HeroRig::axis(const char* name, float value) {
  send({0, ScriptedInput::Action::Axis, name, KeyCode::None, value});
}

void HeroRig::button(const char* name, bool held) {
  send({0, held ? ScriptedInput::Action::Press : ScriptedInput::Action::Release, name});
}

void HeroRig::key(KeyCode k, bool held) {
  send({0, held ? ScriptedInput::Action::KeyDown : ScriptedInput::Action::KeyUp, "", k});
}

// The input system starts each frame of input, as the game's does.
HeroRig::HeroRig(World& w) : world(w), input(w.service<InputSystem>()) {
  AnimatorControllerLibrary::instance().setDirectory(testsupport::sourceDir() / "assets" / "animators");
  // Centred at -0.5 and 1 high, so the walking surface is at y = 0.
  box(world, "Floor", {0, -0.5f, 0}, {200, 1, 200});
  auto& h = world.createObject("Player");
  h.setTag("Player");
  hero = &h;
  body = &h.addComponent<RigidBody>();
  body->setMass(70);
  auto& capsule = h.addComponent<CapsuleCollider>();
  capsule.setRadius(0.4f);
  capsule.setHeight(1.8f);
  // Half of the 1.8 height, which puts the capsule's bottom at the hero's origin.
  capsule.setCenter({0, 0.9f, 0});
  h.addComponent<Animator>().controller = "hero";

  // The offset is set after parenting, so it is measured from the hero.
  auto child = [&](const char* name, bool active, Vector3 at = {}) {
    auto& go = world.createObject(name);
    go.transform().setParent(&h.transform(), false);
    go.transform().setLocalPosition(at);
    go.setActive(active);
    return &go;
  };
  sword = child("sword", false, {0.3f, 1.3f, 0.4f});
  legSword = child("sword", false, {0.2f, 0.4f, 0.5f});
  rope = child("Rope", false);
  flash = child("FlashPartical", false);
  target = child("target", true, {0, 0, 4});
  panel = &world.createObject("RopePanel");
  panel->setActive(false);
  notEnoughCash = &world.createObject("NotEnoughCash");
  notEnoughCash->setActive(false);
  ropeButton = &world.createObject("RopeButton").addComponent<Button>();
  ropeLabel = &world.createObject("RopeCount").addComponent<Text>();
  tornadoBody = &world.createObject("Tornado");
  auto& tornadoRb = tornadoBody->addComponent<RigidBody>();
  tornadoRb.setUseGravity(false);
  tornadoBody->setActive(false);
  tornadoEffect = &world.createObject("TornadoEffect");
  auto& effect = tornadoEffect->addComponent<ParticleSystem>();

  // The objects handed over below already exist, and the fields are filled before a test can run
  // its first frame.
  auto& c = h.addComponent<ThirdPersonCharacter>();
  character = &c;
  c.m_GroundCheckDistance = 0.2f;  // as the prefab sets it
  c.sword = sword;
  c.legSword = legSword;
  c.rope = rope;
  c.m_Speed = 8;
  c.FlyBhuuto = ropeButton;
  c.RopeCount = ropeLabel;
  c.Panel = panel;
  c.NotEnoughCash = notEnoughCash;
  c.Tornado = &effect;
  c.Tornado_Object = tornadoBody;
  c.target = target;
  c.Tornado_rigidbody = &tornadoRb;
  c.FlashPartical = flash;
  control = &h.addComponent<ThirdPersonUserControl>();
}

}  // namespace herotest
