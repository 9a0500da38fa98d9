// A level frame with 50 to 400 enemies chasing the hero through the city: every component,
// physics with trigger dispatch, the crowd and the animators (no rendering), beside a bare
// Bullet step plus a bare Detour crowd update of the same bodies and agents. Both sides take
// their bodies, shapes, freezes, speeds and stopping distances from the shipped enemy prefabs and
// stand on the same ground among the same building boxes. Goals: ours at most 1.3x the bare cost
// at every count, linear in the count, 400 enemies under 4 ms a frame; "reached" says how many
// enemies came within a blow of the hero.
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/nav/AgentCrowd.h"
#include "engine/nav/DetourPtr.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/AssetsRoot.h"
#include "game/enemies/DetectCollision.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/StickmanController.h"
#include "game/enemies/StickmanDie.h"
#include "game/enemies/stickmananimation.h"
#include "game/player/PlayerHealht.h"
#include "game/session/Session.h"
#include "tests/nav/TestCity.h"

using namespace engine;

namespace {

// One fixed step a frame, so both sides step physics and the crowd once per frame.
constexpr float kDt = 0.02f;
const navtest::CityLayout kCity{};  // 400 m x 400 m, 100 buildings
// Both sides run the same frames: 30 s to let the enemies close in, then 12 s measured.
constexpr int kWarmFrames = 1500;
constexpr int kMeasuredFrames = 600;

// Within a blow of the hero: its stopping distance and an arm's length.
constexpr float kReach = 2.5f;

struct Capsule {
  float radius = 0.5f, height = 2;
  Vector3 center;
};

/// What the bench builds of one enemy kind, as its shipped prefab has it (the components'
/// defaults where the prefab leaves a field out).
struct EnemyKind {
  float speed = 3.5f, acceleration = 8, stoppingDistance = 0, radius = 0.5f, height = 2;  // NavMeshAgent
  bool kinematic = false;
  float mass = 1;
  int constraints = 0;
  bool useGravity = true;
  std::optional<Capsule> solid, trigger;  // CapsuleCollider
  std::optional<float> sphereRadius;      // the SphereCollider trigger
  Vector3 sphereCenter;
  float chaseSpeed = 0;  // what its controller sets the agent's speed to in a chase
  float stopAt = 0;      // how near its controller stops (its stopping distance or attack distance)
};

EnemyKind readPrefab(const char* file) {
  std::ifstream in(std::filesystem::path(SC_SOURCE_DIR) / "assets" / "prefabs" / file);
  const nlohmann::json doc = nlohmann::json::parse(in);
  const nlohmann::json& root = doc["objects"][0];
  auto vec = [](const nlohmann::json& f, const char* key) {
    if (!f.contains(key)) return Vector3::zero();
    const auto& v = f[key];
    return Vector3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  };
  EnemyKind k;
  float attackDistance = 1.8f;
  for (const auto& c : root["components"]) {
    const std::string type = c["type"];
    const nlohmann::json f = c.value("fields", nlohmann::json::object());
    if (type == "NavMeshAgent") {
      k.speed = f.value("speed", k.speed);
      k.acceleration = f.value("acceleration", k.acceleration);
      k.stoppingDistance = f.value("stoppingDistance", k.stoppingDistance);
      k.radius = f.value("radius", k.radius);
      k.height = f.value("height", k.height);
    } else if (type == "RigidBody") {
      k.kinematic = f.value("isKinematic", false);
      k.mass = f.value("mass", k.mass);
      k.constraints = f.value("constraints", 0);
      k.useGravity = f.value("useGravity", true);
    } else if (type == "CapsuleCollider") {
      Capsule cap{f.value("radius", 0.5f), f.value("height", 2.0f), vec(f, "center")};
      (f.value("isTrigger", false) ? k.trigger : k.solid) = cap;
    } else if (type == "SphereCollider") {
      k.sphereRadius = f.value("radius", 0.5f);
      k.sphereCenter = vec(f, "center");
    } else if (type == "StickmanController") {
      k.chaseSpeed = f.value("run_Speed", 4.0f);
      attackDistance = f.value("attack_Distance", attackDistance);
    }
  }
  const bool stickman = k.chaseSpeed > 0;
  if (!stickman) k.chaseSpeed = k.speed;
  k.stopAt = stickman ? attackDistance : k.stoppingDistance;
  return k;
}

const EnemyKind& stickmanKind() {
  static const EnemyKind k = readPrefab("StickmanEnemy.json");
  return k;
}
const EnemyKind& meleeKind() {
  static const EnemyKind k = readPrefab("MeleeEnemy.json");
  return k;
}
// The hero's solid capsule and its trigger, as assets/prefabs/Hero.json has them.
constexpr Capsule kHeroSolid{0.4f, 1.8f, {0, 0.9f, 0}};
constexpr Capsule kHeroTrigger{0.55f, 2.0f, {0, 1.0f, 0}};

/// Counts the enemies that have come within reach of the hero, each once.
struct ReachTally {
  std::vector<char> reached;
  int count = 0;
  void see(size_t enemy, Vector3 at, Vector3 hero) {
    if (reached.size() <= enemy) reached.resize(enemy + 1, 0);
    at.y = hero.y = 0;
    if (reached[enemy] || Vector3::distance(at, hero) > kReach) return;
    reached[enemy] = 1;
    ++count;
  }
};

// Round the block between the street crossings (0, 0) and (40, 40), at 3 m/s.
Vector3 heroAt(long frame) {
  constexpr float kSide = 40, kSpeed = 3;
  const float d = std::fmod(static_cast<float>(frame) * kDt * kSpeed, 4 * kSide);
  if (d < kSide) return {d, 0, 0};
  if (d < 2 * kSide) return {kSide, 0, d - kSide};
  if (d < 3 * kSide) return {3 * kSide - d, 0, kSide};
  return {0, 0, 4 * kSide - d};
}

// Enemies start on the streets around the middle, the same places on both sides. How closely a
// crowd packs round the hero after half a minute swings from one start to another, so each
// repetition starts from the next of a few layouts and the median is over layouts, not one.
constexpr unsigned kLayouts = 5;
unsigned nextLayout(const char* side, int count) {
  static std::map<std::pair<std::string, int>, unsigned> runs;
  return runs[{side, count}]++ % kLayouts;
}

std::vector<Vector3> starts(int count, unsigned layout) {
  std::mt19937 rng(7 + layout);
  std::uniform_int_distribution<int> pick(2, kCity.blocksPerSide - 2);
  std::uniform_real_distribution<float> jitter(-4, 4);
  std::vector<Vector3> out;
  for (int i = 0; i < count; ++i) {
    Vector3 p = navtest::crossing(kCity, pick(rng), pick(rng));
    out.push_back({p.x + jitter(rng), 0, p.z + jitter(rng)});
  }
  return out;
}

// How much contact work Bullet holds at the end: broadphase pairs, and manifolds with a point.
void contactCounters(benchmark::State& state, btDiscreteDynamicsWorld& w) {
  int touching = 0;
  btDispatcher* d = w.getDispatcher();
  for (int i = 0; i < d->getNumManifolds(); ++i) touching += d->getManifoldByIndexInternal(i)->getNumContacts() > 0;
  state.counters["pairs"] = w.getPairCache()->getNumOverlappingPairs();
  state.counters["touching"] = touching;
}

// --- Ours --------------------------------------------------------------------------------------

void capsule(GameObject& go, const Capsule& c, bool trigger) {
  auto& collider = go.addComponent<CapsuleCollider>();
  collider.setRadius(c.radius);
  collider.setHeight(c.height);
  collider.setCenter(c.center);
  collider.setIsTrigger(trigger);
}

void body(GameObject& go, const EnemyKind& k) {
  auto& rb = go.addComponent<RigidBody>();
  rb.setMass(k.mass);
  rb.setIsKinematic(k.kinematic);
  rb.setUseGravity(k.useGravity);
  rb.setConstraints(k.constraints);
}

NavMeshAgent& agent(GameObject& go, const EnemyKind& k) {
  auto& a = go.addComponent<NavMeshAgent>();
  a.speed = k.speed;
  a.acceleration = k.acceleration;
  a.stoppingDistance = k.stoppingDistance;
  a.radius = k.radius;
  a.height = k.height;
  return a;
}

/// Half stickmen, half melee enemies, built as their prefabs build them, all within reach of
/// the hero so every one chases.
struct OurLevel {
  Runtime runtime;
  World world;
  GameObject* hero = nullptr;
  std::vector<GameObject*> enemies;
  ReachTally reach;
  long frame = 0;

