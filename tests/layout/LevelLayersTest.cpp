// What draws over what on the level screen, at phone and window sizes: the icons at the screen's
// edge keep off the controls and the HUD's read-outs, the hint keeps off the controls, and the
// buttons that come up beside a car or the bike never cover the hero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/UiHitTest.h"
#include "game/player/ScreenIndicator.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "tests/layout/LevelAtSize.h"

using namespace engine;
using namespace fronttest;

namespace {

using layouttest::ScreenSize;
using layouttest::sizeText;
constexpr const auto& kSizes = layouttest::kLevelSizes;

bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

struct Part {
  GameObject* object;
  Rect rect;
};

class LevelLayersTest : public layouttest::LevelAtSizeTest {
 protected:
  /// The level at that size, its objective read and closed, as a player starts to play.
  void play(ScreenSize size) {
    playLevelAt(size);
    view = Camera::main();
  }

  /// Standing beside a car and the bike at once: both buttons and the hand up.
  void besideTheVehicles() {
    for (const char* name : {"GetInCarButton", "GetOnBikeButton", "Hand"}) {
      ASSERT_NE(findAny(name), nullptr) << name;
      findAny(name)->setActive(true);
    }
    frame();
  }

  /// Driving: the car's controls and its get-out button instead of the hero's controls.
  void driving() {
    for (const char* name : {"Controls Hero 1", "Controls Hero 2"})
      if (GameObject* go = findAny(name)) go->setActive(false);
    for (const char* name : {"Car Controls", "GetOutCarButton"}) {
      ASSERT_NE(findAny(name), nullptr) << name;
      findAny(name)->setActive(true);
    }
    frame();
  }

  static bool drawn(GameObject& go) {
    if (auto* image = go.getComponent<Image>(); image && image->enabled() && image->color.a > 0.05f) return true;
    if (auto* raw = go.getComponent<RawImage>(); raw && raw->enabled()) return true;
    auto* text = go.getComponent<Text>();
    return text && text->enabled() && !text->text.empty() && text->color.a > 0.05f;
  }
  static bool takesPresses(GameObject& go) {
    if (auto* b = go.getComponent<Button>(); b && b->canPress()) return true;
    return go.getComponent<TouchButton>() || go.getComponent<TouchJoystick>();
  }
  bool coversScreen(const Rect& r) const {
    return r.width >= static_cast<float>(Screen::width()) - 1 && r.height >= static_cast<float>(Screen::height()) - 1;
  }

  /// Every element on the level's canvases now: controls only, or everything drawn.
  std::vector<Part> parts(bool controlsOnly) {
    std::vector<GameObject*> order;
    for (Canvas* canvas : UiHitTest::canvases(*world)) UiHitTest::drawOrder(*canvas, order);
    std::vector<Part> out;
    for (GameObject* go : order) {
      auto* rt = go->getComponent<RectTransform>();
      if (!rt || !(controlsOnly ? takesPresses(*go) : drawn(*go) || takesPresses(*go))) continue;
      const Rect r = rt->screenRect();
      if (r.width <= 0 || r.height <= 0 || coversScreen(r)) continue;
      out.push_back({go, r});
    }
    return out;
  }

  /// The first target's edge icon, started.
  ScreenIndicator* indicator() {
    for (GameObject* target : world->findGameObjectsWithTag("Target"))
      if (Transform* ring = target->transform().find("Target Ring"))
        if (auto* ind = ring->gameObject().getComponent<ScreenIndicator>()) return ind;
    return nullptr;
  }

  /// The edge icon's box for an object off screen in each of 24 directions round the view.
  std::vector<Rect> edgeIcons() {
    std::vector<Rect> out;
    ScreenIndicator* ind = indicator();
    Camera* cam = view;
    EXPECT_NE(ind, nullptr);
    EXPECT_NE(cam, nullptr);
    if (!ind || !cam) return out;
    const Transform& eye = cam->transform();
    const float side = ind->iconScale() * ind->iconSize;
    for (int step = 0; step < 24; ++step) {
      const float a = static_cast<float>(step) * 15.0f * kDeg2Rad;
      const Vector3 where =
          eye.position() + eye.right() * (40 * std::sin(a)) + eye.up() * (40 * std::cos(a)) - eye.forward() * 2.0f;
      Vector2 centre;
      float angle = 0;
      if (!ind->edgePoint(where, centre, angle)) continue;
      // The box turned about its centre still lies within the circle round it.
      const float reach = side * 0.7072f;
      out.push_back({centre.x - reach, centre.y - reach, 2 * reach, 2 * reach});
    }
    return out;
  }

