#include "game/bot/LevelBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/bot/BotTactics.h"
#include "game/enemies/DetectCollision.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/StickmanDie.h"
#include "game/level/Timer.h"
#include "game/player/PlayerHealht.h"

using namespace engine;
using botsteer::flatDirection;
using botsteer::flatDistance;

namespace {
// Where the hero's hit volumes meet each kind: the stickman's thin body must be close, the melee
// enemy's wider one a little farther; nearer than that the hero bumps into them, which hurts.
constexpr float kStickmanReach = 1.1f;
constexpr float kMeleeReach = 1.35f;
constexpr float kFightSlack = 0.2f;
// Facing the enemy this squarely (a cosine) puts the hit volumes on it.
constexpr float kFacedWithin = 0.985f;
// Seconds of blows without the enemy's health going down before the hero shifts.
constexpr float kNoBlowFor = 1.5f;
constexpr float kHazardMargin = 2.0f;
constexpr float kParkedMargin = 0.6f;
constexpr float kParkedLookAhead = 3.0f;
// Cars further than this are no concern yet; nearer, the bot keeps this far from their bodies
// over the next seconds of walking.
constexpr float kTrafficWatched = 30;
constexpr float kTrafficClearance = 1.2f;
constexpr float kTrafficHorizon = 1.6f;
// Walking no slower than this is what the bot plans with when it stands at the kerb.
constexpr float kPlannedWalk = 5;
constexpr float kStepAsideFor = 0.35f;
constexpr float kStepAsideBy = 2.5f;  // metres a step aside takes the hero
constexpr float kLookAhead = 4.5f;
constexpr float kCornerReached = 0.6f;
constexpr float kBoostBeyond = 14;
constexpr float kSlowWithin = 1.2f;
constexpr float kReplanEvery = 0.4f;
constexpr float kStuckCheckEvery = 1.5f;
constexpr float kStuckBelow = 0.4f;
constexpr float kKitCheckEvery = 0.5f;
// A melee enemy with this few points left falls within a second of blows.
constexpr float kNearlyBeaten = 4;
// A melee enemy this near is punching the hero or about to.
constexpr float kPunchersWithin = 2.6f;
// The hero's health when full, as its health bar counts it.
constexpr float kFullHealth = 10;

// Dying enemies keep their tag for a moment; a player sees them fall and turns away.
bool defeated(const GameObject& enemy) {
  if (auto* s = enemy.getComponent<StickmanDie>()) return s->health <= 0;
  if (auto* m = enemy.getComponent<DetectCollision>()) return m->healthPoints <= 0.5f;
  return false;
}

// What the enemy's health bar shows a player.
float healthOf(const GameObject& enemy) {
  if (auto* s = enemy.getComponent<StickmanDie>()) return s->health;
  if (auto* m = enemy.getComponent<DetectCollision>()) return m->healthPoints;
  return 0;
}

float reachOf(const GameObject& enemy) { return enemy.getComponent<EnemyController>() ? kMeleeReach : kStickmanReach; }
}  // namespace

void LevelBot::start(uint64_t seed, float frameSeconds) {
  random_ = BotRandom(seed);
  frame_ = frameSeconds;
  startDelay_ = random_.range(0.4f, 1.6f);  // reading the objective
  reaction_ = random_.range(0.15f, 0.45f);
  punchGap_ = random_.range(0.12f, 0.24f);
  kickEvery_ = random_.range(0.6f, 0.9f);
}

void LevelBot::beginFrame(World& world) {
  clock_ += frame_;
  moveStrength_ = 0;
  punch_ = kick_ = boost_ = jump_ = false;
  GameObject* hero = world.findWithTag("Player");
  if (hero && clock_ >= startDelay_) think(world, *hero);
  if (hero) apply(*hero);
}

