// One physics step of a city block (50 walking capsules, 30 kinematic cars moved every step,
// 100 coin triggers, 400 buildings) through our World, beside a bare Bullet world of the same
// bodies; a fight's packed crowd of frozen bodies and triggers; and ray and sphere casts across
// the city. Goals: our step at most 1.3x the bare one, a cast under 3 us.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

// Fifty steps make one simulated second, which is how long the 50-step loops below let a scene
// settle.
constexpr float kStep = 0.02f;
constexpr int kGrid = 20;     // 20 x 20 buildings
constexpr float kBlock = 16;  // a 10 m building and a 6 m street
// Twenty blocks of 16 m make a side of 320 m, so the city runs from -160 to 160 on x and z,
// centred on the origin.
constexpr float kHalfCity = kGrid * kBlock / 2;
constexpr int kWalkers = 50;
constexpr int kCars = 30;
constexpr int kCoins = 100;
constexpr float kWalkSpeed = 3;
constexpr float kCarStep = 0.2f;  // 10 m/s

// Streets run between the buildings, at these offsets from the city's edge.
float street(int i) { return -kHalfCity + kBlock * static_cast<float>(i % kGrid); }
// 7i modulo 21 takes only the values 0, 7 and 14, so buildings are 10, 17 or 24 m high, repeating
// every three indices.
float buildingHeight(int i) { return 10 + static_cast<float>((i * 7) % 21); }
// street() gives the middle of a 6 m gap, and half a block more is the middle of a building:
// building 0 is centred at x = -160 + 8 = -152 and spans -157 to -147. The index runs along x
// first, then z. Half the height as y rests the base on y = 0.
Vector3 buildingCenter(int i) {
  return {street(i % kGrid) + kBlock / 2, buildingHeight(i) / 2, street(i / kGrid) + kBlock / 2};
}
// This is the position of the feet, 5 cm above the ground, so a capsule starts clear of it and
// drops while the scene settles.
Vector3 walkerStart(int i) { return {street(i * 3) + 2, 0.05f, street(i % kGrid)}; }
Vector3 coinPosition(int i) { return {street(i * 7) + 3 + static_cast<float>(i % 5), 1, street(i % kGrid)}; }
// Walkers go back and forth along their street, turning every two seconds.
float walkerDirection(long step, int i) { return ((step + i * 13) / 100) % 2 ? -1.0f : 1.0f; }
// Depends on step and index alone, so both cities get the same traffic from their own counters.
// fmod wraps at the city's length: car 0 has covered 320 m at step 1600 and jumps from z = 160
// back to -160.
Vector3 carPosition(long step, int i) {
  float along = std::fmod(static_cast<float>(step) * kCarStep + static_cast<float>(i) * 11, 2 * kHalfCity);
  return {street(i) + 3, 0.75f, -kHalfCity + along};
}

// --- Ours ----------------------------------------------------------------------------------------

class Walker : public Behaviour {
 public:
  int index = 0;
  long steps = 0;
  // Must be set before the first FixedUpdate, which uses it unchecked; OurCity points it at the
  // RigidBody on the same object.
  RigidBody* body = nullptr;
  int coins = 0;
  // Rewrites x and z on each call, so a push from a contact does not last, but hands back the
  // current y so that falling and landing stay with the physics. The counter is read before it is
  // raised, the same order as in BareCity::step().
  void FixedUpdate() override {
    Vector3 v = body->velocity();
    body->setVelocity({kWalkSpeed * walkerDirection(steps++, index), v.y, 0});
  }
  void OnTriggerEnter(Collider&) override { ++coins; }
};

class Driver : public Behaviour {
 public:
  int index = 0;
  long steps = 0;
  // The counter is raised first because the car was created at carPosition(0, index); the first
  // call therefore already moves it.
  void FixedUpdate() override { transform().setPosition(carPosition(++steps, index)); }
};

// Enter and exit both add one, so a body passing through a coin counts as two touches. BM_OurFrame
// sums them into its events per step.
class Coin : public Behaviour {
 public:
  int touches = 0;
  void OnTriggerEnter(Collider&) override { ++touches; }
  void OnTriggerExit(Collider&) override { ++touches; }
};

