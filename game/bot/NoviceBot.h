#pragma once

#include <cstdint>
#include <iosfwd>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "game/bot/BotPad.h"
#include "game/bot/BotRandom.h"
#include "game/bot/BotSteer.h"

namespace engine {
class GameObject;
}

/// Plays the level as a new player does, through the same controls as LevelBot: it reads the
/// objective for a few seconds, then heads for the nearest target it sees (along the streets the
/// map shows while it is far, straight at it once near), throws blows when the target looks close
/// enough and pushes the stick roughly at it. What it does lands on the controls a reaction time
/// after it saw the reason, its aim wanders, and it minds only what is in front of it: the edge of
/// water or a pit it walks up to, a car already coming at it. It fetches no first aid. Its seed sets
/// every habit, so a seed plays the same game every time.
class NoviceBot : public engine::WorldSystem {
 public:
  explicit NoviceBot(engine::World&) {}

  /// Draws this run's habits from `seed`; call before the first frame. `frameSeconds` is the
  /// fixed frame the world runs.
  void start(uint64_t seed, float frameSeconds);
  void beginFrame(engine::World& world) override;
  /// Writes a line a second (time, hero, health, target) to `trace`; nullptr stops it.
  void setTrace(std::ostream* trace) { trace_ = trace; }

  /// Seconds spent reading the objective before the first touch of the controls.
  float readingSeconds() const { return reading_; }
  /// Seconds from seeing something to the controls answering it.
  float reactionSeconds() const { return reaction_; }

 private:
  void see(engine::World& world, engine::GameObject& hero);
  void glance(engine::World& world, engine::Vector3 heroAt);
  void fight(const engine::GameObject& hero, const engine::GameObject& enemy, engine::Vector3 enemyAt, BotControls& c);
  void travel(engine::Vector3 heroAt, engine::Vector3 enemyAt, float distance, bool nearly, BotControls& c);
  void mash(BotControls& c, bool kicks);
  engine::Vector3 aimed(engine::Vector3 dir);
  void mindTheWay(engine::Vector3 heroAt, BotControls& c);
  bool stuck(engine::Vector3 heroAt, BotControls& c);
  void writeTrace(const engine::GameObject& hero, float distance);

  std::ostream* trace_ = nullptr;
  float traceAt_ = 0;
  float traceEvery_ = 1;
  BotRandom random_{1};
  float frame_ = 1.0f / 60;
  float clock_ = 0;

  // Habits drawn from the seed.
  float reading_ = 3;
  float reaction_ = 0.3f;
  float judgedReach_ = 1.1f;               // share of the true reach at which a target looks close enough
  float aimBias_ = 0, aimSpread_ = 0.15f;  // radians
  float pressFor_ = 0.15f, releaseFor_ = 0.1f;
  bool boosts_ = true, kicks_ = false;
  float patience_ = 1.5f;  // seconds of blows that do nothing before stepping in closer
  float lead_ = 0.2f;      // seconds of its own lag it allows for when closing on a target

  // What was seen, and what it leads to.
  bool seenWorld_ = false;
  std::vector<BotHazard> hazards_, parked_;
  std::vector<engine::Ref<engine::GameObject>> traffic_;
  std::vector<engine::Vector3> trafficAt_, trafficVelocity_;
  engine::Vector3 heroAt_;
  engine::Ref<engine::GameObject> target_;
  engine::Ref<const engine::GameObject> gapOf_;
  float gap_ = 0;
  float glanceAt_ = 0;
  float aimWobble_ = 0, aimWobbleUntil_ = 0;
  std::vector<engine::Vector3> route_;
  size_t corner_ = 0;
  float replanAt_ = 0;
  float nextPress_ = 0, pressUntil_ = 0, nextKick_ = 0;
  engine::Ref<const engine::GameObject> struck_;
  float struckHealth_ = 0, landedAt_ = 0, closeInUntil_ = 0;
  float dodgeUntil_ = 0;
  engine::Vector3 dodgeDir_;
  float checkAt_ = 0;
  engine::Vector3 lastCheckAt_;
  float unstickUntil_ = 0;
  engine::Vector3 unstickDir_;

  // Intentions on their way to the thumbs: the one written this frame lands on the controls
  // a reaction time later.
  std::vector<BotControls> delay_;
  size_t delayHead_ = 0;
  BotControls intent_;
  BotPad pad_;
};
