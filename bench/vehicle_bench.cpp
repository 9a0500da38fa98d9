// One physics step of the street traffic: 30 traffic cars driven round two looped routes by
// their waypoint followers (kinematic bodies with trigger boxes) and one raycast car driven at
// full throttle in a wide turn, through our World; beside a bare Bullet world of the same bodies,
// with the traffic moved along the same loops and the same Bullet raycast vehicle. Goal: ours at
// most 1.3x the bare step.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/RigidBody.h"
#include "sdk/vehicles/CarController.h"
#include "sdk/vehicles/WaypointFollower.h"
#include "sdk/vehicles/WaypointRoute.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
constexpr int kTraffic = 30;
constexpr float kTrafficSpeed = 8;
constexpr float kHalf = 150;  // each loop is a 300 m square, one per street pair
constexpr float kLanes[2] = {-40, 40};

// Valid for k 0 to 3, in driving order: down the x - 3 side towards negative z, 6 m across, and
// back up the x + 3 side.
Vector3 corner(int route, int k) {
  const float x = kLanes[route];
  const Vector3 corners[4] = {{x - 3, 0, kHalf}, {x - 3, 0, -kHalf}, {x + 3, 0, -kHalf}, {x + 3, 0, kHalf}};
  return corners[k];
}
// Where traffic car i starts: spread along the first leg of its route.
Vector3 trafficStart(int i) {
  // Even cars take route 0 and odd ones route 1; the constructor below picks each follower's route
  // by the same i % 2, so the two must change together.
  const int route = i % 2;
  // Cars 0 and 1 start at z = 140 and each later pair 18 m further on; the last pair has along =
  // -140 + 14 * 18 = 112, so z = -112, still on the 300 m leg.
  const float along = -kHalf + 10 + static_cast<float>(i / 2) * 18;
  return {kLanes[route] - 3, 0, -along};
}

// --- Ours ----------------------------------------------------------------------------------------

struct OurStreets {
  Runtime runtime;
  World world;
  CarController* driver = nullptr;
  OurStreets() {
    InputState::reset();
    auto& ground = world.createObject("Ground");
    // A 1 m thick box centred at -0.5 puts the road surface at y = 0, the height the route points
    // use.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({600, 1, 600});
    WaypointRoute* routes[2];
    for (int r = 0; r < 2; ++r) {
      auto& route = world.createObject("Route");
      routes[r] = &route.addComponent<WaypointRoute>();
      for (int k = 0; k < 4; ++k) {
        auto& p = world.createObject("Point");
        p.transform().setParent(&route.transform());
        p.transform().setPosition(corner(r, k));
      }
    }
    for (int i = 0; i < kTraffic; ++i) {
      auto& car = world.createObject("Traffic");
      car.setTag("Traffic");
      car.transform().setPosition(trafficStart(i));
      car.transform().setEulerAngles({0, 180, 0});
      auto& box = car.addComponent<BoxCollider>();
      box.setSize({2, 1.6f, 4.6f});
      box.setCenter({0, 0.95f, 0});  // clear of the road, as the prefab's: a trigger need not meet it
      box.setIsTrigger(true);
      auto& f = car.addComponent<WaypointFollower>();
      f.route = routes[i % 2];
      f.speed = kTrafficSpeed;
    }
    auto& car = world.createObject("Car");
    car.transform().setPosition({0, 0.8f, 0});
    car.addComponent<RigidBody>().setMass(1150);
    auto& solid = car.addComponent<BoxCollider>();
    solid.setSize({1.8f, 0.8f, 4.2f});
    solid.setCenter({0, 0.35f, 0});
    car.addComponent<RaycastVehicle>();
    driver = &car.addComponent<CarController>();
    driver->usePlayerInput = false;
    driver->setInput({0.3f, 1, false});
    // Fifty steps of 0.02 s let one simulated second pass before timing starts, so the car's drop
    // onto its wheels is not measured. The bare side runs the same number.
    for (int i = 0; i < 50; ++i) world.runFrame(kStep);
  }
};

// --- Bare Bullet -------------------------------------------------------------------------------

struct BareStreets {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // The world is given the addresses of the four members above it, so they have to be declared,
  // and thus constructed, before it.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // Bullet boxes take half extents: 300, 0.5, 300 here is the 600 x 1 x 600 ground of our world,
  // and the two shapes below halve the traffic and car sizes in the same way.
  btBoxShape groundShape{btVector3(300, 0.5f, 300)};
  btBoxShape trafficShape{btVector3(1, 0.8f, 2.3f)};
  btBoxShape chassisShape{btVector3(0.9f, 0.4f, 2.1f)};
  // Bullet's own vehicle ray caster stands only on rigid bodies, so the ground is one (static).
  btRigidBody ground{0, nullptr, &groundShape};
  std::vector<std::unique_ptr<btCollisionObject>> traffic;
  std::vector<float> along;  // metres driven round the loop, per traffic car
  std::unique_ptr<btRigidBody> chassis;
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;