void LevelBot::collectHazards(World& world) {
  hazardsKnown_ = true;
  for (const char* tag : {"water", "DeathArea"}) {
    for (GameObject* go : world.findGameObjectsWithTag(tag)) {
      auto* box = go->getComponent<BoxCollider>();
      if (!box) continue;
      const Vector3 scale = go->transform().lossyScale();
      const Vector3 c = box->center();
      const Vector3 centre = go->transform().position() +
                             go->transform().rotation() * Vector3{c.x * scale.x, c.y * scale.y, c.z * scale.z};
      // A turned box is kept out of by the square round its footprint's diagonal.
      const Vector3 half{std::fabs(box->size().x * scale.x) / 2, 0, std::fabs(box->size().z * scale.z) / 2};
      const bool turned = std::fabs(go->transform().rotation().y) > 1e-3f;
      const float hx = turned ? half.magnitude() : half.x, hz = turned ? half.magnitude() : half.z;
      hazards_.push_back({centre.x - hx, centre.x + hx, centre.z - hz, centre.z + hz});
    }
  }
  // A parked car is no part of the navigation mesh: its body stands in the way of a route.
  for (GameObject* car : world.findGameObjectsWithTag("CarCollider")) {
    const Transform* solidPart = car->transform().find("Solid");
    const GameObject* solid = solidPart ? &solidPart->gameObject() : car;
    const auto* box = solid->getComponent<BoxCollider>();
    if (!box) continue;
    const Vector3 at = solid->transform().position();
    const Vector3 f = solid->transform().forward(), r = solid->transform().right();
    const float w = box->size().x / 2, d = box->size().z / 2;
    const float hx = std::fabs(r.x) * w + std::fabs(f.x) * d, hz = std::fabs(r.z) * w + std::fabs(f.z) * d;
    parked_.push_back({at.x - hx, at.x + hx, at.z - hz, at.z + hz});
  }
  for (GameObject* car : world.findGameObjectsWithTag("Traffic")) {
    traffic_.emplace_back(car);
    trafficAt_.push_back(car->transform().position());
    trafficVelocity_.emplace_back();
  }
}

// Where each car is and how it moves, as a player watching the street sees it.
void LevelBot::watchTraffic(const GameObject& hero) {
  const Vector3 at = hero.transform().position();
  heroVelocity_ = (at - heroAt_) * (1 / frame_);
  heroVelocity_.y = 0;
  heroAt_ = at;
  for (size_t i = 0; i < traffic_.size(); ++i) {
    const GameObject* car = traffic_[i].get();
    if (!car) continue;
    const Vector3 now = car->transform().position();
    trafficVelocity_[i] = (now - trafficAt_[i]) * (1 / frame_);
    trafficAt_[i] = now;
  }
}

// A car coming: wait at the kerb rather than cross in front of it, and out of its lane when
// standing in it.
bottraffic::Advice LevelBot::trafficAdvice(Vector3 at, Vector3 planned) const {
  bottraffic::Advice worst;
  for (size_t i = 0; i < traffic_.size(); ++i) {
    if (!traffic_[i].get() || flatDistance(at, trafficAt_[i]) > kTrafficWatched) continue;
    const bottraffic::Advice advice =
        bottraffic::adviseOnCar(at, planned, trafficAt_[i], trafficVelocity_[i], kTrafficClearance, kTrafficHorizon);
    if (advice.move == bottraffic::Move::StepAside) {
      // Between two lanes the nearer side may be the other car's way: then the far side.
      bottraffic::Advice out = advice;
      if (inSomeLane(at + advice.away * kStepAsideBy, i)) out.away = advice.away * -1.0f;
      return out;
    }
    if (advice.move == bottraffic::Move::Wait) worst = advice;
  }
  return worst;
}

bool LevelBot::inSomeLane(Vector3 spot, size_t except) const {
  for (size_t i = 0; i < traffic_.size(); ++i) {
    if (i == except || !traffic_[i].get() || flatDistance(spot, trafficAt_[i]) > kTrafficWatched) continue;
    if (bottraffic::adviseOnCar(spot, {}, trafficAt_[i], trafficVelocity_[i], kTrafficClearance, kTrafficHorizon)
            .move == bottraffic::Move::StepAside)
      return true;
  }
  return false;
}

void LevelBot::yieldToTraffic(Vector3 at) {
  yielding_ = bottraffic::Move::Go;
  if (clock_ < stepAsideUntil_) {
    moveDir_ = stepAsideDir_;
    moveStrength_ = 1;
    boost_ = false;
    yielding_ = bottraffic::Move::StepAside;
    return;
  }
  const float speed = std::clamp(heroVelocity_.magnitude(), kPlannedWalk, 2 * kPlannedWalk);
  const Vector3 planned = moveDir_.normalized() * (speed * std::min(1.0f, moveStrength_ + 0.2f));
  const bottraffic::Advice advice = trafficAdvice(at, planned);
  yielding_ = advice.move;
  if (advice.move == bottraffic::Move::StepAside) {
    stepAsideDir_ = advice.away;
    stepAsideUntil_ = clock_ + kStepAsideFor;
    moveDir_ = advice.away;
    moveStrength_ = 1;
    boost_ = false;
  } else if (advice.move == bottraffic::Move::Wait) {
    moveStrength_ = 0;
    boost_ = false;
    checkAt_ = 0;  // standing at the kerb is not being stuck
  }
}

