#include "game/bot/NoviceBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshPath.h"
#include "game/bot/BotSight.h"
#include "game/bot/BotTraffic.h"
#include "game/player/PlayerHealht.h"

using namespace engine;
using botsteer::flatDirection;
using botsteer::flatDistance;

namespace {
// Farther than this the target is a mark on the map and the way there follows its streets;
// nearer, it is in plain view and walked at straight.
constexpr float kInPlainView = 20;
constexpr float kCornerReached = 1.0f;
constexpr float kReplanEvery = 1.0f;
// A look round for the nearest target, a few times a second rather than every frame.
constexpr float kGlanceEvery = 0.25f;
// Another target this much nearer than the one gone for draws the eye.
constexpr float kNearerBy = 2;
// Close to the target the thumb eases off the stick and the blows start.
constexpr float kEaseWithin = 1.5f;
constexpr float kEasedStick = 0.5f;
// Facing further off than this (a cosine: about 30 degrees) the player sees the blows miss and
// pushes the stick at the enemy to turn.
constexpr float kFacingLooksRight = 0.87f;
constexpr float kTurnStick = 0.35f;
// Only what is just ahead: the edge of water or a pit, a parked car's side.
constexpr float kHazardMargin = 0.4f;
constexpr float kHazardSeenWithin = 2.0f;
constexpr float kParkedMargin = 0.3f;
constexpr float kParkedSeenWithin = 1.2f;
// A car is noticed only once it is near and about to arrive; then the hero jumps out of its way.
constexpr float kCarNoticedWithin = 12;
constexpr float kCarClearance = 0.6f;
constexpr float kCarHorizon = 0.9f;
constexpr float kDodgeFor = 0.4f;
constexpr float kStuckCheckEvery = 1.5f;
constexpr float kStuckBelow = 0.4f;
constexpr float kKickEvery = 2.5f;
}  // namespace

void NoviceBot::start(uint64_t seed, float frameSeconds) {
  // Its own stream, apart from the expert's, so the two profiles of one seed are unrelated.
  random_ = BotRandom(seed ^ 0x6e6f76696365ull);
  frame_ = frameSeconds;
  reading_ = random_.range(2.0f, 5.0f);
  reaction_ = random_.range(0.25f, 0.40f);
  judgedReach_ = random_.range(1.0f, 1.35f);
  aimBias_ = random_.range(-0.09f, 0.09f);
  aimSpread_ = random_.range(0.10f, 0.25f);
  pressFor_ = random_.range(0.10f, 0.20f);
  releaseFor_ = random_.range(0.08f, 0.16f);
  boosts_ = random_.below(3) != 0;
  kicks_ = random_.below(2) != 0;
  patience_ = random_.range(1.0f, 2.0f);
  lead_ = reaction_ * random_.range(0.4f, 0.9f);
  const size_t frames = static_cast<size_t>(std::lround(reaction_ / frame_));
  delay_.assign(std::max<size_t>(1, frames), BotControls{});
  delayHead_ = 0;
}

void NoviceBot::beginFrame(World& world) {
  clock_ += frame_;
  intent_ = BotControls{};
  GameObject* hero = world.findWithTag("Player");
  if (hero && clock_ >= reading_) see(world, *hero);
  // The oldest intention lands now; this frame's waits its reaction time.
  const BotControls now = delay_[delayHead_];
  delay_[delayHead_] = intent_;
  delayHead_ = (delayHead_ + 1) % delay_.size();
  pad_.apply(now);
}