  OurLevel(int count, unsigned layout) {
    setAssetsRoot(std::filesystem::path(SC_SOURCE_DIR) / "assets");
    AnimatorControllerLibrary::instance().setDirectory(assetsRoot() / "animators");
    // The ground and the buildings are solid, as the bare side's static boxes.
    for (GameObject* b : navtest::buildCity(world, kCity))
      b->addComponent<BoxCollider>().setSize(b->getComponent<NavMeshSource>()->size);
    world.service<NavigationWorld>().setCacheDir({});
    auto& ground = world.createObject("Ground solid");
    ground.transform().setPosition({0, -0.1f, 0});
    ground.addComponent<BoxCollider>().setSize({kCity.side, 0.2f, kCity.side});
    hero = &world.createObject("Hero");
    hero->setTag("Player");
    hero->transform().setPosition(heroAt(0));
    auto& rb = hero->addComponent<RigidBody>();
    rb.setMass(70);
    rb.setUseGravity(false);
    rb.setFreezeRotation(true);
    capsule(*hero, kHeroSolid, false);
    capsule(*hero, kHeroTrigger, true);
    const auto at = starts(count, layout);
    for (int i = 0; i < count; ++i) enemies.push_back(i % 2 ? &melee(at[i]) : &stickman(at[i]));
    for (int f = 0; f < kWarmFrames; ++f) step();
  }

