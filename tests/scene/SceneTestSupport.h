#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/EventBinding.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/SceneError.h"
#include "tests/support/TestSupport.h"

// Components and an assets folder of their own for the scene tests.
namespace scenetest {

/// Where and when scene components were made and woken, shared by every probe.
struct Trace {
  std::mutex mutex;
  std::vector<std::thread::id> constructedOn;
  std::vector<std::thread::id> awokenOn;
  std::vector<std::string> events;
  void clear();
};
Trace& trace();

class ScProbe : public engine::Behaviour {
 public:
  ScProbe();
  std::string label;
  int count = 0;
  float speed = 1;
  bool flag = false;
  engine::Vector3 offset;
  engine::Color tint;
  engine::Ref<engine::GameObject> target;
  engine::Ref<ScProbe> buddy;
  std::vector<int> levels;
  std::vector<engine::Ref<engine::GameObject>> targets;
  engine::PrefabRef spawn;
  engine::EventBinding onPress;

  void Awake() override;
  void OnEnable() override;
  void Ping() { ++count; }
  void Add(int n) { count += n; }
  void Say(std::string text) { label = std::move(text); }
};

/// A plain component, for references that need one type and find another.
class ScOther : public engine::Component {
 public:
  int value = 0;
};

/// A behaviour that notes, every Update, what it sees of a scene switch in progress.
class ScWatcher : public engine::Behaviour {
 public:
  std::string lookFor;
  void Update() override;
};

/// A fresh launch (its own Runtime, which the fixtures' worlds belong to) and a fresh assets folder
/// for one test: scenes/, prefabs/, a build list; assetsRoot() points at it.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Writes scenes/<file> and a build list naming each given scene, in order.
  void writeScene(const std::string& file, const std::string& text);
  void writePrefab(const std::string& file, const std::string& text);
  void writeBuildList(const std::vector<std::pair<std::string, std::string>>& nameAndFile);
  std::filesystem::path root() const { return dir_.path(); }

  engine::Runtime runtime_;
  testsupport::TempDir dir_;
};

/// Texts of errors, for comparing with expectations.
std::vector<std::string> texts(const engine::SceneErrors& errors);

}  // namespace scenetest
