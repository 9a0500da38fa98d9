#include <cctype>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/FileReader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Graphic.h"
#include "game/frontend/FakeProgressLoader.h"
#include "game/frontend/Loading.h"
#include "game/frontend/loding.h"
#include "game/frontend/menuMangaer.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace fronttest;
using engine::GameObject;

namespace {

// Lets a test hold the loading thread's read at fixed points: stage n waits for allow(n), and the
// test waits for the thread to pass a point (reach(n)) without sleeping.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  int allowed = 0;
  int reached = 0;
  void allow(int stage) {
    std::lock_guard lock(mutex);
    allowed = stage;
    changed.notify_all();
  }
  void waitFor(int stage) {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, std::chrono::seconds(10), [&] { return allowed >= stage; });
  }
  void reach(int point) {
    std::lock_guard lock(mutex);
    reached = point;
    changed.notify_all();
  }
  bool waitUntilReached(int point) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(10), [&] { return reached >= point; });
  }
};

class LoadingTest : public FrontendTest {
 protected:
  struct Seen {
    std::string text;
    double at;
  };
  /// The percentage texts in the order they appeared, until the scene changes.
  std::vector<Seen> percentagesUntilLeaving(double maxSeconds) {
    std::vector<Seen> seen;
    std::string start = scene();
    runUntil(
        [&] {
          if (scene() != start) return true;
          std::string t = textOf("Progress");
          if (seen.empty() || seen.back().text != t) seen.push_back({t, now()});
          return false;
        },
        maxSeconds);
    return seen;
  }
  static int percent(const std::string& text) { return std::stoi(text.substr(0, text.size() - 1)); }
};

TEST_F(LoadingTest, TheFirstLoadingScreenCountsInFakeStepsThenShowsTheRealLoad) {
  launch(1);
  auto seen = percentagesUntilLeaving(12);
  ASSERT_EQ(scene(), "Menu");
  ASSERT_GE(seen.size(), 4u);
  const char* fake[] = {"0%", "17%", "34%"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(seen[i].text, fake[i]) << i;
  for (int i = 1; i < 4; ++i) EXPECT_NEAR(seen[i].at, 3.0 * i, 0.02) << "a step every 3 s of real time";
  // The third step's 51 % gives way within the same frame to the real load, shown in the bar's
  // upper half; it only rises from there.
  int last = 50;
  for (size_t i = 3; i < seen.size(); ++i) {
    int p = percent(seen[i].text);
    EXPECT_GE(p, last) << seen[i].text;
    EXPECT_LE(p, 100);
    last = p;
  }
}

TEST_F(LoadingTest, TheBarDropsTo50WhenTheRealLoadBeginsAndRisesWithIt) {
  launch(1);
  // The loading thread reads nothing until allowed, then reports half the file read and waits
  // again: the bar's real half can be watched at fixed points.
  auto gate = std::make_shared<Gate>();
  scenes->setFileReader([gate](const std::filesystem::path& file, const std::function<void(double)>& progress) {
    gate->waitFor(1);
    progress(0.5);
    gate->reach(1);
    gate->waitFor(2);
    return engine::readFileInChunks(file, progress);
  });
  waitForLoads = false;
  runUntil([&] { return now() >= 9.2; }, 10);
  auto* loading = component<Loading>();
  EXPECT_EQ(textOf("Progress"), "50%") << "0.51 drops to 0.50 as the load begins";
  EXPECT_NEAR(loading->slider->fillAmount, 0.5f, 1e-6f);
  gate->allow(1);
  ASSERT_TRUE(gate->waitUntilReached(1));  // the thread reports, without a frame
  ASSERT_GE(loading->currentLoad().progress(), 0.25f);
  frame();
  EXPECT_EQ(textOf("Progress"), "63%") << "0.5 + 0.5 x 0.25 (half the file read is a quarter of the load)";
  gate->allow(2);
  waitForLoads = true;
  ASSERT_TRUE(runUntilScene("Menu", 1));
}

TEST_F(LoadingTest, TheThirdStepStandsAt51AndABuildListWithoutTheNextSceneLeavesTheScreenThere) {
  // A build list that ends with the first loading screen: its load of the menu cannot start.
  testsupport::TempDir assets;
  std::filesystem::copy(testsupport::sourceDir() / "assets", assets.path(), std::filesystem::copy_options::recursive);
  testsupport::writeFile(assets / "scenes/build.json", R"({"scenes": [
    {"index": 0, "name": "Splash", "file": "splash.json"}, {"index": 1, "name": "Loading", "file": "loading.json"}]})");
  relaunch();
  engine::setAssetsRoot(assets.path());  // this launch's; the next one finds the shipped folder again
  launch(1);
  runFor(9.5);
  EXPECT_EQ(scene(), "Loading");
  EXPECT_EQ(textOf("Progress"), "51%");
  auto* bar = component<Loading>()->slider.get();
  ASSERT_NE(bar, nullptr);
  EXPECT_NEAR(bar->fillAmount, 0.51f, 1e-5f);
  EXPECT_TRUE(log.contains("Scene: ")) << "the failed load is reported";
}