float LevelBot::routeLength(Vector3 from, Vector3 to) {
  std::vector<Vector3>& corners = scratch_;
  if (!NavMeshPath::calculate(from, to, corners, 3) || corners.empty()) return -1;
  float length = 0;
  for (size_t i = 1; i < corners.size(); ++i) length += flatDistance(corners[i - 1], corners[i]);
  // A route that stops short still gets there in the end: the rest is the straight line.
  return length + flatDistance(corners.back(), to);
}

bool LevelBot::pickTarget(World& world, Vector3 heroAt) {
  std::vector<GameObject*> candidates;
  std::vector<float> lengths;
  for (GameObject* go : world.findGameObjectsWithTag("Target")) {
    if (defeated(*go)) continue;
    candidates.push_back(go);
    lengths.push_back(routeLength(heroAt, go->transform().position()));
  }
  const int chosen = bottactics::chooseTarget(lengths, 4.0f, random_);
  if (chosen < 0) {
    target_.reset();
    return false;
  }
  target_ = candidates[static_cast<size_t>(chosen)];
  busyUntil_ = clock_ + reaction_ * random_.range(0.6f, 1.4f);
  replanAt_ = 0;
  return true;
}

GameObject* LevelBot::nearestKit(World& world, Vector3 heroAt, float& route) {
  GameObject* best = nullptr;
  route = -1;
  for (GameObject* kit : world.findGameObjectsWithTag("medikit")) {
    // Only the straight line first: routes are asked for the few near ones.
    if (best && flatDistance(heroAt, kit->transform().position()) >= route) continue;
    const float length = routeLength(heroAt, kit->transform().position());
    if (length >= 0 && (!best || length < route)) {
      best = kit;
      route = length;
    }
  }
  return best;
}

// The countdown on screen.
float LevelBot::secondsLeft(World& world) {
  if (!timer_.get()) timer_ = world.findObjectOfType<Timer>();
  const Timer* timer = timer_.get();
  return timer ? timer->currentTime : 0;
}

GameObject* LevelBot::nearestPuncher(World& world, Vector3 heroAt) {
  GameObject* best = nullptr;
  float bestDistance = kPunchersWithin;
  for (GameObject* go : world.findGameObjectsWithTag("Target")) {
    if (!go->getComponent<EnemyController>() || defeated(*go)) continue;
    const float d = flatDistance(heroAt, go->transform().position());
    if (d < bestDistance) {
      best = go;
      bestDistance = d;
    }
  }
  return best;
}

// Turning away from an enemy about to fall only lets it hit the hero's back.
bool LevelBot::finishingOff(Vector3 heroAt) const {
  const GameObject* target = target_.get();
  if (!target || defeated(*target)) return false;
  const auto* melee = target->getComponent<DetectCollision>();
  return melee && melee->healthPoints <= kNearlyBeaten &&
         flatDistance(heroAt, target->transform().position()) <= reachOf(*target) + 1;
}

LevelBot::Goal LevelBot::currentGoal(World& world, GameObject& hero) {
  const Vector3 at = hero.transform().position();
  Goal goal;
  const auto* health = hero.getComponent<PlayerHealht>();
  if (health && health->playerHealth <= kFullHealth * 0.45f && !finishingOff(at)) {
    // Routes to the pickups are looked at now and then, not every frame.
    if (clock_ >= kitCheckAt_) {
      kit_ = nearestKit(world, at, kitRoute_);
      kitCheckAt_ = clock_ + kKitCheckEvery;
    }
    GameObject* kit = kit_.get();
    if (kit && kit->activeInHierarchy() &&
        bottactics::wantsFirstAid(health->playerHealth, kFullHealth, kitRoute_, secondsLeft(world))) {
      goal.object = kit;
      goal.at = kit->transform().position();
      return goal;
    }
  }
  GameObject* target = target_.get();
  // Whoever is punching the hero is dealt with first, as a player turns on the one hitting them.
  if (GameObject* puncher = nearestPuncher(world, at); puncher && puncher != target) {
    target_ = puncher;
    target = puncher;
  }
  if (!target || !target->activeInHierarchy() || defeated(*target)) {
    if (!pickTarget(world, at)) return goal;
    target = target_.get();
  }
  goal.object = target;
  goal.at = target->transform().position();
  goal.reach = reachOf(*target);
  goal.enemy = true;
  return goal;
}