  /// The hero's box on screen: from the feet to the top of the head, a shoulder's width each side.
  Rect heroOnScreen() {
    GameObject* hero = find("Player");
    Camera* cam = Camera::main();
    EXPECT_NE(hero, nullptr);
    EXPECT_NE(cam, nullptr);
    if (!hero || !cam) return {};
    const Vector3 feet = hero->transform().position(), right = cam->transform().right() * 0.45f;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vector3 p :
         {feet - right, feet + right, feet + Vector3{0, 1.9f, 0} - right, feet + Vector3{0, 1.9f, 0} + right}) {
      const Vector3 s = cam->worldToScreenPoint(p);
      x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }

  void expectIconsClearOf(const std::vector<Part>& hud) {
    const std::vector<Rect> icons = edgeIcons();
    ASSERT_FALSE(icons.empty());
    for (const Part& p : hud) {
      int over = 0;
      for (const Rect& icon : icons) over += overlaps(icon, p.rect) ? 1 : 0;
      EXPECT_EQ(over, 0) << "an edge icon lies over '" << p.object->name() << "' (" << over << " of " << icons.size()
                         << " directions) " << p.rect.x << "," << p.rect.y << " " << p.rect.width << "x"
                         << p.rect.height << " first icon " << icons[0].x << "," << icons[0].y << " " << icons[0].width;
    }
  }

