#include "tests/frontend/FrontendTestSupport.h"


#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace fronttest {

FrontendTest::FrontendTest() {
  platform.reachability = NetworkReachability::NotReachable;
  freshLaunch();
  freshWorld();
}

FrontendTest::~FrontendTest() {
  world.reset();
  runtime.reset();
}

void FrontendTest::freshLaunch() {
  runtime.emplace();
  setAssetsRoot(testsupport::sourceDir() / "assets");
  // The animators have their own folder setting; tests run from any working folder.
  AnimatorControllerLibrary::instance().setDirectory(testsupport::sourceDir() / "assets" / "animators");
  setSettings(&store);
  setPlatform(&platform);
  Time::setTimeScale(1);
}

void FrontendTest::freshWorld() {
  world = std::make_unique<World>();
  input = &world->service<InputSystem>();
  scenes = &world->service<SceneManager>();
}

void FrontendTest::relaunch() {
  world.reset();
  runtime.reset();
  freshLaunch();
  freshWorld();
}

void FrontendTest::launch(int sceneIndex) {
  auto errors = scenes->loadSceneNow(sceneIndex);
  ASSERT_TRUE(errors.empty()) << errorTexts(errors).front();
}

void FrontendTest::setOnline(bool online) {
  platform.reachability =
      online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

namespace {

// Loading threads and remote-configuration fetches are not tied to the frame clock: headless
// frames can outrun them by hundreds. Joining them here, as the headless executable does, lets
// their results land in the next frame on every run, however loaded the machine, as on a device
// where a frame lasts longer than reading a small file. (A fetch left running made the menu ask
// for its banner before the configuration allowing it had arrived.)
void waitForWorkers(World& world) {
  world.service<SceneManager>().waitForLoadingThreads();
  sdk::RemoteConfig::instance().waitForFetches();
}

}  // namespace

void FrontendTest::frame() {
  world->runFrame(kFrame);
  if (waitForLoads) waitForWorkers(*world);
}

void FrontendTest::runFor(double seconds) {
  double end = now() + seconds - 1e-6;
  while (now() < end) frame();
}

bool FrontendTest::runUntil(const std::function<bool()>& done, double maxSeconds) {
  double end = now() + maxSeconds;
  while (!done()) {
    if (now() >= end) return false;
    frame();
  }
  return true;
}

bool FrontendTest::runUntilScene(const std::string& name, double maxSeconds) {
  return runUntil([&] { return scene() == name; }, maxSeconds);
}

double FrontendTest::now() const { return world->clock().realtimeSinceStartup; }

std::string FrontendTest::scene() const { return scenes->activeSceneName(); }

void FrontendTest::click(const std::string& buttonName) {
  GameObject* go = find(buttonName);
  auto* button = go ? go->getComponent<Button>() : nullptr;
  EXPECT_TRUE(button && button->canPress()) << "no pressable button '" << buttonName << "' in " << scene();
  input->setScript({{now(), ScriptedInput::Action::Click, buttonName}});
  const size_t before = log.entries().size();
  frame();
  // A test taps only what a player could: a refused tap is a screen that hides its button.
  for (size_t i = before; i < log.entries().size(); ++i)
    EXPECT_EQ(log.entries()[i].text.rfind("Input: '" + buttonName + "' is not clicked", 0), std::string::npos)
        << log.entries()[i].text << " in " << scene();
}

GameObject* FrontendTest::find(const std::string& name) const { return world->find(name); }

GameObject* FrontendTest::findAny(const std::string& name) const {
  for (auto& go : world->objects())
    if (go->name() == name && !go->isDestroying()) return go.get();
  return nullptr;
}

bool FrontendTest::shown(const std::string& name) const {
  GameObject* go = findAny(name);
  return go && go->activeInHierarchy();
}

std::string FrontendTest::textOf(const std::string& name) const {
  GameObject* go = findAny(name);
  auto* text = go ? go->getComponent<Text>() : nullptr;
  return text ? text->text : "<missing>";
}

std::vector<std::string> FrontendTest::lines() const {
  std::vector<std::string> out;
  for (auto& e : log.entries()) out.push_back(e.text);
  return out;
}

}  // namespace fronttest
