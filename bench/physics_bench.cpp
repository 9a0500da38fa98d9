// One physics step of a city block (50 walking capsules, 30 kinematic cars moved every step,
// 100 coin triggers, 400 buildings) through our World, beside a bare Bullet world of the same
// bodies; and ray and sphere casts across it. Goals: our step at most 1.3x the bare one, a cast
// under 3 us.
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

constexpr float kStep = 0.02f;
constexpr int kGrid = 20;  // 20 x 20 buildings
constexpr float kBlock = 16;  // a 10 m building and a 6 m street
// 20 * 16 / 2 = 160, so the city spans -160 to 160 on both axes.
constexpr float kHalfCity = kGrid * kBlock / 2;
constexpr int kWalkers = 50;
constexpr int kCars = 30;
constexpr int kCoins = 100;
constexpr float kWalkSpeed = 3;
constexpr float kCarStep = 0.2f;  // 10 m/s

// Streets run between the buildings, at these offsets from the city's edge.
float street(int i) { return -kHalfCity + kBlock * static_cast<float>(i % kGrid); }
// Since i * 7 modulo 21 can only be 0, 7 or 14, buildings are 10, 17 or 24 m high.
float buildingHeight(int i) { return 10 + static_cast<float>((i * 7) % 21); }
// Column is i % 20, row is i / 20. The centre lies 8 m past the street line, so a 10 m building
// covers 3 to 13 m of its block and leaves 3 m free on both sides of each line. Half the height as
// y puts its base on the ground.
Vector3 buildingCenter(int i) {
  return {street(i % kGrid) + kBlock / 2, buildingHeight(i) / 2, street(i / kGrid) + kBlock / 2};
}
// The z lies on a street's centre line, so walking along x stays clear of the buildings. Feet
// start 5 cm above the ground and drop during the warm-up steps.
Vector3 walkerStart(int i) { return {street(i * 3) + 2, 0.05f, street(i % kGrid)}; }
// At a height of 1 m, a coin of radius 0.5 hangs within reach of a 1.8 m capsule walking the same
// line.
Vector3 coinPosition(int i) { return {street(i * 7) + 3 + static_cast<float>(i % 5), 1, street(i % kGrid)}; }
// Walkers go back and forth along their street, turning every two seconds.
float walkerDirection(long step, int i) { return ((step + i * 13) / 100) % 2 ? -1.0f : 1.0f; }
// Depends only on step and index, so both worlds put a car in the same place at the same step
// count and no rounding builds up. Car 1 starts at z = -160 + 11 = -149; after 320 m, or 1600
// steps, a car jumps back to the near edge.
Vector3 carPosition(long step, int i) {
  float along = std::fmod(static_cast<float>(step) * kCarStep + static_cast<float>(i) * 11, 2 * kHalfCity);
  return {street(i) + 3, 0.75f, -kHalfCity + along};
}

// --- Ours ----------------------------------------------------------------------------------------

class Walker : public Behaviour {
 public:
  int index = 0;
  long steps = 0;
  // Borrowed from the same object. It has to be set before the first FixedUpdate, which uses it
  // unchecked.
  RigidBody* body = nullptr;
  int coins = 0;
  void FixedUpdate() override {
    Vector3 v = body->velocity();
    // The vertical speed is passed through so that gravity keeps working. The counter goes up
    // after use, so the first step is step 0, as in BareCity::step.
    body->setVelocity({kWalkSpeed * walkerDirection(steps++, index), v.y, 0});
  }
  void OnTriggerEnter(Collider&) override { ++coins; }
};

class Driver : public Behaviour {
 public:
  int index = 0;
  long steps = 0;
  // Counts up before use, because the car was already placed at step 0 when it was created.
  void FixedUpdate() override { transform().setPosition(carPosition(++steps, index)); }
};

// Counts both entering and leaving, so one walker passing through a coin adds two touches.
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
    // The slab is 1 m thick, so its top lies at y = 0, where buildings and walkers stand.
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
      // Lifts the capsule by half its height so that the object's position is at the walker's
      // feet.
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
    // BareCity also takes 50 steps before it is measured.
    for (int i = 0; i < 50; ++i) world.runFrame(kStep);  // walkers land
  }
};

// --- Bare Bullet -------------------------------------------------------------------------------

// The same pairs as ours: statics meet only what moves; coins also meet cars; cars meet no statics.
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
// Bullet pairs two objects only if each one's mask holds the other's group. Walkers accept
// everything, so the other side's mask decides. A building accepts only the dynamic group and a
// car only walkers and coins, so cars and buildings are never paired, nor are two cars.
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kCarGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kCoinGroup = btBroadphaseProxy::SensorTrigger;

// The world is built on the four members before it, so they have to stay declared above it. It
// keeps plain pointers to shapes and bodies, while the vectors own them; one capsule and one box
// shape are shared by all walkers and all cars.
struct BareCity {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> walkers;
  std::vector<std::unique_ptr<btRigidBody>> cars;
  long steps = 0;