struct OurCity {
  World world;
  OurCity() {
    auto& ground = world.createObject("ground");
    // A 1 m slab centred at -0.5 has its top at y = 0, the level the other positions assume. Its
    // size leaves a 10 m margin around the city.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({2 * kHalfCity + 20, 1, 2 * kHalfCity + 20});
    for (int i = 0; i < kGrid * kGrid; ++i) {
      auto& b = world.createObject("building");
      b.transform().setPosition(buildingCenter(i));
      b.addComponent<BoxCollider>().setSize({10, buildingHeight(i), 10});
    }
    for (int i = 0; i < kCoins; ++i) {
      auto& c = world.createObject("coin");
      c.transform().setPosition(coinPosition(i));
      auto& s = c.addComponent<SphereCollider>();
      s.setRadius(0.5f);
      s.setIsTrigger(true);
      c.addComponent<Coin>();
    }
    for (int i = 0; i < kWalkers; ++i) {
      auto& w = world.createObject("walker");
      w.transform().setPosition(walkerStart(i));
      auto& capsule = w.addComponent<CapsuleCollider>();
      capsule.setRadius(0.4f);
      capsule.setHeight(1.8f);
      // Raises the collider by half its height so that the object's origin is at the feet, as
      // walkerStart() expects.
      capsule.setCenter({0, 0.9f, 0});
      auto& rb = w.addComponent<RigidBody>();
      rb.setMass(70);
      rb.setFreezeRotation(true);
      auto& walker = w.addComponent<Walker>();
      walker.index = i;
      walker.body = &rb;
    }
    for (int i = 0; i < kCars; ++i) {
      auto& car = world.createObject("car");
      car.transform().setPosition(carPosition(0, i));
      car.addComponent<BoxCollider>().setSize({2, 1.5f, 4});
      car.addComponent<RigidBody>().setIsKinematic(true);
      car.addComponent<Driver>().index = i;
    }
    for (int i = 0; i < 50; ++i) world.runFrame(kStep);  // walkers land
  }
};

// --- Bare Bullet -------------------------------------------------------------------------------

// The same pairs as ours: statics meet only what moves; coins also meet cars; cars meet no statics.
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kCarGroup = btBroadphaseProxy::KinematicFilter;
// Bullet pairs two objects only if each one's group is in the other's mask. Walkers accept
// everything, so the narrower masks of statics, coins and cars decide; car against car and coin
// against building are never paired.
constexpr int kCoinGroup = btBroadphaseProxy::SensorTrigger;

// The layout of OurCity built straight on Bullet from the same position functions, so the two can
// be compared step for step. Bullet's world keeps plain pointers; the vectors here own the shapes
// and bodies.
struct BareCity {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Declared after the four parts whose addresses it takes, since members are constructed in order
  // of declaration.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> walkers;
  std::vector<std::unique_ptr<btRigidBody>> cars;
  long steps = 0;

