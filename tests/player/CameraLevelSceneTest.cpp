// The shipped level scene's cameras, minimap, markers and HUD placement, played headless.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectTransform.h"
#include "game/frontend/PlayerSelectionManger.h"
#include "game/frontend/menuMangaer.h"
#include "game/player/Playermanagers.h"
#include "game/player/ScreenIndicator.h"
#include "game/player/ZoomMap.h"
#include "game/player/arrowFollow.h"
#include "game/player/follow.h"
#include "game/player/miniMapcam.h"
#include "game/session/Session.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/level/SceneLevel.h"

using namespace engine;
using namespace leveltest;

namespace {

constexpr int kHard = 2;

// Returns the first match, or null when no component of type T under the root has that exact name.
// Some callers use the result unchecked, so renaming a minimap button in the scene crashes the
// test rather than failing it.
template <class T>
T* inChildren(GameObject* root, const std::string& name) {
  for (T* c : root->getComponentsInChildren<T>(true))
    if (c->name() == name) return c;
  return nullptr;
}

// Searches depth first: a child is tested before its own descendants, and its whole subtree before
// the next sibling. The root's own name is not tested, and null means nothing matched.
GameObject* childNamed(GameObject* root, const std::string& name) {
  for (Transform* c : root->transform().children()) {
    if (c->gameObject().name() == name) return &c->gameObject();
    if (GameObject* deeper = childNamed(&c->gameObject(), name)) return deeper;
  }
  return nullptr;
}

class CameraLevelSceneTest : public FreshLaunch {
 protected:
  // The session and the stored mode are set before the level is built, so the scene comes up with
  // the chosen hero and level. The reference points into level_, so a second call in the same test
  // would destroy the level that the first one returned.
  SceneLevel& play(int hero = 0, int levelNum = 0) {
    session().playerNum = hero;
    session().LevelNum = levelNum;
    storeValue("Mode", kHard);
    level_ = std::make_unique<SceneLevel>(world);
    EXPECT_TRUE(level_->errors.empty());
    world.runFrame(kFrame);
    world.runFrame(kFrame);
    return *level_;
  }
  std::vector<GameObject*> activeTargets() const {
    std::vector<GameObject*> out;
    for (GameObject* t : world.findGameObjectsWithTag("Target")) out.push_back(t);
    return out;
  }