  /// tuned: the Bullet settings our world uses (statics asleep, only active objects re-boxed).
  explicit BareCity(bool tuned) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet's default is true, which recomputes the bounds of sleeping objects too on each step.
    world.setForceUpdateAllAabbs(!tuned);
    // Bullet boxes take half extents: 170 x 0.5 x 170 is the same slab as the 340 x 1 x 340 one in
    // OurCity.
    addStatic(new btBoxShape(btVector3(kHalfCity + 10, 0.5f, kHalfCity + 10)), {0, -0.5f, 0}, false, tuned);
    for (int i = 0; i < kGrid * kGrid; ++i)
      addStatic(new btBoxShape(btVector3(5, buildingHeight(i) / 2, 5)), buildingCenter(i), false, tuned);
    for (int i = 0; i < kCoins; ++i) addStatic(new btSphereShape(0.5f), coinPosition(i), true, tuned);
    // Bullet's capsule height runs between the centres of the two end spheres: 1.0 + 2 * 0.4 = 1.8
    // m in total.
    auto* capsule = new btCapsuleShape(0.4f, 1.0f);
    shapes.emplace_back(capsule);
    for (int i = 0; i < kWalkers; ++i) {
      btVector3 inertia;
      capsule->calculateLocalInertia(70, inertia);
      auto body = std::make_unique<btRigidBody>(70, nullptr, capsule, inertia);
      Vector3 p = walkerStart(i);
      // A Bullet body's origin is the centre of its capsule, hence 0.9 m above the feet position.
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y + 0.9f, p.z)));
      // No torque can turn the body, so the capsule stays upright, as with setFreezeRotation.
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
      // Keeps the cars active. In the tuned world only active objects get their bounds refreshed,
      // so a sleeping car would leave its bounds behind.
      body->setActivationState(DISABLE_DEACTIVATION);
      // Placed before it is added, because the broadphase takes the body's first bounds from its
      // transform.
      placeCar(*body, i);
      world.addRigidBody(body.get(), kCarGroup, kDynamicGroup | kCoinGroup);
      cars.push_back(std::move(body));
    }
    for (int i = 0; i < 50; ++i) step();
  }

  // Takes ownership of the shape. A trigger gets no contact response and also accepts cars; other
  // statics accept only the dynamic group.
  void addStatic(btCollisionShape* shape, Vector3 p, bool trigger, bool tuned) {
    shapes.emplace_back(shape);
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                         (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    if (tuned) o->forceActivationState(ISLAND_SLEEPING);
    if (trigger)
      world.addCollisionObject(o.get(), kCoinGroup, kDynamicGroup | kCarGroup);
    else
      world.addCollisionObject(o.get(), kStaticGroup, kDynamicGroup);
    statics.push_back(std::move(o));
  }

  // Bullet derives a kinematic body's velocity from the gap between these two transforms. Setting
  // both moves the car without giving it any speed.
  void placeCar(btRigidBody& body, int i) {
    Vector3 p = carPosition(steps, i);
    btTransform t(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
  }

  // Walkers read the step count before it goes up and cars after, the same order as Walker and
  // Driver.
  void step() {
    for (int i = 0; i < kWalkers; ++i) {
      btRigidBody& b = *walkers[static_cast<size_t>(i)];
      b.setLinearVelocity(btVector3(kWalkSpeed * walkerDirection(steps, i), b.getLinearVelocity().y(), 0));
      // Setting a velocity does not wake a sleeping body, so it is woken explicitly.
      b.activate(true);
    }
    ++steps;
    for (int i = 0; i < kCars; ++i) placeCar(*cars[static_cast<size_t>(i)], i);
    // With 0 substeps Bullet advances once by exactly the time given, instead of saving up time
    // and cutting it into fixed steps.
    world.stepSimulation(kStep, 0, kStep);
  }
};

// --- Steps ---------------------------------------------------------------------------------------

void BM_OurFrame(benchmark::State& state) {
  OurCity city;
  auto coins = city.world.findObjectsOfType<Coin>();
  int before = 0;
  // Touches from the warm-up are summed here and subtracted afterwards.
  for (Coin* c : coins) before += c->touches;
  for (auto _ : state) city.world.runFrame(kStep);
  int after = 0;
  for (Coin* c : coins) after += c->touches;
  state.counters["trigger events/step"] = static_cast<double>(after - before) / static_cast<double>(state.iterations());
  // A snapshot taken after the last frame, not an average.
  state.counters["contacts"] = static_cast<double>(city.world.service<PhysicsWorld>().triggerContactCount());
}
BENCHMARK(BM_OurFrame)->Unit(benchmark::kMicrosecond);

void BM_OurStep(benchmark::State& state) {
  // The fixed step alone: each FixedUpdate, then the physics step with sync and trigger dispatch.
  OurCity city;
  auto walkers = city.world.findObjectsOfType<Walker>();
  auto drivers = city.world.findObjectsOfType<Driver>();
  auto& physics = city.world.service<PhysicsWorld>();
  for (auto _ : state) {
    // Velocities and car positions have to be set before the physics step that uses them.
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

void BM_BareStepTuned(benchmark::State& state) {
  BareCity city(true);
  for (auto _ : state) city.step();
}
BENCHMARK(BM_BareStepTuned)->Unit(benchmark::kMicrosecond);

// --- Casts ---------------------------------------------------------------------------------------

struct Cast {
  Vector3 origin, direction;
};

// The fixed seed gives the three cast benchmarks the same 1000 rays. Tilt runs from -0.3 to 0.1,
// so most rays point slightly down. Directions have unit length, which the bare ray test needs to
// get its range right.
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
  // One iteration is 1000 casts, so the goal of 3 us per cast means 3000 us in the time column.
  state.SetItemsProcessed(state.iterations() * 1000);
  state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations() * 1000);
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMicrosecond);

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
      // Bullet takes two end points instead of a direction and a range, so the unit direction is
      // scaled to the same 100 m.
      btVector3 to = from + btVector3(c.direction.x, c.direction.y, c.direction.z) * 100;
      // A new callback for each ray, since it keeps the closest hit so far and would cut the next
      // ray short. Its default filter belongs to the dynamic group, which coins accept, so they
      // count as hits too.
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