void LevelBot::think(World& world, GameObject& hero) {
  if (!hazardsKnown_) collectHazards(world);
  watchTraffic(hero);
  const Goal goal = currentGoal(world, hero);
  if (goal.object) act(hero, goal);
  if (trace_) writeTrace(hero, goal);
}

void LevelBot::act(GameObject& hero, const Goal& goal) {
  const Vector3 at = hero.transform().position();
  const float distance = flatDistance(at, goal.at);
  if (goal.enemy && distance <= goal.reach + kFightSlack) {
    fight(hero, goal);
    return;
  }
  if (clock_ < busyUntil_) {
    checkAt_ = 0;  // standing to think is not being stuck
    return;
  }
  if (unstick(at, true)) return;
  travel(at, goal);
  if (goal.enemy && distance <= goal.reach + 1.5f) swing();
}

void LevelBot::travel(Vector3 at, const Goal& goal) {
  if (clock_ >= replanAt_ || flatDistance(routeEnd_, goal.at) > 1.5f) {
    if (!NavMeshPath::calculate(at, goal.at, route_, 3)) route_.clear();
    corner_ = 0;
    routeEnd_ = goal.at;
    replanAt_ = clock_ + kReplanEvery;
  }
  const float distance = flatDistance(at, goal.at);
  Vector3 aim = goal.at;
  if (!route_.empty() && distance > 4) {
    corner_ = botsteer::nextCorner(route_, corner_, at, kCornerReached);
    aim = route_[corner_];
  }
  moveDir_ = botsteer::avoidHazards(at, flatDirection(at, aim), hazards_, kHazardMargin, kLookAhead);
  moveDir_ = botsteer::avoidHazards(at, moveDir_, parked_, kParkedMargin, kParkedLookAhead);
  const float left = distance - goal.reach;
  moveStrength_ = left > kSlowWithin ? 1.0f : 0.6f;
  boost_ = left > kBoostBeyond;
  yieldToTraffic(at);
}

void LevelBot::fight(GameObject& hero, const Goal& goal) {
  const Vector3 at = hero.transform().position();
  checkAt_ = 0;  // a hero held by a fight is not stuck: the next walk is judged afresh
  yielding_ = bottraffic::Move::Go;
  const Vector3 toEnemy = flatDirection(at, goal.at);
  // Blows that stop landing (the enemy just out of the volumes' way): step round it a little.
  const float enemyHealth = healthOf(*goal.object);
  if (goal.object != struck_.get() || enemyHealth != struckHealth_) {
    struck_ = goal.object;
    struckHealth_ = enemyHealth;
    lastLanded_ = clock_;
  }
  // A car coming down the lane the fight stands in: the fight moves out of its way, blows and all.
  if (clock_ >= sidestepUntil_) {
    const bottraffic::Advice advice = trafficAdvice(at, {});
    if (advice.move == bottraffic::Move::StepAside) {
      sidestepDir_ = advice.away;
      sidestepUntil_ = clock_ + kStepAsideFor;
      yielding_ = advice.move;
    }
  }
  if (clock_ < sidestepUntil_) {
    moveDir_ = sidestepDir_;
    moveStrength_ = 0.6f;
    swing();
    return;
  }
  if (clock_ - lastLanded_ > kNoBlowFor) {
    const Vector3 side = random_.below(2) ? Vector3{-toEnemy.z, 0, toEnemy.x} : Vector3{toEnemy.z, 0, -toEnemy.x};
    sidestepDir_ = (side - toEnemy * 0.3f).normalized();
    sidestepUntil_ = clock_ + random_.range(0.25f, 0.45f);
    lastLanded_ = clock_;
  }
  Vector3 facing = hero.transform().forward();
  facing.y = 0;
  const float cosine = Vector3::dot(facing.normalized(), toEnemy);
  // A touch of the stick turns the hero on the spot; more would walk it into the enemy.
  if (cosine < kFacedWithin) {
    moveDir_ = toEnemy;
    moveStrength_ = 0.06f;
  } else if (flatDistance(at, goal.at) > goal.reach) {
    moveDir_ = toEnemy;
    moveStrength_ = 0.2f;
  }
  swing();
}

