// One hero physics step as the game runs it: Move with the ground probe, the extra turn, the
// two upward sphere casts and the animator parameters, then the root-motion hand-over. The hero
// runs on a floor among a few boxes, so the casts have company to reject.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/player/ThirdPersonCharacter.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;

struct Street {
  World world;
  ThirdPersonCharacter* hero = nullptr;

  Street() {
    Debug::setEcho(false, true);
    AnimatorControllerLibrary::instance().setDirectory(std::filesystem::path(__FILE__).parent_path().parent_path() /
                                                       "assets" / "animators");
    auto& floor = world.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().setSize({200, 1, 200});
    for (int i = 0; i < 20; ++i) {
      auto& crate = world.createObject("Crate");
      crate.transform().setPosition({static_cast<float>(i % 5) * 6 - 12, 0.5f, static_cast<float>(i / 5) * 6 + 3});
      crate.addComponent<BoxCollider>();
    }
    auto& h = world.createObject("Player");
    h.addComponent<RigidBody>().setMass(70);
    auto& capsule = h.addComponent<CapsuleCollider>();
    capsule.setRadius(0.4f);
    capsule.setHeight(1.8f);
    capsule.setCenter({0, 0.9f, 0});
    h.addComponent<Animator>().controller = "hero";
    hero = &h.addComponent<ThirdPersonCharacter>();
    hero->m_GroundCheckDistance = 0.2f;
    for (int i = 0; i < 60; ++i) world.runFrame(kDt);
  }
};

void BM_HeroPhysicsStep(benchmark::State& state) {
  Street street;
  ThirdPersonCharacter& hero = *street.hero;
  int step = 0;
  for (auto _ : state) {
    const float a = static_cast<float>(step++) * 0.01f;
    hero.Move({std::sin(a), 0, std::cos(a)}, false, false);
    hero.OnAnimatorMove();
  }
  benchmark::DoNotOptimize(hero.m_ForwardAmount);
}
BENCHMARK(BM_HeroPhysicsStep);

}  // namespace
