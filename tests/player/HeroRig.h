#pragma once

#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/player/ThirdPersonCharacter.h"
#include "game/player/ThirdPersonUserControl.h"
#include "tests/level/LevelTestSupport.h"

namespace herotest {

using leveltest::kFrame;

/// A hero on a flat floor, built as the prefab builds it: capsule, rigid body, the hero's
/// animator, the character and its control, the hit volumes, the rope, the rope button and
/// label, the boost effect and the tornado arrangement. No main camera unless asked for.
struct HeroRig {
  explicit HeroRig(engine::World& world);

  /// Runs frames of 1/60 s for the given seconds.
  void run(double seconds) { leveltest::runSeconds(world, seconds); }
  void frame(float dt = kFrame) { world.runFrame(dt); }
  /// Holds an axis or button of the scripted source (the same names the touch layer writes).
  /// Scripted input, applied at the start of the next frame as a script line would be.
  void axis(const char* name, float value);
  void button(const char* name, bool held);
  void key(engine::KeyCode key, bool held);
  engine::Vector3 position() const { return hero->transform().position(); }
  engine::Vector3 velocity() const { return body->velocity(); }
  /// Settles the hero on the floor, grounded, in "Grounded".
  void settle() { run(0.5); }

  engine::World& world;
  engine::InputSystem& input;
  engine::GameObject* hero = nullptr;
  engine::RigidBody* body = nullptr;
  ThirdPersonCharacter* character = nullptr;
  ThirdPersonUserControl* control = nullptr;
  engine::GameObject* sword = nullptr;
  engine::GameObject* legSword = nullptr;
  engine::GameObject* rope = nullptr;
  engine::GameObject* flash = nullptr;
  engine::GameObject* panel = nullptr;
  engine::GameObject* notEnoughCash = nullptr;
  engine::GameObject* tornadoBody = nullptr;
  engine::GameObject* tornadoEffect = nullptr;
  engine::GameObject* target = nullptr;
  engine::Button* ropeButton = nullptr;
  engine::Text* ropeLabel = nullptr;

 private:
  void send(engine::ScriptedInput e);
  std::vector<engine::ScriptedInput> pending_;
};

/// A static box of the given size whose centre is at `centre`, on a layer.
engine::GameObject& box(engine::World& world, const char* name, engine::Vector3 centre, engine::Vector3 size,
                        int layer = 0);

}  // namespace herotest
