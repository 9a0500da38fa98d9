// The geometry the bot steers by: stick values, route corners and keeping out of hazards.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/bot/BotSteer.h"

using engine::Vector2;
using engine::Vector3;
using namespace botsteer;

namespace {

Vector3 yawDirection(float degrees) {
  const float r = degrees * std::numbers::pi_v<float> / 180;
  return {std::sin(r), 0, std::cos(r)};
}

// What a camera-relative controller makes of the stick: flattened forward times Vertical plus
// right times Horizontal.
Vector3 controllerMove(Vector2 stick, Vector3 forward, Vector3 right) {
  const Vector3 f = Vector3{forward.x, 0, forward.z}.normalized();
  return f * stick.y + right * stick.x;
}

TEST(BotStick, WalksTheAskedDirectionWhereverTheCameraLooks) {
  for (float cameraYaw : {0.0f, 37.0f, 90.0f, 180.0f, 251.0f}) {
    // A camera pitched down 24 degrees, as the follow camera is.
    const Vector3 flatForward = yawDirection(cameraYaw);
    const Vector3 forward = Vector3{flatForward.x * 0.91f, -0.41f, flatForward.z * 0.91f};
    const Vector3 right = yawDirection(cameraYaw + 90);
    for (float wantedYaw : {0.0f, 45.0f, 133.0f, 270.0f}) {
      SCOPED_TRACE(std::to_string(cameraYaw) + " / " + std::to_string(wantedYaw));
      const Vector3 wanted = yawDirection(wantedYaw);
      const Vector2 stick = stickFor(wanted, 0.5f, forward, right);
      EXPECT_NEAR(stick.magnitude(), 0.5f, 1e-4f) << "the strength asked for";
      const Vector3 move = controllerMove(stick, forward, right);
      EXPECT_NEAR(Vector3::dot(move.normalized(), wanted), 1, 1e-4f);
    }
  }
}

TEST(BotStick, NoDirectionOrNoStrengthLeavesTheStickCentred) {
  EXPECT_EQ(stickFor(Vector3::zero(), 1, Vector3::forward(), Vector3::right()), (Vector2{}));
  EXPECT_EQ(stickFor(Vector3::up(), 1, Vector3::forward(), Vector3::right()), (Vector2{}));
  EXPECT_EQ(stickFor(Vector3::forward(), 0, Vector3::forward(), Vector3::right()), (Vector2{}));
  EXPECT_NEAR(stickFor(Vector3::forward(), 3, Vector3::forward(), Vector3::right()).magnitude(), 1, 1e-5f)
      << "a full push at most";
}

TEST(BotRoute, WalksAtTheFirstCornerNotYetReached) {
  const std::vector<Vector3> corners{{0, 0, 0}, {0, 0, 5}, {5, 0, 5}, {5, 0, 10}};
  struct Case {
    Vector3 at;
    size_t from, expected;
  };
  const Case cases[] = {
      {{0, 0, 0}, 0, 1},     // standing on the start
      {{0, 0, 4.7f}, 1, 2},  // at the first turn
      {{0, 0, 2}, 1, 1},     // on the way to it
      {{0, 0, 0}, 2, 2},     // never back to a corner passed
      {{5, 0, 10}, 3, 3},    // at the end: the end
      {{5, 0, 10}, 9, 3},    // a start beyond the route stays on it
  };
  for (const Case& c : cases) EXPECT_EQ(nextCorner(corners, c.from, c.at, 0.6f), c.expected) << c.at.z << " " << c.from;
  EXPECT_EQ(nextCorner({}, 0, Vector3::zero(), 0.6f), 0u);
}

class BotHazards : public ::testing::Test {
 protected:
  // A pond 4 m wide straight ahead of a walker at the origin facing +z.
  const std::vector<BotHazard> pond{{-2, 2, 5, 9}};
  static constexpr float kMargin = 1, kLook = 4;
};

TEST_F(BotHazards, AWalkTowardsAHazardTurnsAlongItsEdgeAndNeverIntoIt) {
  for (float x : {-0.5f, 0.5f}) {
    const Vector3 at{x, 0, 1.5f};
    const Vector3 dir = avoidHazards(at, {0.1f * x, 0, 1}, pond, kMargin, kLook);
    EXPECT_NEAR(dir.z, 0, 1e-5f) << "along the near edge";
    EXPECT_GT(dir.x * x, 0) << "round the side it was already nearer";
  }
}

TEST_F(BotHazards, AWayPastOrAwayIsLeftAsItIs) {
  const Vector3 past = avoidHazards({5, 0, 0}, {0, 0, 1}, pond, kMargin, kLook);
  EXPECT_NEAR(past.z, 1, 1e-5f);
  const Vector3 away = avoidHazards({0, 0, 4.5f}, {0, 0, -1}, pond, kMargin, kLook);
  EXPECT_NEAR(away.z, -1, 1e-5f) << "leaving the margin is fine";
  const Vector3 far = avoidHazards({0, 0, -10}, {0, 0, 1}, pond, kMargin, kLook);
  EXPECT_NEAR(far.z, 1, 1e-5f) << "beyond the look-ahead";
}

TEST_F(BotHazards, WithinTheMarginTheWayLeadsStraightOut) {
  const Vector3 out = avoidHazards({0, 0, 4.5f}, {0, 0, 1}, pond, kMargin, kLook);
  EXPECT_NEAR(out.z, -1, 1e-5f);
  const Vector3 fromMiddle = avoidHazards({0.5f, 0, 7}, {-1, 0, 0}, pond, kMargin, kLook);
  EXPECT_GT(fromMiddle.x, 0.5f) << "standing on it: away from its middle";
  EXPECT_TRUE(inside(pond[0], {2.9f, 0, 7}, kMargin));
  EXPECT_FALSE(inside(pond[0], {3.1f, 0, 7}, kMargin));
}

}  // namespace
