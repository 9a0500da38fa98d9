// The powers as the player sees them in the shipped level, at phone and window sizes: the rope's
// cord runs from the hero's hand to a hook that holds still where it bit and stays in view, clear
// of the top read-outs, for the whole swing; a flight to a wall ends with the wall beside the hero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/player/CameraClearance.h"
#include "game/player/RaycastHitting.h"
#include "game/player/ScreenIndicator.h"
#include "game/player/ThirdPersonCharacter.h"
#include "tests/frontend/FrontendTestSupport.h"
#include "tests/layout/LevelAtSize.h"

using namespace engine;
using namespace fronttest;

namespace {

using layouttest::ScreenSize;
using layouttest::sizeText;
constexpr const auto& kSizes = layouttest::kLevelSizes;

class PowerViewTest : public layouttest::LevelAtSizeTest {
 protected:
  void play(ScreenSize size) {
    playLevelAt(size);
    hero = find("Player");
    ASSERT_NE(hero, nullptr);
  }

  /// How far down the screen (pixels from the top) the top read-outs reach: the countdown and
  /// the health bars.
  float topRowBottom() const {
    float lowest = 0;
    for (const char* name : {"TimerText", "HealthBarBack", "StickmanHealthBack"})
      if (GameObject* go = find(name)) {
        const Rect r = go->getComponent<RectTransform>()->screenRect();
        lowest = std::max(lowest, r.y + r.height);
      }
    return lowest;
  }

  /// How many of a 7 x 7 grid of rays through the camera's view meet a building within 25 m.
  static int wallRays(const Camera& cam) {
    int walls = 0;
    for (int gx = 0; gx < 7; ++gx)
      for (int gy = 0; gy < 7; ++gy) {
        Vector3 from, dir;
        cam.screenPointToRay({(static_cast<float>(gx) + 0.5f) / 7 * static_cast<float>(Screen::width()),
                              (static_cast<float>(gy) + 0.5f) / 7 * static_cast<float>(Screen::height())},
                             from, dir);
        RaycastHit hit;
        if (Physics::raycast(from, dir, hit, 25, kCameraObstacles, QueryTriggerInteraction::Ignore)) ++walls;
      }
    return walls;
  }
  static constexpr int kRays = 49;

