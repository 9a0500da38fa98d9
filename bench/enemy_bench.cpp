// A level frame with 50 to 400 enemies chasing the hero through the city: every component,
// physics with trigger dispatch, the crowd and the animators (no rendering), beside a bare
// Bullet step plus a bare Detour crowd update of the same bodies and agents. Goals: ours at most
// 1.3x the bare cost at every count, linear in the count, 400 enemies under 4 ms a frame.
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/nav/AgentCrowd.h"
#include "engine/nav/DetourPtr.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/CapsuleCollider.h"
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

// Round the block between the street crossings (0, 0) and (40, 40), at 3 m/s.
Vector3 heroAt(long frame) {
  constexpr float kSide = 40, kSpeed = 3;
  const float d = std::fmod(static_cast<float>(frame) * kDt * kSpeed, 4 * kSide);
  if (d < kSide) return {d, 0, 0};
  if (d < 2 * kSide) return {kSide, 0, d - kSide};
  if (d < 3 * kSide) return {3 * kSide - d, 0, kSide};
  return {0, 0, 4 * kSide - d};
}

// Enemies start on the streets around the middle, the same places on both sides.
std::vector<Vector3> starts(int count) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> pick(2, kCity.blocksPerSide - 2);
  std::uniform_real_distribution<float> jitter(-4, 4);
  std::vector<Vector3> out;
  for (int i = 0; i < count; ++i) {
    Vector3 p = navtest::crossing(kCity, pick(rng), pick(rng));
    out.push_back({p.x + jitter(rng), 0, p.z + jitter(rng)});
  }
  return out;
}

// --- Ours --------------------------------------------------------------------------------------

/// Half stickmen, half melee enemies, built as their prefabs build them, all within reach of
/// the hero so every one chases.
struct OurLevel {
  Runtime runtime;
  World world;
  GameObject* hero = nullptr;
  long frame = 0;

  explicit OurLevel(int count) {
    setAssetsRoot(std::filesystem::path(SC_SOURCE_DIR) / "assets");
    AnimatorControllerLibrary::instance().setDirectory(assetsRoot() / "animators");
    navtest::buildCity(world, kCity);
    world.service<NavigationWorld>().setCacheDir({});
    hero = &world.createObject("Hero");
    hero->setTag("Player");
    hero->transform().setPosition(heroAt(0));
    auto& body = hero->addComponent<RigidBody>();
    body.setUseGravity(false);
    body.setFreezeRotation(true);
    hero->addComponent<CapsuleCollider>();
    auto& trigger = hero->addComponent<SphereCollider>();
    trigger.setIsTrigger(true);
    trigger.setRadius(0.55f);
    const auto at = starts(count);
    for (int i = 0; i < count; ++i) i % 2 ? melee(at[i]) : stickman(at[i]);
    for (int f = 0; f < kWarmFrames; ++f) step();
  }

  void stickman(Vector3 at) {
    GameObject& go = world.createDormant("Stickman");
    go.setTag("Target");
    go.transform().setPosition(at);
    go.addComponent<NavMeshAgent>().radius = 0.4f;
    go.addComponent<Animator>().controller = "stickman";
    auto& trigger = go.addComponent<CapsuleCollider>();
    trigger.setIsTrigger(true);
    go.addComponent<stickmananimation>();
    auto& c = go.addComponent<StickmanController>();
    c.chase_Distance = 1000;
    go.addComponent<StickmanDie>();
    world.wake(go);
  }

  void melee(Vector3 at) {
    GameObject& go = world.createDormant("Melee");
    go.setTag("Target");
    go.transform().setPosition(at);
    auto& agent = go.addComponent<NavMeshAgent>();
    agent.radius = 0.4f;
    agent.stoppingDistance = 1.6f;
    go.addComponent<Animator>().controller = "melee";
    auto& body = go.addComponent<RigidBody>();
    body.setUseGravity(false);
    body.setFreezeRotation(true);
    go.addComponent<CapsuleCollider>();
    auto& trigger = go.addComponent<SphereCollider>();
    trigger.setIsTrigger(true);
    trigger.setRadius(0.75f);
    auto& c = go.addComponent<EnemyController>();
    auto& d = go.addComponent<DetectCollision>();
    c.lookRadius = 1000;
    c.m_DetectCollision = &d;
    d.healthPoints = 10;
    d.mEnemyController = &c;
    world.wake(go);
  }

