// What the level controller switches on before the first frame, and what it does when the
// scene's lists do not cover the index it is asked for.
#include <gtest/gtest.h>

#include "game/frontend/PlayerSelectionManger.h"
#include "game/frontend/menuMangaer.h"
#include "game/level/LevelManager.h"
#include "game/player/follow.h"
#include "game/session/Session.h"
#include "game/session/SettingsKeys.h"
#include "tests/level/CodeLevel.h"
#include "tests/level/LevelTestSupport.h"

using namespace engine;
using namespace leveltest;

namespace {

// Lists the indices whose own active flag is set, in ascending order, so a result can be compared
// directly with an expected vector. Entries are dereferenced without a null check, so the list
// must be fully filled.
std::vector<int> activeIndices(const std::vector<GameObject*>& list) {
  std::vector<int> out;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->activeSelf()) out.push_back(static_cast<int>(i));
  return out;
}

// Tests with a single setup use this world. Tests that loop over cases build a local World per
// case, so no object from one case is left in the next.
class LevelListsTest : public FreshLaunch {
 protected:
  World world;
};

TEST_F(LevelListsTest, ModePicksTheLayoutListAndLevelNumItsEntry) {
  struct Case {
    int mode;
    int level;
    std::vector<int> normal, hard, easy;
  };
  // Mode chooses the list and LevelNum the entry: mode 2 with level 9 expects index 9 in the hard
  // list and nothing in the other two.
  const Case cases[] = {
      {0, 3, {}, {}, {3}},                                           // Easy is the ViviveMode list, not NormalMode
      {1, 3, {3}, {}, {}}, {2, 9, {}, {9}, {}}, {3, 3, {}, {}, {}},  // any other mode shows no layout
      {-1, 0, {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + ", level " + std::to_string(c.level));
    CaseLaunch launch(store);
    World w;
    store.clear();
    storeValue("Mode", c.mode);
    // Mode and LevelNum are written before the level is built, because the timer looks up its
    // maxTimer entry as soon as it is created.
    session().LevelNum = c.level;
    CodeLevel level(w);
    w.runFrame(kFrame);
    EXPECT_EQ(activeIndices(level.normal), c.normal);
    EXPECT_EQ(activeIndices(level.hard), c.hard);
    EXPECT_EQ(activeIndices(level.vivive), c.easy);
    // The level and objective entries follow LevelNum alone: with mode 3 and level 3 no layout is
    // on, yet entry 3 of both these lists is.
    EXPECT_EQ(activeIndices(level.levels), std::vector<int>{c.level});
    EXPECT_EQ(activeIndices(level.objectives), std::vector<int>{c.level});
  }
}

TEST_F(LevelListsTest, ChosenHeroButtonsAndCarouselEntryAreTheOnlyOnesActive) {
  // Entries the scene left on are switched off: only the chosen ones remain.
  session().playerNum = 1;
  // Two independent choices are at work: playerNum 1 picks the hero and its buttons, while
  // SelectedPlayer 4 picks the carousel entry. Player4 set to 1 marks that character as bought;
  // without it the carousel would fall back to 0.
  storeValue("SelectedPlayer", 4);
  storeValue("Player4", 1);
  CodeLevel level(world);
  level.heroes[0]->setActive(true);
  level.heroButtons[0]->setActive(true);
  world.runFrame(kFrame);
  EXPECT_EQ(activeIndices(level.heroes), std::vector<int>{1});
  EXPECT_EQ(activeIndices(level.heroButtons), std::vector<int>{1});
  EXPECT_EQ(activeIndices(level.selection), std::vector<int>{4});
  EXPECT_EQ(level.controller->PlayerNumber, 4);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST_F(LevelListsTest, AStoredCharacterNeverBoughtIsNotPlayed) {
  struct Case {
    int stored;
    bool bought;
    int played;
  };
  // An unbought character falls back to 0, so a stored 3 plays as 3 with its purchase flag and as
  // 0 without it. Character 0 needs no flag.
  for (Case c : {Case{3, false, 0}, Case{3, true, 3}, Case{1, false, 0}, Case{0, false, 0}}) {
    SCOPED_TRACE(std::to_string(c.stored) + (c.bought ? " bought" : " locked"));
    CaseLaunch launch(store);
    World w;
    store.clear();
    storeValue("SelectedPlayer", c.stored);
    if (c.bought) storeValue(("Player" + std::to_string(c.stored)).c_str(), 1);
    CodeLevel level(w);
    w.runFrame(kFrame);
    EXPECT_EQ(level.controller->PlayerNumber, c.played);
    EXPECT_EQ(activeIndices(level.selection), std::vector<int>{c.played});
  }
}

TEST_F(LevelListsTest, StartClearsCompleteTimerAndSetsTimeScaleOne) {
  session().completeTimer = true;
  Time::setTimeScale(0);
  // The level keeps its default single target. With no target it would be won on the first frame,
  // which sets completeTimer again and would hide the reset checked here.
  CodeLevel level(world);
  world.runFrame(kFrame);
  EXPECT_FALSE(session().completeTimer);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

// The mends: an index a list lacks writes an error line naming the list and the index, that
// step is left undone, and the level goes on.
TEST_F(LevelListsTest, IndexBeyondAListIsLoggedAndTheLevelGoesOn) {
  struct Case {
    const char* name;
    CodeLevelOptions options;
    int level, mode, selected, hero;
    std::vector<std::string> errors;
  };
  // Sizes each list separately so that a case can make just one of them too short. The target
  // count stays at its default of 1, which the win at the end of each case relies on.
  auto opts = [](int levels, int objectives, int layouts, int heroes, int selection, size_t timers) {
    CodeLevelOptions o;
    o.levelCount = levels;
    o.objectiveCount = objectives;
    o.layoutCount = layouts;
    o.heroCount = heroes;
    o.selectionCount = selection;
    o.maxTimer.assign(timers, 60.0f);
    return o;
  };
  // Errors are listed in the order they are written. With level 12 the objectives list also lacks
  // the index, yet no line is expected for it: a missing objective is reported only where the
  // levels entry exists, as with level 7 against 10 levels and 5 objectives.
  const Case cases[] = {
      {"level beyond every list",
       opts(10, 10, 10, 2, 5, 10),
       12,
       0,
       0,
       0,
       {"Timer: maxTimer has no entry at index 12 (it has 10)",  // when created, before the first frame
        "LevelController: ViviveMode has no entry at index 12 (it has 10)",
        "LevelController: levels has no entry at index 12 (it has 10)"}},
      {"hard layouts shorter than the levels",
       opts(10, 10, 4, 2, 5, 10),
       6,
       2,
       0,
       0,
       {"LevelController: HardMode has no entry at index 6 (it has 4)"}},
      {"objectives shorter than the levels",
       opts(10, 5, 10, 2, 5, 10),
       7,
       1,
       0,
       0,
       {"LevelController: levelObjective has no entry at index 7 (it has 5)"}},
      {"carousel index beyond SelectionPlayer",
       opts(10, 10, 10, 2, 5, 10),
       0,
       0,
       9,
       0,
       {"LevelController: SelectionPlayer has no entry at index 9 (it has 5)"}},
      {"hero index beyond players",
       opts(10, 10, 10, 2, 5, 10),
       0,
       0,
       0,
       3,
       {"LevelController: players has no entry at index 3 (it has 2)"}},
      {"negative level index",
       opts(10, 10, 10, 2, 5, 10),
       -1,
       1,
       0,
       0,
       {"Timer: maxTimer has no entry at index -1 (it has 10)",
        "LevelController: NormalMode has no entry at index -1 (it has 10)",
        "LevelController: levels has no entry at index -1 (it has 10)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CaseLaunch launch(store);
    World w;
    store.clear();
    // Cleared before the level is built, since the timer's error is written during construction
    // and a later clear would lose it.
    log.clear();
    session().LevelNum = c.level;
    session().playerNum = c.hero;
    storeValue("Mode", c.mode);
    storeValue("SelectedPlayer", c.selected);
    CodeLevel level(w, c.options);
    w.runFrame(kFrame);
    std::vector<std::string> errors;
    for (auto& e : log.entries())
      if (e.level == LogLevel::Error) errors.push_back(e.text);
    // Comparing the whole vector checks order and wording, and also fails on an extra error line
    // that no case foresees.
    EXPECT_EQ(errors, c.errors);
    // The undone step changed nothing: no layout, level or carousel entry was switched on.
    if (c.level < 0 || c.level >= c.options.levelCount) {
      EXPECT_TRUE(activeIndices(level.levels).empty());
    }
    // Character 9 has no purchase flag either, but an index past the end is reported instead of
    // being replaced by 0, so no carousel entry comes on.
    if (c.selected >= c.options.selectionCount) {
      EXPECT_TRUE(activeIndices(level.selection).empty());
    }
    // The rest of the level still plays: clearing the targets wins it.
    level.clearTargets();
    // Two frames are needed: the targets go at the end of the first, and the second is the one
    // that finds none left and declares the win.
    w.runFrame(kFrame);
    w.runFrame(kFrame);
    EXPECT_TRUE(session().completeTimer);
    EXPECT_TRUE(log.has("SHow"));
  }
}

TEST_F(LevelListsTest, LevelManagerPutsTheChosenHeroAtTheStartPoint) {
  struct Case {
    int hero;
    Vector3 first, second;
    bool error;
  };
  const Vector3 start{5, 1, -7};
  // The chosen hero moves to the start point and the other stays at the origin. Index 2 with two
  // heroes moves neither and writes the error line.
  const Case cases[] = {
      {0, start, {0, 0, 0}, false},
      {1, {0, 0, 0}, start, false},
      {2, {0, 0, 0}, {0, 0, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("hero " + std::to_string(c.hero));
    World w;
    log.clear();
    session().playerNum = c.hero;
    auto& a = w.createObject("HeroA");
    auto& b = w.createObject("HeroB");
    auto& point = w.createObject("Start");
    point.transform().setPosition(start);
    // The component is added to a dormant object so that its players and target are in place
    // before wake lets it run.
    auto& manager = w.createDormant("LevelManager").addComponent<LevelManager>();
    manager.players = {&a, &b};
    manager.target = &point;
    w.wake(manager.gameObject());
    w.runFrame(kFrame);
    EXPECT_EQ(a.transform().position(), c.first);
    EXPECT_EQ(b.transform().position(), c.second);
    EXPECT_EQ(log.has("LevelManager: players has no entry at index 2 (it has 2)"), c.error);
  }
}

TEST_F(LevelListsTest, AFarStartKeepsTheFollowCameraWhereItWasPlacedBehindTheHero) {
  // The camera may start before the start point's move or after it (it is switched on with the
  // hero); either way it ends where it was placed relative to the hero.
  const Vector3 start{150, 0.05f, 120};
  // The heroes are created at the origin, so this world position is also the camera's offset from
  // its hero. After the move the camera belongs at (150, 9.05, 104).
  const Vector3 behind{0, 9, -16};
  for (bool cameraFirst : {true, false}) {
    SCOPED_TRACE(cameraFirst ? "camera starts first" : "camera starts after the move");
    World w;
    session().playerNum = 0;
    auto& hero = w.createObject("Hero");
    auto& other = w.createObject("Other Hero");
    auto& point = w.createObject("Start");
    point.transform().setPosition(start);
    // Position and player are both set before the wake, because the follow component measures its
    // offset from them.
    auto addCamera = [&](GameObject& of, const char* name) {
      auto& cam = w.createDormant(name);
      cam.transform().setPosition(behind);
      cam.addComponent<follow>().player = &of;
      w.wake(cam);
      return &cam;
    };
    GameObject* cam = cameraFirst ? addCamera(hero, "Camera") : nullptr;
    GameObject* otherCam = addCamera(other, "Other Camera");
    auto& manager = w.createDormant("LevelManager").addComponent<LevelManager>();
    manager.players = {&hero, &other};
    manager.target = &point;
    w.wake(manager.gameObject());
    if (!cameraFirst) cam = addCamera(hero, "Camera");
    w.runFrame(kFrame);
    EXPECT_EQ(hero.transform().position(), start);
    EXPECT_LT(Vector3::distance(cam->transform().position(), start + behind), 1e-3f);
    // Measuring against the moved hero without allowing for the move would give (-150, 8.95,
    // -136), leaving the camera far from the hero. The offset has to stay (0, 9, -16) in both
    // start orders.
    EXPECT_LT(Vector3::distance(cam->getComponent<follow>()->measuredOffset(), behind), 1e-3f);
    // A later move of 30 along z shows that the camera keeps following, not just that it was
    // placed once: it should now stand at z 120 + 30 - 16 = 134.
    hero.transform().setPosition(start + Vector3{0, 0, 30});
    w.runFrame(kFrame);
    EXPECT_LT(Vector3::distance(cam->transform().position(), start + Vector3{0, 0, 30} + behind), 1e-3f);
    EXPECT_EQ(otherCam->transform().position(), behind) << "the other hero's camera stays with the other hero";
  }
}

}  // namespace