// Punches in taps (each tap is a fresh blow) and a kick now and then.
void LevelBot::swing() {
  if (clock_ >= nextPunch_) {
    punchUntil_ = clock_ + 0.1f;
    nextPunch_ = punchUntil_ + punchGap_ * random_.range(0.8f, 1.25f);
  }
  punch_ = clock_ < punchUntil_;
  if (clock_ >= nextKick_) {
    kick_ = true;
    nextKick_ = clock_ + kickEvery_ * random_.range(0.85f, 1.2f);
  }
}

// A hero held up (by a car, a bench, a corner) steps aside and jumps, to a side of the seed's
// choosing.
bool LevelBot::unstick(Vector3 at, bool travelling) {
  if (clock_ < unstickUntil_) {
    moveDir_ = unstickDir_;
    moveStrength_ = 1;
    jump_ = true;
    return true;
  }
  if (clock_ < checkAt_) return false;
  const bool stuck = travelling && checkAt_ > 0 && flatDistance(at, lastCheckAt_) < kStuckBelow;
  checkAt_ = clock_ + kStuckCheckEvery;
  lastCheckAt_ = at;
  if (!stuck) return false;
  Vector3 ahead = route_.empty() ? Vector3::forward() : flatDirection(at, route_[corner_]);
  if (ahead.sqrMagnitude() == 0) ahead = Vector3::forward();
  const Vector3 side = random_.below(2) ? Vector3{-ahead.z, 0, ahead.x} : Vector3{ahead.z, 0, -ahead.x};
  unstickDir_ = (side - ahead * 0.5f).normalized();
  unstickUntil_ = clock_ + random_.range(0.5f, 0.9f);
  return false;
}

void LevelBot::apply(const GameObject& hero) {
  Vector2 stick;
  if (moveStrength_ > 0) {
    if (Camera* cam = Camera::main()) {
      stick = botsteer::stickFor(moveDir_, moveStrength_, cam->transform().forward(), cam->transform().right());
    } else {
      stick = botsteer::stickFor(moveDir_, moveStrength_, Vector3::forward(), Vector3::right());
    }
  }
  InputState::setAxis(InputSource::Script, "Horizontal", stick.x);
  InputState::setAxis(InputSource::Script, "Vertical", stick.y);
  auto hold = [](KeyCode key, bool want, bool& held) {
    if (want != held) InputState::setKey(InputSource::Script, key, want);
    held = want;
  };
  hold(KeyCode::J, punch_, heldPunch_);
  hold(KeyCode::K, kick_, heldKick_);
  hold(KeyCode::LeftShift, boost_, heldBoost_);
  if (jump_ != heldJump_) InputState::setButton(InputSource::Script, "Jump", jump_);
  heldJump_ = jump_;
}

void LevelBot::writeTrace(const GameObject& hero, const Goal& goal) {
  if (clock_ < traceAt_) return;
  traceAt_ = clock_ + 1;
  const Vector3 p = hero.transform().position();
  const auto* health = hero.getComponent<PlayerHealht>();
  char line[240];
  const Vector3 f = hero.transform().forward();
  const float facing = goal.object ? Vector3::dot(Vector3{f.x, 0, f.z}.normalized(), flatDirection(p, goal.at)) : 0;
  std::snprintf(line, sizeof line,
                "%6.2f s  hero %7.1f %5.1f %7.1f  health %4.1f  %s %s %5.2f m facing %.2f stick %.2f%s%s%s", clock_,
                p.x, p.y, p.z, health ? health->playerHealth : 0.0f,
                goal.enemy    ? "target"
                : goal.object ? "first aid"
                              : "none",
                goal.object ? goal.object->name().c_str() : "", goal.object ? flatDistance(p, goal.at) : 0.0f, facing,
                moveStrength_, punch_ ? " punch" : "", kick_ ? " kick" : "",
                yielding_ == bottraffic::Move::Wait        ? " waits for a car"
                : yielding_ == bottraffic::Move::StepAside ? " steps out of a lane"
                                                           : "");
  *trace_ << line << "\n";
}
