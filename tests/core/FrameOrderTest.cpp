// Every moment of a frame, recorded from one world and held against the order World.h writes
// down: the same numbered steps, including behaviours born in the middle of a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

std::vector<std::string> g_moments;
void note(std::string moment) { g_moments.push_back(std::move(moment)); }

// Stands in for the services that join the frame (input, physics, agents and animators, drawing).
class FrameServices : public WorldSystem {
 public:
  explicit FrameServices(World&) {}
  void beginFrame(World&) override { note("events and input"); }
  void fixedStep(World&, float) override { note("physics step and triggers"); }
  void afterUpdate(World&) override { note("agents and animators"); }
  void render(World& world) override {
    note("render");
    world.runGuiPass();
  }
};

// Notes every moment it is given; the first one made spawns others mid-frame and marks one for
// destruction, once each.
class FrameMoments : public Behaviour {
 public:
  std::string label = "a";
  bool spawns = false;

  void Awake() override { note(label + ".Awake"); }
  void OnEnable() override { note(label + ".OnEnable"); }
  void Start() override {
    note(label + ".Start");
    if (spawns) StartCoroutine(waitAFrame());
  }
  void FixedUpdate() override {
    note(label + ".FixedUpdate");
    if (spawns && !fixedSpawned_) fixedSpawned_ = spawn("fixed-born");
  }
  void Update() override {
    note(label + ".Update");
    if (!spawns || updateSpawned_) return;
    updateSpawned_ = spawn("update-born");
    World& world = gameObject().world();
    if (GameObject* doomed = world.find("doomed")) world.destroy(*doomed);
    world.atEndOfFrame([] { note("scene switch"); });
  }
  void LateUpdate() override { note(label + ".LateUpdate"); }
  void OnGUI() override { note(label + ".OnGUI"); }
  void OnDisable() override { note(label + ".OnDisable"); }
  void OnDestroy() override { note(label + ".OnDestroy"); }
  void Delayed() { note(label + ".delayed call"); }

 private:
  Routine waitAFrame() {
    co_await WaitForNextFrame{};
    note(label + ".routine");
  }
  bool spawn(const std::string& name) {
    auto& born = gameObject().world().createObject(name);
    // Labelled before its Awake, so its first moments already carry its name.
    born.setActive(false);
    born.addComponent<FrameMoments>().label = name;
    born.setActive(true);
    return true;
  }
  bool fixedSpawned_ = false;
  bool updateSpawned_ = false;
};

}  // namespace

SC_COMPONENT(FrameMoments) { t.method("Delayed", &FrameMoments::Delayed); }

namespace {

class FrameOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_moments.clear();
    MainThreadQueue::instance().clear();
  }
  void TearDown() override { MainThreadQueue::instance().clear(); }
  FrameMoments& make(const std::string& label) {
    auto& go = world.createObject(label);
    go.setActive(false);
    auto& m = go.addComponent<FrameMoments>();
    m.label = label;
    go.setActive(true);
    return m;
  }
  World world;
};

// 0.02 s frames hold exactly one fixed step each.
constexpr float kOneStep = 0.02f;

TEST_F(FrameOrderTest, TwoFramesFollowTheDocumentedSteps) {
  world.service<FrameServices>();
  auto& a = make("a");
  a.spawns = true;
  make("doomed");
  a.Invoke("Delayed", 0);
  MainThreadQueue::instance().post([] { note("main-thread work"); });
  const std::vector<std::string> creation{"a.Awake", "a.OnEnable", "doomed.Awake", "doomed.OnEnable"};
  EXPECT_EQ(g_moments, creation) << "created active: Awake then OnEnable at once";

  g_moments.clear();
  world.runFrame(kOneStep);
  const std::vector<std::string> firstFrame{
      // 1. work posted from other threads, then platform events and input
      "main-thread work",
      "events and input",
      // 2. Start for what was switched on since the last frame; the fixed step (FixedUpdate on
      //    started behaviours, one made there wakes at once, then physics and triggers); Start
      //    for what was switched on during the fixed steps
      "a.Start",
      "doomed.Start",
      "a.FixedUpdate",
      "fixed-born.Awake",
      "fixed-born.OnEnable",
      "doomed.FixedUpdate",
      "physics step and triggers",
      "fixed-born.Start",
      // 3. Update: a makes update-born (which starts next frame) and marks doomed (no more calls)
      "a.Update",
      "update-born.Awake",
      "update-born.OnEnable",
      "fixed-born.Update",
      // 4. due delayed calls, then routines (none due yet)
      "a.delayed call",
      // 5. the services that follow Update
      "agents and animators",
      // 6. LateUpdate
      "a.LateUpdate",
      "fixed-born.LateUpdate",
      // 7. render, then OnGUI (skipped headless)
      "render",
      "a.OnGUI",
      "fixed-born.OnGUI",
      // 8. end of frame: destroy what was marked, then switch scene
      "doomed.OnDisable",
      "doomed.OnDestroy",
      "scene switch",
  };
  EXPECT_EQ(g_moments, firstFrame);

  g_moments.clear();
  world.runFrame(kOneStep);
  const std::vector<std::string> secondFrame{
      "events and input",
      "update-born.Start",
      "a.FixedUpdate",
      "fixed-born.FixedUpdate",
      "update-born.FixedUpdate",
      "physics step and triggers",
      "a.Update",
      "fixed-born.Update",
      "update-born.Update",
      "a.routine",  // waited one frame
      "agents and animators",
      "a.LateUpdate",
      "fixed-born.LateUpdate",
      "update-born.LateUpdate",
      "render",
      "a.OnGUI",
      "fixed-born.OnGUI",
      "update-born.OnGUI",
  };
  EXPECT_EQ(g_moments, secondFrame);
}

TEST_F(FrameOrderTest, EachFixedStepRunsFixedUpdateThenPhysicsAndNoneAtTimeScaleZero) {
  world.service<FrameServices>();
  make("a");
  world.runFrame(0);  // starts it; a zero frame holds no fixed step
  struct Case {
    const char* name;
    float timeScale;
    float frameSeconds;
    std::vector<std::string> moments;
  };
  const Case cases[] = {
      {"two steps in one frame",
       1,
       2 * kOneStep,
       {"events and input", "a.FixedUpdate", "physics step and triggers", "a.FixedUpdate", "physics step and triggers",
        "a.Update", "agents and animators", "a.LateUpdate", "render", "a.OnGUI"}},
      {"time scale 0",
       0,
       kOneStep,
       {"events and input", "a.Update", "agents and animators", "a.LateUpdate", "render", "a.OnGUI"}},
  };
  for (const auto& c : cases) {
    world.clock().timeScale = c.timeScale;
    g_moments.clear();
    world.runFrame(c.frameSeconds);
    EXPECT_EQ(g_moments, c.moments) << c.name;
  }
}

}  // namespace