  /// tuned: the Bullet settings our world uses (statics asleep, only active objects re-boxed).
  explicit BareCity(bool tuned) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // When on, Bullet recomputes the bounding box of every object at each step, including the 501
    // boxes and spheres that never move.
    world.setForceUpdateAllAabbs(!tuned);
    // btBoxShape takes half extents, so these are half the sizes given to BoxCollider in OurCity.
    addStatic(new btBoxShape(btVector3(kHalfCity + 10, 0.5f, kHalfCity + 10)), {0, -0.5f, 0}, false, tuned);
    for (int i = 0; i < kGrid * kGrid; ++i)
      addStatic(new btBoxShape(btVector3(5, buildingHeight(i) / 2, 5)), buildingCenter(i), false, tuned);
    for (int i = 0; i < kCoins; ++i) addStatic(new btSphereShape(0.5f), coinPosition(i), true, tuned);
    // Bullet's capsule height leaves out the two round caps: 1.8 - 2 * 0.4 = 1.0. One shape serves
    // all the walkers.
    auto* capsule = new btCapsuleShape(0.4f, 1.0f);
    shapes.emplace_back(capsule);
    for (int i = 0; i < kWalkers; ++i) {
      btVector3 inertia;
      capsule->calculateLocalInertia(70, inertia);
      auto body = std::make_unique<btRigidBody>(70, nullptr, capsule, inertia);
      Vector3 p = walkerStart(i);
      // A Bullet capsule is centred on its body, so the feet position is raised by 0.9, the job
      // setCenter does in OurCity.
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y + 0.9f, p.z)));
      body->setAngularFactor(0);
      if (tuned) body->setSleepingThresholds(0.1f, 0.1f);
      world.addRigidBody(body.get(), kDynamicGroup, btBroadphaseProxy::AllFilter);
      walkers.push_back(std::move(body));
    }
    auto* carShape = new btBoxShape(btVector3(1, 0.75f, 2));
    shapes.emplace_back(carShape);
    for (int i = 0; i < kCars; ++i) {
      auto body = std::make_unique<btRigidBody>(0, nullptr, carShape);
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      // Must come before addRigidBody. Mass 0 flags the body as static, and Bullet puts such a
      // body to sleep on adding unless deactivation is disabled; asleep, a car's box would not
      // follow it in the tuned world.
      body->setActivationState(DISABLE_DEACTIVATION);
      placeCar(*body, i);
      world.addRigidBody(body.get(), kCarGroup, kDynamicGroup | kCoinGroup);
      cars.push_back(std::move(body));
    }
    for (int i = 0; i < 50; ++i) step();
  }

  // Takes ownership of the shape, so pass a newly allocated one and do not use it for another
  // call.
  void addStatic(btCollisionShape* shape, Vector3 p, bool trigger, bool tuned) {
    shapes.emplace_back(shape);
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    // Without contact response a coin still gets pairs and contacts, but the solver applies no
    // force, so walkers pass through.
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                         (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // A new collision object starts active, so turning off the forced box update would not be
    // enough: active objects are still re-boxed. Sleeping statics are skipped.
    if (tuned) o->forceActivationState(ISLAND_SLEEPING);
    if (trigger)
      world.addCollisionObject(o.get(), kCoinGroup, kDynamicGroup | kCarGroup);
    else
      world.addCollisionObject(o.get(), kStaticGroup, kDynamicGroup);
    statics.push_back(std::move(o));
  }

  void placeCar(btRigidBody& body, int i) {
    Vector3 p = carPosition(steps, i);
    btTransform t(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    body.setWorldTransform(t);
    // Bullet works out a kinematic body's velocity from the gap between this transform and the
    // world one. Writing both leaves no gap, so a car has zero velocity, even on the 320 m jump at
    // the end of its street.
    body.setInterpolationWorldTransform(t);
  }

  // Walkers use the counter before it is raised and cars after, matching Walker and Driver.
  // Changing that order would put this city one step out of line with OurCity.
  void step() {
    for (int i = 0; i < kWalkers; ++i) {
      btRigidBody& b = *walkers[static_cast<size_t>(i)];
      b.setLinearVelocity(btVector3(kWalkSpeed * walkerDirection(steps, i), b.getLinearVelocity().y(), 0));
      // Setting a velocity does not wake a sleeping body, and a sleeping walker would not move.
      b.activate(true);
    }
    ++steps;
    for (int i = 0; i < kCars; ++i) placeCar(*cars[static_cast<size_t>(i)], i);
    // With zero substeps allowed, Bullet advances once by exactly the time given instead of saving
    // up time, so one call is one step.
    world.stepSimulation(kStep, 0, kStep);
  }
};

// --- Steps ---------------------------------------------------------------------------------------

void BM_OurFrame(benchmark::State& state) {
  OurCity city;
  auto coins = city.world.findObjectsOfType<Coin>();
  // Touches made while the city settled are subtracted, so the counter covers the timed frames
  // only.
  int before = 0;
  for (Coin* c : coins) before += c->touches;
  for (auto _ : state) city.world.runFrame(kStep);
  int after = 0;
  for (Coin* c : coins) after += c->touches;
  state.counters["trigger events/step"] = static_cast<double>(after - before) / static_cast<double>(state.iterations());
  state.counters["contacts"] = static_cast<double>(city.world.service<PhysicsWorld>().triggerContactCount());
}
BENCHMARK(BM_OurFrame)->Unit(benchmark::kMicrosecond);

void BM_OurStep(benchmark::State& state) {
  // The fixed step alone: each FixedUpdate, then the physics step with sync and trigger dispatch.
  OurCity city;
  // Looked up once, outside the timed loop, so that the search is not measured.
  auto walkers = city.world.findObjectsOfType<Walker>();
  auto drivers = city.world.findObjectsOfType<Driver>();
  auto& physics = city.world.service<PhysicsWorld>();
  for (auto _ : state) {
    for (Walker* w : walkers) w->FixedUpdate();
    for (Driver* d : drivers) d->FixedUpdate();
    physics.step(kStep);
  }
}
BENCHMARK(BM_OurStep)->Unit(benchmark::kMicrosecond);

void BM_BareStep(benchmark::State& state) {
  BareCity city(false);
  for (auto _ : state) city.step();
}
BENCHMARK(BM_BareStep)->Unit(benchmark::kMicrosecond);

// With the tuned settings, what remains between this and BM_OurStep is mostly the engine's own
// work around Bullet.
void BM_BareStepTuned(benchmark::State& state) {
  BareCity city(true);
  for (auto _ : state) city.step();
}
BENCHMARK(BM_BareStepTuned)->Unit(benchmark::kMicrosecond);

// --- A packed crowd -----------------------------------------------------------------------------

// 150 enemies built as the melee prefab (a capsule frozen on every axis, a sphere trigger at the
// chest) jostling within 4 m of a dynamic hero capsule with its own trigger, on a ground box:
// the contact work of a fight's crowd, ours beside a bare Bullet world whose frozen bodies are
// dynamic bodies with zero factors and whose triggers pair with everything, as ours do.
constexpr int kCrowd = 150;

// The square root gives each body an equal share of the disc: r is 0.23 m for i = 0 and 3.99 m for
// i = 149. That share is about 0.34 square metres, less than the 0.38 a 0.35 m capsule covers, so
// neighbours overlap. The wobble moves each body 5 cm in and out, once in about 21 steps.
Vector3 crowdSpot(int i, int step) {
  const float a = static_cast<float>(i) * 2.399f;  // golden angle: an even disc
  const float r = 4 * std::sqrt((static_cast<float>(i) + 0.5f) / kCrowd);
  const float wobble = 0.05f * std::sin(static_cast<float>(step) * 0.3f + static_cast<float>(i));
  return {(r + wobble) * std::cos(a), 0, (r + wobble) * std::sin(a)};
}

struct TriggerCount : public Behaviour {
  int entered = 0;
  void OnTriggerEnter(Collider&) override { ++entered; }
};

struct OurCrowd {
  World world;
  std::vector<GameObject*> enemies;
  int steps = 0;
  OurCrowd() {
    auto& ground = world.createObject("ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({40, 1, 40});
    auto& hero = world.createObject("hero");
    auto& body = hero.addComponent<CapsuleCollider>();
    body.setRadius(0.4f);
    body.setHeight(1.8f);
    body.setCenter({0, 0.9f, 0});
    auto& reach = hero.addComponent<CapsuleCollider>();
    reach.setRadius(0.55f);
    reach.setCenter({0, 1, 0});
    reach.setIsTrigger(true);
    auto& rb = hero.addComponent<RigidBody>();
    rb.setMass(70);
    rb.setConstraints(RigidbodyConstraints::FreezeRotation);
    for (int i = 0; i < kCrowd; ++i) {
      auto& go = world.createObject("enemy");
      go.transform().setPosition(crowdSpot(i, 0));
      auto& capsule = go.addComponent<CapsuleCollider>();
      capsule.setRadius(0.35f);
      capsule.setHeight(1.8f);
      capsule.setCenter({0, 0.9f, 0});
      auto& sphere = go.addComponent<SphereCollider>();
      sphere.setCenter({0, 1, 0});
      sphere.setIsTrigger(true);
      auto& e = go.addComponent<RigidBody>();
      e.setMass(70);
      e.setUseGravity(false);
      e.setConstraints(RigidbodyConstraints::FreezeAll);
      go.addComponent<TriggerCount>();
      enemies.push_back(&go);
    }
  }
  // Moves the enemies through their transforms, since their bodies are frozen, then runs physics
  // alone, without the rest of a frame.
  void step() {
    ++steps;
    for (int i = 0; i < kCrowd; ++i) enemies[static_cast<size_t>(i)]->transform().setPosition(crowdSpot(i, steps));
    world.service<PhysicsWorld>().step(kStep);
  }
};

struct BareCrowd {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape groundShape{btVector3(20, 0.5f, 20)};
  // Heights again leave out the caps: 1.8 - 2 * 0.4 = 1.0 for the hero and 1.8 - 2 * 0.35 = 1.1
  // for an enemy; the reach is 0.9 + 2 * 0.55 = 2 m overall.
  btCapsuleShape heroShape{0.4f, 1.0f}, heroReach{0.55f, 0.9f}, enemyShape{0.35f, 1.1f};
  btSphereShape enemyReach{0.5f};
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  // bodies[i] and reaches[i] belong to the same enemy. Both are plain pointers into what objects
  // owns, and stay valid when that vector grows because the objects themselves do not move.
  std::vector<btRigidBody*> bodies;
  std::vector<btCollisionObject*> reaches;
  int steps = 0;
  BareCrowd() {
    world.setForceUpdateAllAabbs(false);
    auto ground = std::make_unique<btCollisionObject>();
    ground->setCollisionShape(&groundShape);
    ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addCollisionObject(ground.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
    objects.push_back(std::move(ground));
    btVector3 inertia;
    heroShape.calculateLocalInertia(70, inertia);
    auto hero = std::make_unique<btRigidBody>(70, nullptr, &heroShape, inertia);
    hero->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.9f, 0)));
    hero->setAngularFactor(0);
    world.addRigidBody(hero.get());
    objects.push_back(std::move(hero));
    trigger(&heroReach, {0, 1, 0});
    for (int i = 0; i < kCrowd; ++i) {
      enemyShape.calculateLocalInertia(70, inertia);
      auto body = std::make_unique<btRigidBody>(70, nullptr, &enemyShape, inertia);
      // The mass stays finite, so Bullet treats the body as dynamic and does the full contact
      // work, but a zero factor cancels any movement from it.
      body->setLinearFactor(btVector3(0, 0, 0));
      body->setAngularFactor(0);
      // Set before addRigidBody, which otherwise gives the body the world's gravity and undoes the
      // zero set here.
      body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body->setGravity(btVector3(0, 0, 0));
      world.addRigidBody(body.get());
      bodies.push_back(body.get());
      objects.push_back(std::move(body));
      reaches.push_back(trigger(&enemyReach, {0, 1, 0}));
    }
    // The enemies and their triggers were added at the centre; this spreads them over the disc,
    // where OurCrowd creates its own.
    place(0);
  }
  // Adds a trigger that accepts every group, other triggers and the ground included, and returns a
  // pointer that objects owns. It is kept active because this world re-boxes active objects only,
  // and place() moves it by hand.
  btCollisionObject* trigger(btCollisionShape* shape, btVector3 at) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    o->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
    o->forceActivationState(DISABLE_DEACTIVATION);
    world.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    objects.push_back(std::move(o));
    return objects.back().get();
  }
  void place(int step) {
    for (int i = 0; i < kCrowd; ++i) {
      const Vector3 p = crowdSpot(i, step);
      btTransform t(btQuaternion::getIdentity(), btVector3(p.x, 0.9f, p.z));
      bodies[static_cast<size_t>(i)]->setWorldTransform(t);
      // Bullet stretches a dynamic body's box over both transforms, so an old one left here would
      // enlarge the box and could add pairs.
      bodies[static_cast<size_t>(i)]->setInterpolationWorldTransform(t);
      // A frozen body has no velocity and would soon fall asleep, after which its box would no
      // longer follow it.
      bodies[static_cast<size_t>(i)]->activate(true);
      reaches[static_cast<size_t>(i)]->setWorldTransform(
          btTransform(btQuaternion::getIdentity(), btVector3(p.x, 1, p.z)));
    }
  }
  void step() {
    place(++steps);
    world.stepSimulation(kStep, 0, kStep);
  }
};

