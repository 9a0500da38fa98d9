#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "game/bot/BotRandom.h"
#include "game/bot/BotSteer.h"
#include "game/bot/BotTraffic.h"

namespace engine {
class GameObject;
}
class Timer;

/// Plays the level in its world as a player would: each frame, after the devices are read, it
/// looks at the hero, the targets, first aid and the hazards, and sets the stick, the punch and
/// kick keys, the boost key and the jump button. It changes nothing else in the world. Make it
/// after the world's input system (so its inputs land after that system starts the frame).
class LevelBot : public engine::WorldSystem {
 public:
  explicit LevelBot(engine::World&) {}

  /// Draws this run's habits (reaction times, punch rhythm, start delay) from `seed`; call before
  /// the first frame. `frameSeconds` is the fixed frame the world runs.
  void start(uint64_t seed, float frameSeconds);
  void beginFrame(engine::World& world) override;
  /// Writes a line a second (time, hero, health, goal) to `trace`; nullptr stops it.
  void setTrace(std::ostream* trace) { trace_ = trace; }

 private:
  struct Goal {
    engine::GameObject* object = nullptr;
    engine::Vector3 at;
    float reach = 0;  // metres from which it is struck; 0 for a pickup walked onto
    bool enemy = false;
  };

  void think(engine::World& world, engine::GameObject& hero);
  void act(engine::GameObject& hero, const Goal& goal);
  void collectHazards(engine::World& world);
  void watchTraffic(const engine::GameObject& hero);
  void yieldToTraffic(engine::Vector3 heroAt);
  /// Leaving a lane first, then waiting, over every car watched; Go when none is a concern.
  bottraffic::Advice trafficAdvice(engine::Vector3 heroAt, engine::Vector3 planned) const;
  /// True when `spot` lies in the way of a moving car other than car `except`.
  bool inSomeLane(engine::Vector3 spot, size_t except) const;
  bool pickTarget(engine::World& world, engine::Vector3 heroAt);
  float secondsLeft(engine::World& world);
  bool finishingOff(engine::Vector3 heroAt) const;
  engine::GameObject* nearestPuncher(engine::World& world, engine::Vector3 heroAt);
  engine::GameObject* nearestKit(engine::World& world, engine::Vector3 heroAt, float& route);
  Goal currentGoal(engine::World& world, engine::GameObject& hero);
  void travel(engine::Vector3 heroAt, const Goal& goal);
  void fight(engine::GameObject& hero, const Goal& goal);
  void swing();
  bool unstick(engine::Vector3 heroAt, bool travelling);
  float routeLength(engine::Vector3 from, engine::Vector3 to);
  void apply(const engine::GameObject& hero);

  void writeTrace(const engine::GameObject& hero, const Goal& goal);

  std::ostream* trace_ = nullptr;
  float traceAt_ = 0;
  BotRandom random_{1};
  float frame_ = 1.0f / 60;
  float clock_ = 0;
  float startDelay_ = 0;
  float reaction_ = 0;
  float busyUntil_ = 0;  // reacting to a new target
  float punchGap_ = 0.15f;
  float kickEvery_ = 0.7f;
  float nextPunch_ = 0, punchUntil_ = 0, nextKick_ = 0;
  bool hazardsKnown_ = false;
  std::vector<BotHazard> hazards_;
  std::vector<BotHazard> parked_;  // parked cars: walked round closely, unlike water and pits
  std::vector<engine::Ref<engine::GameObject>> traffic_;
  std::vector<engine::Vector3> trafficAt_, trafficVelocity_;  // as last seen
  engine::Vector3 heroAt_, heroVelocity_;
  bottraffic::Move yielding_ = bottraffic::Move::Go;
  float stepAsideUntil_ = 0;
  engine::Vector3 stepAsideDir_;
  std::vector<engine::Vector3> route_;
  std::vector<engine::Vector3> scratch_;  // routes measured, not walked
  engine::Ref<engine::GameObject> kit_;
  float kitRoute_ = -1;
  float kitCheckAt_ = 0;
  size_t corner_ = 0;
  float replanAt_ = 0;
  engine::Vector3 routeEnd_;
  engine::Ref<engine::GameObject> target_;
  engine::Ref<Timer> timer_;
  engine::Vector3 lastCheckAt_;
  float checkAt_ = 0;
  engine::Ref<engine::GameObject> struck_;
  float struckHealth_ = 0;
  float lastLanded_ = 0;
  float sidestepUntil_ = 0;
  engine::Vector3 sidestepDir_;
  float unstickUntil_ = 0;
  engine::Vector3 unstickDir_;

  // What the bot holds this frame.
  engine::Vector3 moveDir_;
  float moveStrength_ = 0;
  bool punch_ = false, kick_ = false, boost_ = false, jump_ = false;
  bool heldPunch_ = false, heldKick_ = false, heldBoost_ = false, heldJump_ = false;
};