void NoviceBot::see(World& world, GameObject& hero) {
  const Vector3 at = hero.transform().position();
  if (!seenWorld_) {
    seenWorld_ = true;
    botsight::groundHazards(world, hazards_);
    botsight::parkedCars(world, parked_);
    for (GameObject* car : world.findGameObjectsWithTag("Traffic")) {
      traffic_.emplace_back(car);
      trafficAt_.push_back(car->transform().position());
      trafficVelocity_.emplace_back();
    }
    heroAt_ = at;
  }
  for (size_t i = 0; i < traffic_.size(); ++i) {
    const GameObject* car = traffic_[i].get();
    if (!car) continue;
    const Vector3 now = car->transform().position();
    trafficVelocity_[i] = (now - trafficAt_[i]) * (1 / frame_);
    trafficAt_[i] = now;
  }
  const Vector3 heroVelocity = (at - heroAt_) * (1 / frame_);
  heroAt_ = at;

  const GameObject* t = target_.get();
  if (clock_ >= glanceAt_ || !t || !t->activeInHierarchy() || botsight::defeated(*t)) glance(world, at);
  const GameObject* target = target_.get();
  float distance = 0;
  if (target) {
    const Vector3 enemyAt = target->transform().position();
    distance = flatDistance(at, enemyAt);
    // The gap as the player judges it: where it will be once the thumb has answered, with the
    // lag allowed for only in part.
    const float closing = target == gapOf_.get() ? (gap_ - distance) / frame_ : 0;
    gapOf_ = target;
    gap_ = distance;
    const float judged = distance - std::max(0.0f, closing) * lead_;
    const float reach = botsight::reachOf(*target) * judgedReach_;
    if (judged <= reach && clock_ >= closeInUntil_) {
      fight(hero, *target, enemyAt, intent_);
    } else if (clock_ < closeInUntil_) {
      intent_.moveDir = aimed(flatDirection(at, enemyAt));
      intent_.moveStrength = kEasedStick;
      mash(intent_, kicks_);
    } else if (!stuck(at, intent_)) {
      travel(at, enemyAt, distance, judged <= reach + kEaseWithin, intent_);
      if (judged <= reach + kEaseWithin) mash(intent_, false);
    }
    if (clock_ < dodgeUntil_) {
      intent_.moveDir = dodgeDir_;
      intent_.moveStrength = 1;
      intent_.boost = false;
    } else {
      // A car about to arrive, seen as a player sees one: close by and coming on.
      for (size_t i = 0; i < traffic_.size(); ++i) {
        if (!traffic_[i].get() || flatDistance(at, trafficAt_[i]) > kCarNoticedWithin) continue;
        const bottraffic::Advice advice =
            bottraffic::adviseOnCar(at, heroVelocity, trafficAt_[i], trafficVelocity_[i], kCarClearance, kCarHorizon);
        if (advice.move != bottraffic::Move::StepAside) continue;
        dodgeDir_ = advice.away;
        dodgeUntil_ = clock_ + kDodgeFor;
        intent_.jump = true;
        break;
      }
    }
  }
  if (trace_) writeTrace(hero, distance);
}

// The nearest target by eye (the straight line, not the way there); a new one only when it is
// clearly nearer than the one gone for.
void NoviceBot::glance(World& world, Vector3 at) {
  glanceAt_ = clock_ + kGlanceEvery;
  GameObject* current = target_.get();
  if (current && (!current->activeInHierarchy() || botsight::defeated(*current))) current = nullptr;
  GameObject* nearest = nullptr;
  float nearestDistance = 0;
  for (GameObject* go : world.findGameObjectsWithTag("Target")) {
    if (botsight::defeated(*go)) continue;
    const float d = flatDistance(at, go->transform().position());
    if (!nearest || d < nearestDistance) {
      nearest = go;
      nearestDistance = d;
    }
  }
  if (current && nearest != current && flatDistance(at, current->transform().position()) < nearestDistance + kNearerBy)
    return;
  if (nearest != current) {
    target_ = nearest;
    replanAt_ = 0;
  }
}

void NoviceBot::fight(const GameObject& hero, const GameObject& enemy, Vector3 enemyAt, BotControls& c) {
  const Vector3 at = hero.transform().position();
  checkAt_ = 0;  // a fight holds the hero still; the next walk is judged afresh
  const Vector3 toEnemy = flatDirection(at, enemyAt);
  // The health bar not going down: the blows fall short, so the player walks in closer.
  const float health = botsight::healthOf(enemy);
  if (&enemy != struck_.get() || health != struckHealth_) {
    struck_ = &enemy;
    struckHealth_ = health;
    landedAt_ = clock_;
  } else if (clock_ - landedAt_ > patience_) {
    closeInUntil_ = clock_ + random_.range(0.2f, 0.4f);
    landedAt_ = clock_;
  }
  Vector3 facing = hero.transform().forward();
  facing.y = 0;
  if (Vector3::dot(facing.normalized(), toEnemy) < kFacingLooksRight) {
    c.moveDir = aimed(toEnemy);
    c.moveStrength = kTurnStick;
  }
  mash(c, kicks_);
}