void BM_OurPackedCrowd(benchmark::State& state) {
  OurCrowd crowd;
  // One simulated second before timing, so that building the first pairs and contacts is not
  // measured.
  for (int i = 0; i < 50; ++i) crowd.step();
  for (auto _ : state) crowd.step();
  state.counters["trigger contacts"] = static_cast<double>(crowd.world.service<PhysicsWorld>().triggerContactCount());
}
BENCHMARK(BM_OurPackedCrowd)->Unit(benchmark::kMicrosecond);

void BM_BarePackedCrowd(benchmark::State& state) {
  BareCrowd crowd;
  for (int i = 0; i < 50; ++i) crowd.step();
  for (auto _ : state) crowd.step();
  // Counts contact manifolds for solid pairs as well as triggers, so it is not the same measure as
  // the trigger contacts reported for our world.
  state.counters["manifolds"] = static_cast<double>(crowd.dispatcher.getNumManifolds());
}
BENCHMARK(BM_BarePackedCrowd)->Unit(benchmark::kMicrosecond);

// --- Casts ---------------------------------------------------------------------------------------

struct Cast {
  Vector3 origin, direction;
};

// The fixed seed gives the ray and sphere benchmarks the same 1000 casts. Braced initialisers are
// evaluated left to right, so the order of the random draws is fixed too. Tilt is a slope against
// a horizontal part of length 1, from about 17 degrees down to 6 up; normalizing makes the cast
// length a distance in metres.
std::vector<Cast> casts() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> across(-kHalfCity, kHalfCity), height(0.5f, 20), turn(0, 2 * kPi),
      tilt(-0.3f, 0.1f);
  std::vector<Cast> out;
  for (int i = 0; i < 1000; ++i) {
    float a = turn(rng);
    out.push_back({{across(rng), height(rng), across(rng)}, Vector3{std::cos(a), tilt(rng), std::sin(a)}.normalized()});
  }
  return out;
}