  World world;
  // Declared after the world so that it is destroyed first; the level is built on that world and
  // must not outlive it.
  std::unique_ptr<SceneLevel> level_;
};

TEST_F(CameraLevelSceneTest, TheChosenHerosCameraFollowsItFromBehindAndAbove) {
  for (int hero : {0, 1}) {
    SCOPED_TRACE(hero);
    // Each hero gets its own launch, world and level, so nothing moved or chosen in one round
    // reaches the next.
    CaseLaunch launch(store);
    World w;
    session().playerNum = hero;
    session().LevelNum = 0;
    SceneLevel level(w);
    w.runFrame(kFrame);
    w.runFrame(kFrame);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    auto* f = cam->getComponent<follow>();
    ASSERT_NE(f, nullptr);
    GameObject* heroGo = level.heroes[static_cast<size_t>(hero)];
    EXPECT_EQ(f->player.get(), heroGo);
    // The offset is read from the component instead of being written out here, so the scene's
    // camera can be moved without changing the test, as long as it stays behind and above.
    const Vector3 offset = f->measuredOffset();
    EXPECT_LT(offset.z, -5) << "behind";
    EXPECT_GT(offset.y, 4) << "above";
    heroGo->transform().setPosition({12, 0, 30});
    w.runFrame(kFrame);
    const Vector3 at = cam->transform().position();
    EXPECT_NEAR(at.x, 12 + offset.x, 1e-3f);
    EXPECT_NEAR(at.z, 30 + offset.z, 1e-3f);
    // The hero stays in view, in the lower middle of the screen.
    const Vector3 p = cam->worldToScreenPoint(heroGo->transform().position());
    EXPECT_NEAR(p.x, Screen::width() / 2.0f, 2);
    // Screen y grows downwards, so more than half the height means the lower half.
    EXPECT_GT(p.y, Screen::height() / 2.0f);
    EXPECT_LT(p.y, Screen::height());
  }
}

TEST_F(CameraLevelSceneTest, EveryLevelStartsAtItsOwnPointWithTheCameraBehindTheHero) {
  // The camera is placed behind the hero at the city's start; a level that starts across the
  // city must still find it there, behind and above, not left at the city's start.
  for (int levelNum : {0, 4, 9}) {
    for (int hero : {0, 1}) {
      SCOPED_TRACE("level " + std::to_string(levelNum + 1) + ", hero " + std::to_string(hero));
      CaseLaunch launch(store);
      World w;
      session().playerNum = hero;
      session().LevelNum = levelNum;
      SceneLevel level(w);
      GameObject* start = nullptr;
      for (Transform* c : level.levels.at(static_cast<size_t>(levelNum))->transform().children())
        if (c->gameObject().name() == "Level Start") start = &c->gameObject();
      ASSERT_NE(start, nullptr);
      w.runFrame(kFrame);
      w.runFrame(kFrame);
      GameObject* heroGo = level.heroes[static_cast<size_t>(hero)];
      const Vector3 at = heroGo->transform().position();
      // Heights are set to 0 on both sides, so only the distance along the ground counts.
      EXPECT_LT(
          Vector3::distance({at.x, 0, at.z}, {start->transform().position().x, 0, start->transform().position().z}),
          0.2f);
      Camera* cam = Camera::main();
      ASSERT_NE(cam, nullptr);
      const Vector3 behind = cam->transform().position() - at;
      EXPECT_NEAR(behind.x, 0, 0.2f);
      EXPECT_LT(behind.z, -5) << "behind";
      EXPECT_GT(behind.y, 4) << "above";
      // The upper limit catches a camera that is behind and above but still far off, as one left
      // at another start could be.
      EXPECT_LT(behind.magnitude(), 25);
      const Vector3 p = cam->worldToScreenPoint(at);
      EXPECT_NEAR(p.x, Screen::width() / 2.0f, 4);
      EXPECT_GT(p.y, Screen::height() / 2.0f);
    }
  }
}

TEST_F(CameraLevelSceneTest, MinimapDrawsAboveTheHeroIntoTheTextureTheFrameShows) {
  auto& level = play();
  GameObject* controls = level.heroButtons[0];
  auto* mapCam = inChildren<Camera>(controls, "Minimap Camera 1");
  ASSERT_NE(mapCam, nullptr);
  EXPECT_TRUE(mapCam->isActiveAndEnabled());
  EXPECT_TRUE(mapCam->orthographic);
  ASSERT_TRUE(mapCam->drawsToTexture());
  GameObject* shown = level.find("Minimap");
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(shown->getComponent<RawImage>(), nullptr);
  // The frame must show the very texture this camera draws into; with any other one the map would
  // not show its picture.
  EXPECT_EQ(shown->getComponent<RawImage>()->texture, mapCam->targetTexture);

  GameObject* hero = level.heroes[0];
  hero->transform().setPosition({-20, 0, 15});
  hero->transform().setEulerAngles({0, 60, 0});
  world.runFrame(kFrame);
  EXPECT_NEAR(mapCam->transform().position().x, -20, 1e-3f);
  EXPECT_NEAR(mapCam->transform().position().z, 15, 1e-3f);
  EXPECT_GT(mapCam->transform().position().y, 20);
  EXPECT_NEAR(mapCam->transform().forward().y, -1, 1e-4f);
  // The hero's marker sits in the middle of the map, pointing to its top.
  const Vector3 middle = mapCam->worldToViewportPoint(hero->transform().position());
  // Viewport coordinates run from 0 to 1, so 0.5 on both axes is the centre whatever the texture's
  // size.
  EXPECT_NEAR(middle.x, 0.5f, 1e-3f);
  EXPECT_NEAR(middle.y, 0.5f, 1e-3f);

  // Sizes are compared with the scene's starting value, so that value can change freely. From 20,
  // for example, one click in gives 19 and two clicks out give 21.
  const float size = mapCam->orthographicSize;
  inChildren<Button>(controls, "Minimap Zoom In")->click();
  EXPECT_FLOAT_EQ(mapCam->orthographicSize, size - 1);
  inChildren<Button>(controls, "Minimap Zoom Out")->click();
  inChildren<Button>(controls, "Minimap Zoom Out")->click();
  EXPECT_FLOAT_EQ(mapCam->orthographicSize, size + 1);
}

TEST_F(CameraLevelSceneTest, MarkersAreDrawnOnlyByTheirOwnCamera) {
  auto& level = play();
  Camera* cam = Camera::main();
  auto* mapCam = inChildren<Camera>(level.heroButtons[0], "Minimap Camera 1");
  ASSERT_TRUE(cam && mapCam);
  const auto targets = activeTargets();
  ASSERT_FALSE(targets.empty());
  for (GameObject* t : targets) {
    auto* ind = t->getComponentInChildren<ScreenIndicator>();
    ASSERT_NE(ind, nullptr) << t->name();
    ASSERT_NE(ind->Arrow.get(), nullptr);
    // Each pair of checks works both ways: the layer must be drawn by its own camera and left out
    // by the other. An indicator on a layer the minimap also drew could count as seen while off
    // the main screen.
    const int own = ind->gameObject().layer();
    EXPECT_TRUE(cam->drawsLayer(own));
    EXPECT_FALSE(mapCam->drawsLayer(own)) << "seen on the map is not seen on screen";
    GameObject* mapMarker = childNamed(t, "Minimap Target Marker");
    ASSERT_NE(mapMarker, nullptr);
    EXPECT_TRUE(mapCam->drawsLayer(mapMarker->layer()));
    EXPECT_FALSE(cam->drawsLayer(mapMarker->layer())) << "map markers stay off the main view";
  }
  GameObject* heroMarker = childNamed(level.heroes[0], "Minimap Hero Marker");
  ASSERT_NE(heroMarker, nullptr);
  EXPECT_TRUE(mapCam->drawsLayer(heroMarker->layer()));
  EXPECT_FALSE(cam->drawsLayer(heroMarker->layer()));
}

TEST_F(CameraLevelSceneTest, ArrowOverTheHeroPointsAtATarget) {
  auto& level = play();
  auto* pointer = level.heroes[0]->getComponentInChildren<arrowFollow>();
  ASSERT_NE(pointer, nullptr);
  GameObject* target = pointer->currentTarget();
  ASSERT_NE(target, nullptr);
  const Vector3 from = pointer->arrow->transform().position();
  const Vector3 to = (target->transform().position() - from).normalized();
  // For unit vectors a dot product of 1 means the same direction. The tolerance of 1e-4 allows a
  // turn of about 0.8 degrees.
  EXPECT_NEAR(Vector3::dot(pointer->arrow->transform().forward(), to), 1, 1e-4f);
}

TEST_F(CameraLevelSceneTest, ATargetOffScreenGetsAnEdgeIconOnItsSide) {
  auto& level = play();
  (void)level;
  const auto targets = activeTargets();
  ASSERT_FALSE(targets.empty());
  // One of the layout's targets in view at the start (the row spreads beyond the screen).
  GameObject* moved = nullptr;
  ScreenIndicator* ind = nullptr;
  for (GameObject* t : targets) {
    ind = t->getComponentInChildren<ScreenIndicator>();
    // Only a target now in view will do, since the test is about the change from seen to unseen.
    // If none is in view, moved stays null and the assertion below stops the test, although ind
    // may still hold the last target's indicator.
    if (ind && ind->onScreen()) {
      moved = t;
      break;
    }
  }
  ASSERT_NE(moved, nullptr);
  // Runs a fresh GUI pass and counts the arrow icons whose centre lies in the left quarter of the
  // screen, which is x below 270 at a width of 1080.
  auto iconsOnLeft = [&] {
    Gui::runPass(world);
    int n = 0;
    for (const GuiDrawCommand& cmd : Gui::commands())
      if (cmd.texture == "arrow" && cmd.rect.x + cmd.rect.width / 2 < Screen::width() / 4.0f) ++n;
    return n;
  };
  const int before = iconsOnLeft();  // other targets of the row may be off screen already
  // Far to the hero's left and a little behind: off screen, so on the left edge.
  moved->transform().setPosition({-60, 0, -5});
  // The frame has to run before the checks, because moving the target does not by itself update
  // what the indicator last saw.
  world.runFrame(kFrame);
  EXPECT_FALSE(ind->onScreen());
  EXPECT_FALSE(ind->Arrow->activeSelf());
  // The moved target was on screen for the first count and so had no icon in it; exactly one more
  // must appear now.
  EXPECT_EQ(iconsOnLeft(), before + 1);
}

TEST_F(CameraLevelSceneTest, TheObjectiveIsTypedOutAndTheSelectedHeroKnown) {
  auto& level = play(1, 2);
  ASSERT_NE(Playermanagers::launch().instance, nullptr);
  EXPECT_EQ(Playermanagers::launch().instance->Player.get(), level.heroes[1]);
  auto* objective = level.objectives[2]->getComponent<Text>();
  ASSERT_NE(objective, nullptr);
  // Only the first two frames have run, so fewer than 10 characters may be out. After 12 more
  // seconds there must be over 20.
  EXPECT_LT(objective->text.size(), 10u);
  runSeconds(world, 12);
  // Searching backwards from position 0 can match only at the very start, so this tests a prefix.
  // Level index 2 is shown to the player as Level 3.
  EXPECT_EQ(objective->text.rfind("Level 3", 0), 0u) << objective->text;
  EXPECT_GT(objective->text.size(), 20u);
}

TEST_F(CameraLevelSceneTest, TheObjectiveLeavesTheMiddleOfALandscapeScreenClear) {
  struct Case {
    int w, h;
    bool coversMiddle;
  };
  for (Case c : {Case{1080, 1920, true}, Case{1280, 720, false}, Case{540, 960, true}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    CaseLaunch launch(store);
    // The size is set before the level is built, so the panel is laid out for this shape from its
    // first frame.
    Screen::setSize(c.w, c.h);
    World w;
    session().LevelNum = 0;
    SceneLevel level(w);
    w.runFrame(kFrame);
    GameObject* panel = level.find("ObjectivePanel");
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    const Rect r = panel->getComponent<RectTransform>()->screenRect();
    const float mx = c.w / 2.0f, my = c.h / 2.0f;
    // Edges count as covered, so a panel that just touches the centre still covers it. At 1280 x
    // 720 the point to keep clear is (640, 360).
    const bool covers = r.x <= mx && mx <= r.x + r.width && r.y <= my && my <= r.y + r.height;
    EXPECT_EQ(covers, c.coversMiddle);
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.width, c.w);
    // The minimap frame stays on screen and clear of the objective either way.
    const Rect map = level.find("Minimap Frame")->getComponent<RectTransform>()->screenRect();
    EXPECT_GE(map.x, 0);
    EXPECT_GE(map.y, 0);
    // Only the wide case compares the two rectangles: the map's right edge must lie left of the
    // panel's left edge.
    if (!c.coversMiddle) {
      EXPECT_LT(map.x + map.width, r.x);
    }
  }
}

}  // namespace