void NoviceBot::travel(Vector3 at, Vector3 enemyAt, float distance, bool nearly, BotControls& c) {
  Vector3 aim = enemyAt;
  if (distance > kInPlainView) {
    if (clock_ >= replanAt_) {
      if (!NavMeshPath::calculate(at, enemyAt, route_, 3)) route_.clear();
      corner_ = 0;
      replanAt_ = clock_ + kReplanEvery;
    }
    if (!route_.empty()) {
      corner_ = botsteer::nextCorner(route_, corner_, at, kCornerReached);
      aim = route_[corner_];
    }
  }
  c.moveDir = aimed(flatDirection(at, aim));
  c.moveStrength = nearly ? kEasedStick : 1.0f;
  c.boost = boosts_ && distance > kInPlainView;
  mindTheWay(at, c);
}

// Blows in presses: each press a fresh blow, and a kick now and then for a player who uses both.
void NoviceBot::mash(BotControls& c, bool kicks) {
  if (clock_ >= nextPress_) {
    pressUntil_ = clock_ + pressFor_ * random_.range(0.7f, 1.3f);
    nextPress_ = pressUntil_ + releaseFor_ * random_.range(0.7f, 1.3f);
  }
  c.punch = clock_ < pressUntil_;
  if (kicks && clock_ >= nextKick_) {
    c.kick = true;
    nextKick_ = clock_ + kKickEvery * random_.range(0.7f, 1.4f);
  }
}

// The thumb's direction: off by the seed's bias and a wobble that drifts every fraction of a second.
Vector3 NoviceBot::aimed(Vector3 dir) {
  if (clock_ >= aimWobbleUntil_) {
    aimWobble_ = random_.range(-aimSpread_, aimSpread_);
    aimWobbleUntil_ = clock_ + random_.range(0.4f, 0.9f);
  }
  const float a = aimBias_ + aimWobble_, s = std::sin(a), co = std::cos(a);
  return {dir.x * co - dir.z * s, 0, dir.x * s + dir.z * co};
}

void NoviceBot::mindTheWay(Vector3 at, BotControls& c) {
  c.moveDir = botsteer::avoidHazards(at, c.moveDir, hazards_, kHazardMargin, kHazardSeenWithin);
  c.moveDir = botsteer::avoidHazards(at, c.moveDir, parked_, kParkedMargin, kParkedSeenWithin);
}

// Held up by a wall, a bench or a car: a step to one side with a jump.
bool NoviceBot::stuck(Vector3 at, BotControls& c) {
  if (clock_ < unstickUntil_) {
    c.moveDir = unstickDir_;
    c.moveStrength = 1;
    c.jump = true;
    return true;
  }
  if (clock_ < checkAt_) return false;
  const bool held = checkAt_ > 0 && flatDistance(at, lastCheckAt_) < kStuckBelow;
  checkAt_ = clock_ + kStuckCheckEvery;
  lastCheckAt_ = at;
  if (!held) return false;
  const GameObject* target = target_.get();
  Vector3 ahead = target ? flatDirection(at, target->transform().position()) : Vector3::forward();
  if (ahead.sqrMagnitude() == 0) ahead = Vector3::forward();
  const Vector3 side = random_.below(2) ? Vector3{-ahead.z, 0, ahead.x} : Vector3{ahead.z, 0, -ahead.x};
  unstickDir_ = (side - ahead * 0.5f).normalized();
  unstickUntil_ = clock_ + random_.range(0.5f, 0.9f);
  return false;
}

void NoviceBot::writeTrace(const GameObject& hero, float distance) {
  if (clock_ < traceAt_) return;
  traceAt_ = clock_ + traceEvery_;
  const Vector3 p = hero.transform().position();
  const auto* health = hero.getComponent<PlayerHealht>();
  const GameObject* target = target_.get();
  char line[200];
  std::snprintf(line, sizeof line,
                "%6.2f s  hero %7.1f %5.1f %7.1f  health %4.1f  target %s %5.2f m (its health %.0f%%) stick %.2f%s%s",
                clock_, p.x, p.y, p.z, health ? health->playerHealth : 0.0f, target ? target->name().c_str() : "none",
                distance, target ? 100 * botsight::healthOf(*target) : 0.0f, intent_.moveStrength,
                intent_.punch ? " punch" : "", clock_ < dodgeUntil_ ? " jumps out of a car's way" : "");
  *trace_ << line << "\n";
}