  GameObject& stickman(Vector3 at) {
    const EnemyKind& k = stickmanKind();
    GameObject& go = world.createDormant("Stickman");
    go.setTag("Target");
    go.transform().setPosition(at);
    agent(go, k);
    go.addComponent<Animator>().controller = "stickman";
    body(go, k);
    if (k.solid) capsule(go, *k.solid, false);
    if (k.trigger) capsule(go, *k.trigger, true);
    go.addComponent<stickmananimation>();
    auto& c = go.addComponent<StickmanController>();
    c.chase_Distance = 1000;
    go.addComponent<StickmanDie>();
    world.wake(go);
    return go;
  }

  GameObject& melee(Vector3 at) {
    const EnemyKind& k = meleeKind();
    GameObject& go = world.createDormant("Melee");
    go.setTag("Target");
    go.transform().setPosition(at);
    agent(go, k);
    go.addComponent<Animator>().controller = "melee";
    body(go, k);
    if (k.solid) capsule(go, *k.solid, false);
    if (k.trigger) capsule(go, *k.trigger, true);
    if (k.sphereRadius) {
      auto& trigger = go.addComponent<SphereCollider>();
      trigger.setRadius(*k.sphereRadius);
      trigger.setCenter(k.sphereCenter);
      trigger.setIsTrigger(true);
    }
    auto& c = go.addComponent<EnemyController>();
    auto& d = go.addComponent<DetectCollision>();
    c.lookRadius = 1000;
    c.m_DetectCollision = &d;
    d.healthPoints = 10;
    d.mEnemyController = &c;
    world.wake(go);
    return go;
  }

  void step() {
    const Vector3 h = heroAt(++frame);
    hero->transform().setPosition(h);
    world.runFrame(kDt);
    session().damagePlayer = false;
    for (size_t i = 0; i < enemies.size(); ++i) reach.see(i, enemies[i]->transform().position(), h);
  }
};

void LevelFrameOurs(benchmark::State& state) {
  Debug::setEcho(false, true);
  OurLevel level(static_cast<int>(state.range(0)), nextLayout("ours", static_cast<int>(state.range(0))));
  for (auto _ : state) level.step();
  // Proof that they chase: how many ended within 10 m of the hero, and how many a stickman
  // or melee controller had in pursuit.
  int near = 0, pursuing = 0;
  const Vector3 h = level.hero->transform().position();
  for (auto* c : level.world.findObjectsOfType<StickmanController>()) {
    near += Vector3::distance(c->transform().position(), h) < 10;
    pursuing += c->enemy_State != PATROL;
  }
  for (auto* c : level.world.findObjectsOfType<EnemyController>()) {
    near += Vector3::distance(c->transform().position(), h) < 10;
    pursuing += c->hit;
  }
  state.counters["near"] = near;
  state.counters["pursuing"] = pursuing;
  state.counters["reached"] = level.reach.count;
  contactCounters(state, level.world.service<PhysicsWorld>().scene().dynamicsWorld());
}

// --- Bare Bullet + bare Detour ------------------------------------------------------------------

/// The same city, bodies and agents without the engine: a Detour crowd steered at the hero every
/// frame (each agent braking to a stand within its kind's stopping distance) and a Bullet world
/// whose enemy bodies and triggers follow the crowd, stepped once a frame.
struct BareLevel {
  Runtime runtime;
  World world;  // only to bake the same mesh
  navdetail::CrowdPtr crowd{dtAllocCrowd()};
  const dtNavMeshQuery* query = nullptr;
  const dtQueryFilter* filter = nullptr;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld physics{&dispatcher, &broadphase, &solver, &config};
  btEmptyShape empty;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  struct Follower {
    btCollisionObject* object;
    int agent;
    Vector3 offset;  // the shape's centre above the agent's feet
  };
  std::vector<Follower> follows;
  struct Steered {
    const EnemyKind* kind;
    bool stopped = false;
  };
  std::vector<Steered> agents;
  std::vector<btCollisionObject*> heroParts;
  std::vector<Vector3> heroOffsets;
  ReachTally reach;
  int count = 0;
  long frame = 0;

