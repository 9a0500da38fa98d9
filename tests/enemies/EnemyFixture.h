#pragma once

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/scene/AssetsRoot.h"
#include "game/enemies/DetectCollision.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/StickmanController.h"
#include "game/enemies/StickmanDie.h"
#include "game/enemies/stickmanSlider.h"
#include "game/enemies/stickmananimation.h"
#include "tests/nav/TestCity.h"
#include "tests/support/TestSupport.h"

namespace enemytest {

inline constexpr float kFrame = 1.0f / 60.0f;

struct Stickman {
  engine::GameObject* body = nullptr;
  engine::ObjectHandle handle;  // what tells whether the body is still there
  StickmanController* controller = nullptr;
  stickmananimation* animation = nullptr;
  StickmanDie* health = nullptr;
  engine::Animator* animator = nullptr;
  engine::NavMeshAgent* agent = nullptr;
};

struct Melee {
  engine::GameObject* body = nullptr;
  engine::ObjectHandle handle;
  EnemyController* controller = nullptr;
  DetectCollision* health = nullptr;
  engine::Animator* animator = nullptr;
  engine::NavMeshAgent* agent = nullptr;
};

/// A fresh launch with a flat ground of navigation mesh (cached in a temporary folder), a hero
/// tagged "Player" and enemies built in code the way the prefabs build them.
class EnemyFixture : public ::testing::Test {
 protected:
  EnemyFixture() {
    engine::setAssetsRoot(testsupport::sourceDir() / "assets");
    engine::AnimatorControllerLibrary::instance().setDirectory(engine::assetsRoot() / "animators");
    nav.setCacheDir(cache.path());
    navtest::addGround(world, 200);
    hero = &world.createObject("Hero");
    hero->setTag("Player");
  }

  /// A stickman at `at`; without an agent its distances are exact (nothing moves it).
  Stickman stickman(engine::Vector3 at, bool withAgent = true, bool withHealth = true) {
    Stickman s;
    s.body = &world.createDormant("Stickman");
    s.handle = s.body->handle();
    s.body->setTag("Target");
    s.body->transform().setPosition(at);
    if (withAgent) s.agent = &s.body->addComponent<engine::NavMeshAgent>();
    s.animator = &s.body->addComponent<engine::Animator>();
    s.animator->controller = "stickman";
    s.animation = &s.body->addComponent<stickmananimation>();
    s.controller = &s.body->addComponent<StickmanController>();
    if (withHealth) s.health = &s.body->addComponent<StickmanDie>();
    world.wake(*s.body);
    return s;
  }

  /// A melee enemy with `points` of health; its agent stops `stopping` metres short.
  Melee melee(engine::Vector3 at, float points = 10, float stopping = 1.5f, float lookRadius = 10) {
    Melee m;
    m.body = &world.createDormant("Melee");
    m.handle = m.body->handle();
    m.body->setTag("Target");
    m.body->transform().setPosition(at);
    m.agent = &m.body->addComponent<engine::NavMeshAgent>();
    m.agent->stoppingDistance = stopping;
    m.animator = &m.body->addComponent<engine::Animator>();
    m.animator->controller = "melee";
    m.controller = &m.body->addComponent<EnemyController>();
    m.controller->lookRadius = lookRadius;
    m.controller->distance = 100;  // far until the first frame measures
    m.health = &m.body->addComponent<DetectCollision>();
    m.health->healthPoints = points;
    m.health->mEnemyController = m.controller;
    m.controller->m_DetectCollision = m.health;
    world.wake(*m.body);
    return m;
  }

  /// An object that touches enemies: its name and tag are what they test.
  engine::GameObject& toucher(const char* name, const char* tag = "Untagged") {
    auto& go = world.createObject(name);
    if (std::string_view(tag) != "Untagged") go.setTag(tag);
    return go;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.runFrame(kFrame);
  }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

  /// Puts the hero `d` metres along x from the object (exact when the object sits at x = 0).
  void heroAt(const engine::GameObject& from, float d) {
    engine::Vector3 p = from.transform().position();
    hero->transform().setPosition({p.x + d, p.y, p.z});
  }

  engine::Runtime runtime;
  engine::LogCapture log;
  testsupport::TempDir cache;
  engine::World world;
  engine::NavigationWorld& nav = world.service<engine::NavigationWorld>();
  engine::GameObject* hero = nullptr;
};

}  // namespace enemytest