  BareStreets() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet then refreshes the bounds of active objects only, so the sleeping ground costs
    // nothing here while the traffic, which is kept active, is still updated after each move.
    world.setForceUpdateAllAabbs(false);
    // Placed before it is added, because adding computes the bounds and a sleeping body's bounds
    // are not refreshed later.
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addRigidBody(&ground, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::DefaultFilter);
    ground.forceActivationState(ISLAND_SLEEPING);
    for (int i = 0; i < kTraffic; ++i) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(&trafficShape);
      // Moved by code, and overlaps are detected without pushing anything: the counterpart of the
      // trigger boxes.
      o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      o->setActivationState(DISABLE_DEACTIVATION);
      // The mask accepts the default group only, so traffic boxes pair with the chassis but
      // neither with each other nor with the static ground.
      world.addCollisionObject(o.get(), btBroadphaseProxy::KinematicFilter, btBroadphaseProxy::DefaultFilter);
      traffic.push_back(std::move(o));
      // Distance along the loop is 290 for the first pair and 290 - 14 * 18 = 38 for the last, so
      // all start on the first leg.
      along.push_back(kHalf - 10 - static_cast<float>(i / 2) * 18 + kHalf);
    }
    btVector3 inertia;
    // A dynamic body built without an inertia vector could not be turned by any torque, so it is
    // computed from the box first.
    chassisShape.calculateLocalInertia(1150, inertia);
    chassis = std::make_unique<btRigidBody>(1150, nullptr, &chassisShape, inertia);
    // This body's origin is the centre of its box: 0.8 for the car's height plus the 0.35 collider
    // offset used in our world.
    chassis->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.15f, 0)));
    world.addRigidBody(chassis.get());
    // Set before the wheels are added, because addWheel copies these values into each wheel.
    tuning.m_suspensionStiffness = 30;
    tuning.m_suspensionCompression = 4.4f;
    tuning.m_suspensionDamping = 2.3f;
    tuning.m_frictionSlip = 2;
    tuning.m_maxSuspensionForce = 1e6f;
    raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
    vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), raycaster.get());
    // Right is x, up is y and forward is z, which the wheel mounts below rely on.
    vehicle->setCoordinateSystem(0, 1, 2);
    // Engine force does not wake a sleeping body, so the chassis must never be allowed to sleep.
    chassis->setActivationState(DISABLE_DEACTIVATION);
    for (int i = 0; i < 4; ++i) {
      // Wheels 0 and 1 are the front pair and 2 and 3 the rear. The mounts start at 1.15 - 0.35 =
      // 0.8 m, just above the 0.4 + 0.35 = 0.75 m that the wheel rays reach, so the car first
      // falls 5 cm.
      const btVector3 mount(i % 2 ? 0.8f : -0.8f, -0.35f, i < 2 ? 1.3f : -1.3f);
      vehicle->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.35f, 0.4f, tuning, i < 2).m_rollInfluence =
          0.1f;
    }
    // As an action the vehicle is updated inside stepSimulation, so step() does not call it
    // separately.
    world.addAction(vehicle.get());
    for (int i = 0; i < 50; ++i) step();
  }

  // The traffic goes round its 300 m x 6 m loop at its speed, as the followers do.
  void placeTraffic(int i) {
    // Each step adds 8 * 0.02 = 0.16 m, and 612 = 300 + 6 + 300 + 6 is the full loop, after which
    // the distance wraps to the start.
    along[static_cast<size_t>(i)] = std::fmod(along[static_cast<size_t>(i)] + kTrafficSpeed * kStep, 612.0f);
    const float s = along[static_cast<size_t>(i)];
    const float x = kLanes[i % 2];
    // One branch per leg. For s = 303 the second applies: x - 3 + 3 = x at z = -150, halfway
    // across the far end.
    btVector3 p = s < 300   ? btVector3(x - 3, 0.95f, kHalf - s)
                  : s < 306 ? btVector3(x - 3 + (s - 300), 0.95f, -kHalf)
                  : s < 606 ? btVector3(x + 3, 0.95f, -kHalf + (s - 306))
                            : btVector3(x + 3 - (s - 606), 0.95f, kHalf);
    traffic[static_cast<size_t>(i)]->setWorldTransform(btTransform(btQuaternion::getIdentity(), p));
  }

  void step() {
    for (int i = 0; i < kTraffic; ++i) placeTraffic(i);
    // Read before the step, so the 20 m/s cut-off of the engine below acts on the speed the
    // previous step left.
    const float speed = vehicle->getCurrentSpeedKmHour() / 3.6f;
    for (int i = 0; i < 4; ++i) {
      if (i < 2)
        vehicle->setSteeringValue(0.3f * 0.4f, i);
      else
        vehicle->applyEngineForce(speed < 20 ? 2400.0f : 0.0f, i);
      vehicle->setBrake(0, i);
    }
    // With zero substeps allowed, Bullet advances by exactly the time given, one step per call,
    // with no accumulator or interpolation.
    world.stepSimulation(kStep, 0, kStep);
  }
};

// --- Steps ---------------------------------------------------------------------------------------

void BM_OurTrafficStep(benchmark::State& state) {
  // Built outside the loop, so set-up and warm-up are not timed; the iterations then continue one
  // simulation rather than restarting it.
  OurStreets streets;
  for (auto _ : state) streets.world.runFrame(kStep);
  state.counters["car m/s"] = streets.driver->speed();
  state.counters["bodies"] = static_cast<double>(streets.world.service<PhysicsWorld>().bodyCount());
  // These counters describe the state after the last iteration; pairs and manifolds can be held
  // against the bare run to check that both worlds do similar collision work.
  auto& bw = streets.world.service<PhysicsWorld>().scene().dynamicsWorld();
  state.counters["pairs"] = bw.getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs();
  state.counters["manifolds"] = bw.getDispatcher()->getNumManifolds();
  state.counters["objects"] = bw.getNumCollisionObjects();
}
BENCHMARK(BM_OurTrafficStep)->Unit(benchmark::kMicrosecond);

void BM_BareTrafficStep(benchmark::State& state) {
  BareStreets streets;
  for (auto _ : state) streets.step();
  state.counters["car m/s"] = streets.vehicle->getCurrentSpeedKmHour() / 3.6;
  state.counters["pairs"] = streets.world.getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs();
  state.counters["manifolds"] = streets.world.getDispatcher()->getNumManifolds();
}
BENCHMARK(BM_BareTrafficStep)->Unit(benchmark::kMicrosecond);

}  // namespace