  BareLevel(int n, unsigned layout) : count(n) {
    auto buildings = navtest::buildCity(world, kCity);
    auto& nav = world.service<NavigationWorld>();
    nav.setCacheDir({});
    nav.bake();
    crowd->init(n, 2, nav.detourMesh());
    AgentCrowd::configureAvoidance(*crowd);
    query = crowd->getNavMeshQuery();
    filter = crowd->getFilter(0);
    physics.setGravity(btVector3(0, -9.81f, 0));
    physics.setForceUpdateAllAabbs(false);
    addStatic(new btBoxShape(btVector3(kCity.side / 2, 0.1f, kCity.side / 2)), {0, -0.1f, 0});
    for (GameObject* b : buildings) {
      auto* src = b->getComponent<NavMeshSource>();
      addStatic(new btBoxShape(btVector3(src->size.x / 2, src->size.y / 2, src->size.z / 2)),
                b->transform().position());
    }
    auto hero = std::make_unique<btRigidBody>(70, nullptr, capsuleShape(kHeroSolid));
    hero->setAngularFactor(0);
    hero->setGravity(btVector3(0, 0, 0));
    hero->setFlags(hero->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    physics.addRigidBody(hero.get());
    heroParts = {hero.get(), trigger(capsuleShape(kHeroTrigger), true)};
    heroOffsets = {kHeroSolid.center, kHeroTrigger.center};
    objects.push_back(std::move(hero));
    const auto at = starts(n, layout);
    for (int i = 0; i < n; ++i) {
      const EnemyKind& k = i % 2 ? meleeKind() : stickmanKind();
      dtCrowdAgentParams params;
      NavMeshAgent proto;
      proto.radius = k.radius;
      proto.height = k.height;
      proto.acceleration = k.acceleration;
      AgentCrowd::fillParams(proto, k.chaseSpeed, 2, params);
      params.userData = nullptr;
      float p[3] = {at[i].x, at[i].y, at[i].z};
      crowd->addAgent(p, &params);
      agents.push_back({&k});
      enemyBody(k, i);
    }
    for (int f = 0; f < kWarmFrames; ++f) step();
  }

  btCollisionShape* capsuleShape(const Capsule& c) {
    shapes.emplace_back(new btCapsuleShape(c.radius, std::max(0.0f, c.height - 2 * c.radius)));
    return shapes.back().get();
  }
  // A body as the engine makes one: a dynamic body frozen by its constraints, or a kinematic
  // one; a body without a solid shape still takes part, with an empty shape.
  void enemyBody(const EnemyKind& k, int agent) {
    btCollisionShape* shape = k.solid ? capsuleShape(*k.solid) : &empty;
    auto body = std::make_unique<btRigidBody>(k.kinematic ? 0 : k.mass, nullptr, shape);
    auto axis = [&](int flag) { return (k.constraints & flag) ? btScalar(0) : btScalar(1); };
    body->setLinearFactor(btVector3(axis(RigidbodyConstraints::FreezePositionX),
                                    axis(RigidbodyConstraints::FreezePositionY),
                                    axis(RigidbodyConstraints::FreezePositionZ)));
    body->setAngularFactor(btVector3(axis(RigidbodyConstraints::FreezeRotationX),
                                     axis(RigidbodyConstraints::FreezeRotationY),
                                     axis(RigidbodyConstraints::FreezeRotationZ)));
    if (!k.useGravity) {
      body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body->setGravity(btVector3(0, 0, 0));
    }
    if (k.kinematic) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->forceActivationState(DISABLE_DEACTIVATION);
    }
    physics.addRigidBody(body.get());
    follows.push_back({body.get(), agent, k.solid ? k.solid->center : Vector3::zero()});
    objects.push_back(std::move(body));
    if (k.trigger) follows.push_back({trigger(capsuleShape(*k.trigger), true), agent, k.trigger->center});
    if (k.sphereRadius) {
      shapes.emplace_back(new btSphereShape(*k.sphereRadius));
      follows.push_back({trigger(shapes.back().get(), true), agent, k.sphereCenter});
    }
  }