  /// The hero's follow camera, the one the edge icons are placed by.
  Camera* view = nullptr;
};

TEST_F(LevelLayersTest, EdgeIconsKeepOffTheControlsAndTheHud) {
  for (ScreenSize size : kSizes) {
    SCOPED_TRACE(sizeText(size));
    play(size);
    {
      SCOPED_TRACE("on foot, beside the vehicles");
      besideTheVehicles();
      expectIconsClearOf(parts(false));
    }
    {
      SCOPED_TRACE("driving");
      driving();
      expectIconsClearOf(parts(false));
    }
  }
}

TEST_F(LevelLayersTest, TheHintKeepsOffTheControls) {
  for (ScreenSize size : kSizes) {
    SCOPED_TRACE(sizeText(size));
    play(size);
    besideTheVehicles();
    GameObject* hint = find("Hint");
    ASSERT_NE(hint, nullptr) << "the hint shows for its first seconds";
    const Rect r = hint->getComponent<RectTransform>()->screenRect();
    for (const Part& p : parts(true))
      EXPECT_FALSE(overlaps(r, p.rect)) << "the hint lies over '" << p.object->name() << "'";
  }
}

// The hint sends the player to the enemies: it never covers the hero, and once an enemy is near
// (the fight about to start) it goes and does not come back when the hero steps away again.
TEST_F(LevelLayersTest, TheHintGoesForGoodOnceAnEnemyIsNear) {
  for (ScreenSize size : kSizes) {
    SCOPED_TRACE(sizeText(size));
    play(size);
    GameObject* hint = find("Hint");
    ASSERT_NE(hint, nullptr) << "the hint shows while the enemies are far";
    EXPECT_FALSE(overlaps(hint->getComponent<RectTransform>()->screenRect(), heroOnScreen()))
        << "the hint covers the hero";
    GameObject* hero = find("Player");
    const std::vector<GameObject*>& targets = world->findGameObjectsWithTag("Target");
    ASSERT_NE(hero, nullptr);
    ASSERT_FALSE(targets.empty());
    const Vector3 home = hero->transform().position();
    const Vector3 enemy = targets.front()->transform().position();
    hero->transform().setPosition(enemy + (home - enemy).normalized() * 25.0f);
    frame();
    EXPECT_TRUE(shown("Hint")) << "25 m away the enemy is not near yet";
    hero->transform().setPosition(enemy + (home - enemy).normalized() * 10.0f);
    frame();
    EXPECT_FALSE(shown("Hint")) << "10 m away it is";
    hero->transform().setPosition(home);
    frame();
    EXPECT_FALSE(shown("Hint")) << "found once, the hint stays gone";
  }
}

// The map's markers hang over the city on the minimap's layer; every camera that draws to the
// screen (on foot, in the car, on the bike, in flight) leaves that layer out, and the map's own
// camera draws it.
TEST_F(LevelLayersTest, OnlyTheMapsCameraSeesTheMapsMarkers) {
  play(kSizes[0]);
  GameObject* marker = findAny("Minimap Target Marker");
  ASSERT_NE(marker, nullptr);
  const int mapLayer = marker->layer();
  int screens = 0, maps = 0;
  for (const auto& go : world->objects()) {
    auto* cam = go->getComponent<Camera>();
    if (!cam) continue;
    const bool seesMarkers = cam->drawsLayer(mapLayer);
    if (cam->drawsToTexture()) {
      ++maps;
      EXPECT_TRUE(seesMarkers) << "'" << go->name() << "' draws the map without its markers";
    } else {
      ++screens;
      EXPECT_FALSE(seesMarkers) << "'" << go->name() << "' shows the map's markers in the city";
    }
  }
  EXPECT_GE(screens, 4) << "the follow, car, bike and flight cameras";
  EXPECT_GE(maps, 1);
}

// The edge icons are placed by the hero's follow camera: while it is switched off (the hero in
// a car or on the bike, with the vehicle's camera on screen) none is drawn; back on foot they are.
TEST_F(LevelLayersTest, NoEdgeIconIsPlacedByASwitchedOffCamera) {
  play(kSizes[0]);
  ASSERT_NE(view, nullptr);
  GameObject& followCamera = view->gameObject();
  followCamera.setActive(false);
  frame();
  const std::vector<ScreenIndicator*> icons = world->findObjectsOfType<ScreenIndicator>();
  ASSERT_FALSE(icons.empty());
  int offScreen = 0;
  for (ScreenIndicator* ind : icons) {
    offScreen += ind->onScreen() ? 0 : 1;
    EXPECT_FALSE(ind->drawsEdgeIcon());
  }
  EXPECT_GT(offScreen, 0) << "some targets are off screen";
  followCamera.setActive(true);
  frame();
  for (ScreenIndicator* ind : icons) EXPECT_EQ(ind->drawsEdgeIcon(), !ind->onScreen());
}

// Got into the parked car by the start, as a player does: no driving control lies over the car
// the car's camera follows.
TEST_F(LevelLayersTest, DrivingControlsNeverCoverTheCar) {
  for (ScreenSize size : kSizes) {
    SCOPED_TRACE(sizeText(size));
    play(size);
    GameObject* car = find("Parked Car 1");
    GameObject* hero = find("Player");
    ASSERT_TRUE(car && hero);
    hero->transform().setPosition(car->transform().position() + Vector3{-2, -0.7f, 0});
    runFor(0.3);
    ASSERT_TRUE(shown("GetInCarButton"));
    click("GetInCarButton");
    runFor(0.5);
    GameObject* carCamera = find("Car Camera");
    ASSERT_NE(carCamera, nullptr);
    auto* cam = carCamera->getComponent<Camera>();
    // The car's body from the ground to its roof, its width and length.
    Transform* solid = car->transform().find("Solid");
    ASSERT_NE(solid, nullptr);
    const Vector3 centre = solid->position();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (float sx : {-0.9f, 0.9f})
      for (float sy : {-0.35f, 1.0f})
        for (float sz : {-2.1f, 2.1f}) {
          const Vector3 corner =
              centre + car->transform().right() * sx + Vector3{0, sy, 0} + car->transform().forward() * sz;
          const Vector3 s = cam->worldToScreenPoint(corner);
          x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
        }
    const Rect body{x0, y0, x1 - x0, y1 - y0};
    ASSERT_GT(body.height, 10) << "the car is in view";
    for (const Part& p : parts(true)) {
      bool drivingControl = false;
      for (Transform* t = &p.object->transform(); t; t = t->parent())
        drivingControl |= t->gameObject().name() == "Car Controls";
      if (drivingControl) {
        EXPECT_FALSE(overlaps(p.rect, body)) << "'" << p.object->name() << "' covers the car";
      }
    }
  }
}

TEST_F(LevelLayersTest, ButtonsBesideAVehicleNeverCoverTheHero) {
  for (ScreenSize size : kSizes) {
    SCOPED_TRACE(sizeText(size));
    play(size);
    besideTheVehicles();
    const Rect hero = heroOnScreen();
    ASSERT_GT(hero.height, 10) << "the hero is in view";
    for (const char* name : {"GetInCarButton", "GetOnBikeButton", "Hand"}) {
      GameObject* go = find(name);
      ASSERT_NE(go, nullptr) << name;
      EXPECT_FALSE(overlaps(go->getComponent<RectTransform>()->screenRect(), hero))
          << "'" << name << "' covers the hero";
    }
  }
}

// Every control a player sees can be pressed: nothing drawn over it takes the press (the map's
// frame over its zoom buttons did).
TEST_F(LevelLayersTest, NothingCoversAControl) {
  for (ScreenSize size : kSizes) {
    SCOPED_TRACE(sizeText(size));
    play(size);
    besideTheVehicles();
    for (const Part& p : parts(true)) {
      auto* button = p.object->getComponent<Button>();
      if (!button) continue;
      const FingerReach reach = UiHitTest::reach(*world, *button);
      bool ownPart = false;
      for (Transform* t = reach.cover ? &reach.cover->transform() : nullptr; t; t = t->parent())
        ownPart |= &t->gameObject() == p.object;
      EXPECT_TRUE(reach.reaches || ownPart)
          << "'" << p.object->name() << "' is under '" << (reach.cover ? reach.cover->name() : "?") << "'";
    }
  }
}

}  // namespace