struct StepCase {
  int scene;
  const char* next;
  std::vector<double> stepTimes;  // when 17, 34 and 51 % appear, in seconds of game time
};

TEST_F(LoadingTest, EachScreenHasItsOwnStepsAndNextScene) {
  const std::vector<StepCase> cases = {
      {1, "Menu", {3, 6, 9}},
      {3, "Cut Scene", {2.5, 3.0, 3.5}},
      {6, "Level", {1, 2, 3}},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.scene);
    relaunch();
    launch(c.scene);
    auto seen = percentagesUntilLeaving(15);
    EXPECT_EQ(scene(), c.next);
    ASSERT_GE(seen.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(seen[i + 1].at, c.stepTimes[i], 0.02) << seen[i + 1].text;
  }
}

struct PauseCase {
  int scene;
  bool goesOn;  // real-time waits go on at time scale 0, scaled ones stand still
};

TEST_F(LoadingTest, OnlyTheFirstLoadingScreenFillsWhileTheGameIsPaused) {
  for (PauseCase c : {PauseCase{1, true}, PauseCase{3, false}, PauseCase{6, false}}) {
    SCOPED_TRACE(c.scene);
    relaunch();
    launch(c.scene);
    frame();
    engine::Time::setTimeScale(0);
    runFor(4);
    EXPECT_EQ(textOf("Progress") != "0%", c.goesOn) << textOf("Progress");
    engine::Time::setTimeScale(1);
  }
}

TEST_F(LoadingTest, TheLoadingScreensBeforeALevelFillTheRopes) {
  for (int index : {3, 6}) {
    SCOPED_TRACE(index);
    relaunch();
    store.clear();
    storeValue("RopeCount", 3);
    launch(index);
    frame();
    EXPECT_EQ(stored("RopeCount"), 10);
  }
}

TEST_F(LoadingTest, LoadingOneAsksForTheModeSelectionInterstitialAfterTwoSeconds) {
  setOnline(true);
  launch(3);
  runFor(1.9);
  EXPECT_EQ(log.count("Instance Not Found !"), 0);
  runFor(0.2);
  EXPECT_EQ(log.count("Instance Not Found !"), 1) << "the facade was asked (no ad manager in this test)";
}

TEST_F(LoadingTest, AcceptOnTheFirstLoadingScreenStartsASecondRunAndTheFirstRunLeads) {
  launch(1);
  auto* loading = component<Loading>();
  ASSERT_NE(loading, nullptr);
  runFor(4);
  EXPECT_EQ(textOf("Progress"), "17%");
  // The screen shows its privacy panel only when a scene asks it to; here the test does.
  ASSERT_NE(loading->PrivacyP.get(), nullptr);
  loading->PrivacyP->setActive(true);
  click("Accept");
  EXPECT_EQ(stored("PTC"), 1);
  EXPECT_FALSE(shown("PrivacyP"));
  EXPECT_EQ(textOf("Progress"), "0%");
  auto seen = percentagesUntilLeaving(12);
  EXPECT_EQ(scene(), "Menu");
  std::vector<std::string> texts;
  for (auto& s : seen) texts.push_back(s.text);
  ASSERT_GE(texts.size(), 4u);
  // The first run steps at 6 and 9 s, the second at 7 s: both add to the same bar, and the first
  // run's last step (68 %) hands over to the real load within its frame.
  EXPECT_EQ(texts[1], "34%");
  EXPECT_NEAR(seen[1].at, 6.0, 0.02);
  EXPECT_EQ(texts[2], "51%");
  EXPECT_NEAR(seen[2].at, 7.0, 0.02);
  EXPECT_GE(percent(texts[3]), 50) << "the real load from 9 s";
  EXPECT_NEAR(seen[3].at, 9.0, 0.02);
  EXPECT_LT(now(), 9.5) << "the first run to finish starts the load";
}

TEST_F(LoadingTest, TheSpareLoadingScreenLeadsToSceneOneAndLogsTheRawProgress) {
  GameObject& go = world->createDormant("Spare Loading");
  auto& bar = go.addComponent<engine::Image>();
  bar.fillAmount = 0;
  GameObject& label = world->createDormant("Progress");
  auto& text = label.addComponent<engine::Text>();
  auto& screen = go.addComponent<loding>();
  screen.slider = &bar;
  screen.progressText = &text;
  world->wake(label);
  world->wake(go);
  frame();
  EXPECT_EQ(text.text, "0%");
  runFor(2.9);
  EXPECT_EQ(text.text, "34%");
  ASSERT_TRUE(runUntilScene("Loading", 1.5));
  std::vector<float> logged;
  for (const std::string& line : lines())
    if (!line.empty() && (std::isdigit(static_cast<unsigned char>(line[0])))) logged.push_back(std::stof(line));
  ASSERT_FALSE(logged.empty()) << "the raw progress of every loading frame";
  for (size_t i = 0; i < logged.size(); ++i) {
    EXPECT_GE(logged[i], i ? logged[i - 1] : 0.0f);
    EXPECT_LT(logged[i], 1.0f) << "done is never logged: the scene switches first";
  }
}

}  // namespace