  btCollisionObject* trigger(btCollisionShape* shape, bool kinematic) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                         (kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : 0));
    o->forceActivationState(DISABLE_DEACTIVATION);
    physics.addCollisionObject(o.get());
    objects.push_back(std::move(o));
    return objects.back().get();
  }
  void addStatic(btCollisionShape* shape, Vector3 p) {
    shapes.emplace_back(shape);
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    o->forceActivationState(ISLAND_SLEEPING);
    physics.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::DefaultFilter);
    objects.push_back(std::move(o));
  }

  // An agent within its stopping distance brakes to a stand; farther off it runs again.
  void brake(int i, const float* target) {
    Steered& s = agents[static_cast<size_t>(i)];
    const dtCrowdAgent* ag = crowd->getAgent(i);
    const bool stop = dtVdist2D(ag->npos, target) <= s.kind->stopAt;
    if (stop == s.stopped) return;
    s.stopped = stop;
    dtCrowdAgentParams params = ag->params;
    params.maxSpeed = stop ? 0 : s.kind->chaseSpeed;
    crowd->updateAgentParameters(i, &params);
  }

  void step() {
    const Vector3 h = heroAt(++frame);
    for (size_t k = 0; k < heroParts.size(); ++k) {
      const Vector3 c = h + heroOffsets[k];
      heroParts[k]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(c.x, c.y, c.z)));
    }
    const float extents[3] = {2, 4, 2};
    dtPolyRef ref = 0;
    float target[3];
    query->findNearestPoly(&h.x, extents, filter, &ref, target);
    for (int i = 0; i < count; ++i) {
      brake(i, target);
      crowd->requestMoveTarget(i, ref, target);
    }
    crowd->update(kDt, nullptr);
    for (const Follower& f : follows) {
      const float* p = crowd->getAgent(f.agent)->npos;
      f.object->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), btVector3(p[0] + f.offset.x, p[1] + f.offset.y, p[2] + f.offset.z)));
      f.object->activate(true);
    }
    physics.stepSimulation(kDt, 0, kDt);
    for (int i = 0; i < count; ++i) {
      const float* p = crowd->getAgent(i)->npos;
      reach.see(static_cast<size_t>(i), {p[0], p[1], p[2]}, h);
    }
  }
};

void LevelFrameBare(benchmark::State& state) {
  Debug::setEcho(false, true);
  BareLevel level(static_cast<int>(state.range(0)), nextLayout("bare", static_cast<int>(state.range(0))));
  for (auto _ : state) level.step();
  const Vector3 h = heroAt(level.frame);
  int near = 0;
  for (int i = 0; i < level.count; ++i) {
    const float* p = level.crowd->getAgent(i)->npos;
    near += Vector3::distance({p[0], p[1], p[2]}, h) < 10;
  }
  state.counters["near"] = near;
  state.counters["reached"] = level.reach.count;
  contactCounters(state, level.physics);
}

// Both sides at the same enemy counts, so their medians line up row by row.
void enemyCounts(benchmark::internal::Benchmark* b) {
  for (int count : {50, 100, 200, 400}) b->Arg(count);
  // A fixed number of frames, so every repetition ends in the same state on each side.
  b->Unit(benchmark::kMicrosecond)
      ->Iterations(kMeasuredFrames)
      ->Repetitions(kLayouts)
      ->ReportAggregatesOnly(true)
      ->UseRealTime();
}
BENCHMARK(LevelFrameOurs)->Apply(enemyCounts);
BENCHMARK(LevelFrameBare)->Apply(enemyCounts);

}  // namespace