  GameObject* hero = nullptr;
};

TEST_F(PowerViewTest, TheRopesHookHoldsStillInViewAndTheCordRunsFromTheHandToIt) {
  for (ScreenSize size : kSizes) {
    SCOPED_TRACE(sizeText(size));
    play(size);
    GameObject* hookObject = findAny("Rope Hook");
    GameObject* cordObject = findAny("Rope Cord");
    GameObject* hand = findAny("RopeHand");
    ASSERT_TRUE(hookObject && cordObject && hand);
    auto* cord = cordObject->getComponent<LineRenderer>();
    ASSERT_NE(cord, nullptr);
    ASSERT_GE(cord->positionCount(), 8) << "enough points to bow";
    const float startY = hero->transform().position().y;
    const float top = topRowBottom();

    hero->getComponent<ThirdPersonCharacter>()->Rope();
    Vector3 held;
    bool holding = false;
    float highest = startY, widestBow = 0, heldDrift = 0;
    int frames = 0, inView = 0;
    for (; frames < 130; ++frames) {  // the rope is out for two seconds
      frame();
      if (!cordObject->activeInHierarchy()) break;
      ASSERT_TRUE(hookObject->activeInHierarchy());
      const Vector3 hook = hookObject->transform().position();
      const Vector3 first = cord->worldPosition(0), last = cord->worldPosition(cord->positionCount() - 1);
      EXPECT_LT(Vector3::distance(first, hand->transform().position()), 0.01f) << "the cord is in the hand";
      EXPECT_LT(Vector3::distance(last, hook), 0.01f) << "and ends at the hook";
      // How far the middle of the cord stands off the straight line from the hand to the hook.
      const Vector3 mid = cord->worldPosition(cord->positionCount() / 2);
      const Vector3 straight = (first + last) * 0.5f;
      widestBow = std::max(widestBow, Vector3::distance(mid, straight));
      if (frames == 30) {
        held = hook;
        holding = true;
      }
      if (holding) heldDrift = std::max(heldDrift, Vector3::distance(hook, held));
      highest = std::max(highest, hero->transform().position().y);
      // On screen, below the top read-outs and inside the view's sides.
      const Vector3 s = Camera::main()->worldToScreenPoint(hook);
      if (s.z > 0 && s.x > 0 && s.x < static_cast<float>(Screen::width()) && s.y > top &&
          s.y < static_cast<float>(Screen::height()))
        ++inView;
    }
    EXPECT_GE(frames, 115) << "the rope was out for the swing";
    EXPECT_LT(frames, 125) << "and in again after it";
    EXPECT_FALSE(hookObject->activeInHierarchy());
    EXPECT_FALSE(cordObject->activeInHierarchy());
    EXPECT_GT(highest - startY, 2) << "the hero was flung up";
    EXPECT_LT(heldDrift, 0.01f) << "the hook held where it bit while the hero rose and fell";
    EXPECT_GT(widestBow, 0.2f) << "the cord bows as it is thrown and as it slackens";
    EXPECT_EQ(inView, frames) << "the hook stays in view below the top read-outs (top row ends at " << top << ")";
  }
}

// The first flight from the start aims at the Town Hall's front across the end of Main Street.
// As the hero closes on it the flight camera swings round and backs off, so the flight ends with
// the hero in view and the street beside the wall, not a wall filling the screen.
TEST_F(PowerViewTest, AFlightToAWallEndsWithTheWallBesideTheHeroNotFillingTheView) {
  for (ScreenSize size : kSizes) {
    SCOPED_TRACE(sizeText(size));
    play(size);
    GameObject* aimObject = findAny("FlightAim");
    GameObject* cameraObject = findAny("FlightCamera");
    ASSERT_TRUE(aimObject && cameraObject);
    auto* aim = aimObject->getComponent<RaycastHitting>();
    auto* cam = cameraObject->getComponent<Camera>();
    ASSERT_TRUE(aim && cam);
    aim->Shoot();
    ASSERT_TRUE(aim->a) << "the aim finds the wall";
    const Vector3 goal = aim->flightTarget();
    // Flown until the hero is against the wall (its body stops it short of the aimed point), the
    // camera still out.
    bool near = false;
    for (int i = 0; i < 170 && !near; ++i) {
      frame();
      Vector3 d = goal - hero->transform().position();
      d.y = 0;
      near = d.magnitude() < 2 && cameraObject->activeInHierarchy();
    }
    ASSERT_TRUE(near) << "the hero reached the wall during the flight";

    // The edge icons are placed by the follow camera, which the flight camera hides: none shows.
    for (ScreenIndicator* ind : world->findObjectsOfType<ScreenIndicator>())
      EXPECT_FALSE(ind->drawsEdgeIcon()) << "an edge icon placed by the hidden view";
    const int walls = wallRays(*cam);
    EXPECT_LT(walls, kRays / 2) << "a building front fills " << walls << " of " << kRays << " rays";
    const Vector3 seen = cam->worldToViewportPoint(hero->transform().position() + Vector3{0, 1, 0});
    EXPECT_GT(seen.z, 0);
    EXPECT_TRUE(seen.x > 0.2f && seen.x < 0.8f && seen.y > 0.2f && seen.y < 0.8f)
        << "the hero near the middle of the view, at " << seen.x << "," << seen.y;

    // The flight over, the follow camera goes on along the flight camera's heading and, once the
    // hero has dropped to the street, still sees more than the wall.
    Vector3 last = cameraObject->transform().forward();
    for (int i = 0; i < 200 && cameraObject->activeInHierarchy(); ++i) {
      last = cameraObject->transform().forward();
      frame();
    }
    ASSERT_FALSE(cameraObject->activeInHierarchy()) << "the flight ends";
    const Vector3 now = Camera::main()->transform().forward();
    const Vector3 a = Vector3{last.x, 0, last.z}.normalized(), b = Vector3{now.x, 0, now.z}.normalized();
    EXPECT_GT(Vector3::dot(a, b), 0.98f) << "the view's heading carries over from the flight";
    int offScreen = 0;
    for (ScreenIndicator* ind : world->findObjectsOfType<ScreenIndicator>()) {
      EXPECT_EQ(ind->drawsEdgeIcon(), !ind->onScreen()) << "the edge icons are back with the follow camera";
      offScreen += ind->onScreen() ? 0 : 1;
    }
    EXPECT_GT(offScreen, 0);
    runFor(1.5);
    const int after = wallRays(*Camera::main());
    EXPECT_LT(after, kRays / 2) << "after the flight a building front fills " << after << " of " << kRays << " rays";
  }
}

}  // namespace
