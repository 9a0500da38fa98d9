// A frame of 100 animators playing the shipped controllers with the parameter traffic the game
// gives them (damped floats every frame, bools, now and then a trigger).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "engine/anim/AnimationWorld.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60;

struct Crowd {
  World world;
  std::vector<Animator*> heroes, stickmen, melee;

  Crowd() {
    Debug::setEcho(false, true);
    AnimatorControllerLibrary::instance().setDirectory(std::filesystem::path(__FILE__).parent_path().parent_path() /
                                                       "assets" / "animators");
    for (int i = 0; i < 100; ++i) {
      GameObject& go = world.createObject("Animated");
      // A 10 by 10 grid with 2 units between neighbours: animator 37 stands at x 14, z 6.
      go.transform().setPosition({static_cast<float>(i % 10) * 2, 0, static_cast<float>(i / 10) * 2});
      Animator& a = go.addComponent<Animator>();
      // Indices 0 to 39 are heroes, 40 to 69 stickmen and 70 to 99 melee. The next line repeats
      // these limits, so change both together, or drive() sends a group parameters meant for
      // another controller.
      auto& group = i < 40 ? heroes : (i < 70 ? stickmen : melee);
      a.controller = i < 40 ? "hero" : (i < 70 ? "stickman" : "melee");
      a.applyRootMotion = i < 40;
      group.push_back(&a);
    }
  }

  void drive(int frame) {
    for (size_t i = 0; i < heroes.size(); ++i) {
      float phase = static_cast<float>(frame + static_cast<int>(i) * 7) * kDt;
      heroes[i]->setFloat("Forward", 0.5f + 0.5f * std::sin(phase), 0.1f, kDt);
      heroes[i]->setFloat("Turn", 0.3f * std::cos(phase), 0.1f, kDt);
      // The integer division holds each value for 90 frames, and adding i staggers the heroes: at
      // any time 8 of the 40 have OnGround false, and every 90 frames another eight take over.
      heroes[i]->setBool("OnGround", (frame / 90 + i) % 5 != 0);
      heroes[i]->setBool("punch", (frame / 30 + i) % 7 == 0);
    }
    for (size_t i = 0; i < stickmen.size(); ++i) {
      stickmen[i]->setBool("Walk", (frame / 120 + i) % 2 == 0);
      stickmen[i]->setBool("Run", (frame / 200 + i) % 3 == 0);
      // Each stickman fires once in 120 frames, neighbours 11 frames apart: number 10 at frame 10,
      // then again at 130.
      if ((frame + static_cast<int>(i) * 11) % 120 == 0) stickmen[i]->setTrigger("Attack");
    }
    for (size_t i = 0; i < melee.size(); ++i) {
      melee[i]->setFloat("Speed", 3 + 3 * std::sin(static_cast<float>(frame + static_cast<int>(i)) * 0.01f));
      melee[i]->setBool("punch", (frame / 60 + i) % 4 == 0);
    }
  }
};

// One whole frame of the world: parameters, the animation pass and nothing else running.
void Animators100Frame(benchmark::State& state) {
  Crowd c;
  int frame = 0;
  // 120 frames, two seconds of game time, pass untimed so that start-up work stays out of the
  // figures; the comma puts both calls in the loop body.
  for (int i = 0; i < 120; ++i) c.drive(frame++), c.world.runFrame(kDt);
  for (auto _ : state) {
    c.drive(frame++);
    c.world.runFrame(kDt);
  }
}
BENCHMARK(Animators100Frame)->Unit(benchmark::kMicrosecond)->Repetitions(7)->UseRealTime();

// The animation pass alone: state machines, blends, pose solving, root motion.
void Animators100Update(benchmark::State& state) {
  Crowd c;
  int frame = 0;
  for (int i = 0; i < 120; ++i) c.drive(frame++), c.world.runFrame(kDt);
  AnimationWorld& anim = c.world.service<AnimationWorld>();
  // Parameters are not driven here, so every timed pass starts from the values the warm-up last
  // set.
  for (auto _ : state) anim.afterUpdate(c.world);
}
BENCHMARK(Animators100Update)->Unit(benchmark::kMicrosecond)->Repetitions(7)->UseRealTime();

}  // namespace