  void step() {
    hero->transform().setPosition(heroAt(++frame));
    world.runFrame(kDt);
    session().damagePlayer = false;
  }
};

void LevelFrameOurs(benchmark::State& state) {
  Debug::setEcho(false, true);
  OurLevel level(static_cast<int>(state.range(0)));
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
}

// --- Bare Bullet + bare Detour ------------------------------------------------------------------

/// The same city, bodies and agents without the engine: a Detour crowd steered at the hero every
/// frame and a Bullet world whose enemy bodies follow the crowd, stepped once a frame.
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
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<btCollisionObject*> follows;  // per agent, the objects placed at it
  std::vector<int> followsAgent;
  std::unique_ptr<btRigidBody> hero;
  int count = 0;
  long frame = 0;

  explicit BareLevel(int n) : count(n) {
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
    auto* heroShape = new btCapsuleShape(0.4f, 1.0f);
    shapes.emplace_back(heroShape);
    hero = std::make_unique<btRigidBody>(70, nullptr, heroShape);
    hero->setAngularFactor(0);
    hero->setGravity(btVector3(0, 0, 0));
    physics.addRigidBody(hero.get());
    auto* capsule = new btCapsuleShape(0.4f, 1.0f);
    auto* narrow = new btCapsuleShape(0.35f, 1.1f);
    auto* sphere = new btSphereShape(0.75f);
    shapes.emplace_back(capsule);
    shapes.emplace_back(narrow);
    shapes.emplace_back(sphere);
    NavMeshAgent proto;
    proto.radius = 0.4f;
    dtCrowdAgentParams params;
    AgentCrowd::fillParams(proto, 4, 2, params);
    params.userData = nullptr;
    const auto at = starts(n);
    for (int i = 0; i < n; ++i) {
      float p[3] = {at[i].x, at[i].y, at[i].z};
      crowd->addAgent(p, &params);
      if (i % 2 == 0) {
        follow(trigger(capsule), i);
      } else {
        auto body = std::make_unique<btRigidBody>(70, nullptr, narrow);
        body->setAngularFactor(0);
        body->setGravity(btVector3(0, 0, 0));
        physics.addRigidBody(body.get());
        follow(body.get(), i);
        objects.push_back(std::move(body));
        follow(trigger(sphere), i);
      }
    }
    for (int f = 0; f < kWarmFrames; ++f) step();
  }

  btCollisionObject* trigger(btCollisionShape* shape) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    physics.addCollisionObject(o.get());
    objects.push_back(std::move(o));
    return objects.back().get();
  }
  void follow(btCollisionObject* o, int agent) {
    follows.push_back(o);
    followsAgent.push_back(agent);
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

  void step() {
    const Vector3 h = heroAt(++frame);
    hero->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(h.x, h.y + 0.9f, h.z)));
    const float extents[3] = {2, 4, 2};
    dtPolyRef ref = 0;
    float target[3];
    query->findNearestPoly(&h.x, extents, filter, &ref, target);
    for (int i = 0; i < count; ++i) crowd->requestMoveTarget(i, ref, target);
    crowd->update(kDt, nullptr);
    for (size_t k = 0; k < follows.size(); ++k) {
      const float* p = crowd->getAgent(followsAgent[k])->npos;
      follows[k]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p[0], p[1] + 0.9f, p[2])));
      follows[k]->activate(true);
    }
    physics.stepSimulation(kDt, 0, kDt);
  }
};

void LevelFrameBare(benchmark::State& state) {
  Debug::setEcho(false, true);
  BareLevel level(static_cast<int>(state.range(0)));
  for (auto _ : state) level.step();
  const Vector3 h = heroAt(level.frame);
  int near = 0;
  for (int i = 0; i < level.count; ++i) {
    const float* p = level.crowd->getAgent(i)->npos;
    near += Vector3::distance({p[0], p[1], p[2]}, h) < 10;
  }
  state.counters["near"] = near;
}

// Both sides at the same enemy counts, so their medians line up row by row.
void enemyCounts(benchmark::internal::Benchmark* b) {
  for (int count : {50, 100, 200, 400}) b->Arg(count);
  b->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
}
BENCHMARK(LevelFrameOurs)->Apply(enemyCounts);
BENCHMARK(LevelFrameBare)->Apply(enemyCounts);

}  // namespace