void BM_Raycast1000(benchmark::State& state) {
  OurCity city;
  auto& physics = city.world.service<PhysicsWorld>();
  auto list = casts();
  int hits = 0;
  for (auto _ : state) {
    for (const Cast& c : list) {
      RaycastHit hit;
      hits += physics.raycast(c.origin, c.direction, hit, 100) ? 1 : 0;
    }
  }
  // One iteration is 1000 casts, so the microseconds reported, divided by 1000, are the time of
  // one: the 3 us goal means under 3000 here.
  state.SetItemsProcessed(state.iterations() * 1000);
  state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations() * 1000);
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMicrosecond);

// The same origins and directions as BM_Raycast1000, so the difference in time is the price of
// sweeping a 0.5 m sphere.
void BM_SphereCast1000(benchmark::State& state) {
  OurCity city;
  auto& physics = city.world.service<PhysicsWorld>();
  auto list = casts();
  int hits = 0;
  for (auto _ : state) {
    for (const Cast& c : list) {
      RaycastHit hit;
      hits += physics.sphereCast(c.origin, 0.5f, c.direction, hit, 100) ? 1 : 0;
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations() * 1000);
}
BENCHMARK(BM_SphereCast1000)->Unit(benchmark::kMicrosecond);

void BM_BareRaycast1000(benchmark::State& state) {
  BareCity city(true);
  auto list = casts();
  int hits = 0;
  for (auto _ : state) {
    for (const Cast& c : list) {
      btVector3 from(c.origin.x, c.origin.y, c.origin.z);
      // The direction has length 1, so this ends the ray at the same 100 m as our casts.
      btVector3 to = from + btVector3(c.direction.x, c.direction.y, c.direction.z) * 100;
      // A new callback for each ray, because it keeps the closest hit so far. Its default group is
      // the walkers' one, which the masks of statics, coins and cars accept, so a coin also counts
      // as a hit.
      btCollisionWorld::ClosestRayResultCallback cb(from, to);
      city.world.rayTest(from, to, cb);
      hits += cb.hasHit() ? 1 : 0;
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations() * 1000);
}
BENCHMARK(BM_BareRaycast1000)->Unit(benchmark::kMicrosecond);

}  // namespace
