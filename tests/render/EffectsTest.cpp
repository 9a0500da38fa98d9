/*
 * Runs particle systems through fixed frames of a sixtieth of a second and checks how many
 * particles live, where they are and when playing ends; lines are checked by asking for their
 * points and widths directly. The particle tests share one setup, so their frame counts follow
 * from its rate of 30 per second and lifetime of one second. Nothing is drawn here.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ParticleTest : public testing::Test {
 protected:
  // The object is created dormant and woken last, so the settings, playOnAwake above all, are in
  // place when the system wakes. Setting them on an object already awake would come too late for
  // that.
  ParticleSystem& make(bool playOnAwake = false) {
    auto& go = world.createDormant("smoke");
    auto& p = go.addComponent<ParticleSystem>();
    p.playOnAwake = playOnAwake;
    p.emissionRate = 30;
    p.startLifetime = 1;
    p.startSpeed = 2;
    world.wake(go);
    return p;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.runFrame(kFrame);
  }
  World world;
};

TEST_F(ParticleTest, PlayOnAwakeEmitsAtTheRate) {
  ParticleSystem& p = make(true);
  EXPECT_TRUE(p.isPlaying());
  frames(30);  // half a second at 30 per second
  // 0.5 s * 30 = 15, with one either way for rounding of the time steps. None has died yet, as a
  // life lasts 60 frames.
  EXPECT_NEAR(p.particleCount(), 15, 1);
}

TEST_F(ParticleTest, StopEndsEmissionAndLetsParticlesDie) {
  ParticleSystem& p = make();
  EXPECT_FALSE(p.isPlaying());
  frames(10);
  EXPECT_EQ(p.particleCount(), 0);
  p.play();
  frames(30);
  int alive = p.particleCount();
  EXPECT_GT(alive, 10);
  p.stop();
  EXPECT_FALSE(p.isPlaying());
  frames(1);
  EXPECT_LE(p.particleCount(), alive) << "no new particles after stop";
  EXPECT_GT(p.particleCount(), 0) << "live ones finish their lives";
  // One frame more than a whole life, so even a particle born just before stop is gone.
  frames(61);
  EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(ParticleTest, StopWithClearRemovesEverythingAtOnce) {
  ParticleSystem& p = make(true);
  frames(20);
  p.stop(true);
  EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(ParticleTest, NonLoopingCycleEndsPlayingAfterItsLastParticle) {
  ParticleSystem& p = make();
  p.loop = false;
  p.duration = 0.5f;
  p.play();
  // The cycle of 0.5 s is 30 frames, and one more passes its end. A particle born at the very end
  // dies at 1.5 s, and 31 + 61 = 92 frames reach about 1.53 s.
  frames(31);
  EXPECT_FALSE(p.isEmitting());
  EXPECT_TRUE(p.isPlaying()) << "particles of the cycle are still alive";
  frames(61);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(ParticleTest, ParticlesStandStillWhileTheGameIsPaused) {
  ParticleSystem& p = make(true);
  frames(20);
  int count = p.particleCount();
  Vector3 first = p.particles().front().position;
  Time::setTimeScale(0);
  frames(20);
  // The time scale is static and outlives the test, so it is put back before the checks.
  Time::setTimeScale(1);
  EXPECT_EQ(p.particleCount(), count);
  EXPECT_EQ(p.particles().front().position, first);
}

TEST_F(ParticleTest, ConeEmitsAlongForwardAndColourFadesOverLife) {
  ParticleSystem& p = make();
  p.gameObject().transform().setEulerAngles({-90, 0, 0});  // forward now points up
  p.shapeAngle = 10;
  p.startColor = {1, 0, 0, 1};
  p.endColor = {0, 0, 1, 0};
  p.emit(20);
  // Half of the one second life: at speed 2 a particle has gone about 1 unit, and even 10 degrees
  // off the axis it has risen about 0.98. Red and alpha, both running from 1 to 0, stand at 0.5.
  frames(30);
  for (const Particle& q : p.particles()) {
    EXPECT_GT(q.position.y, 0.5f);
    Color c = p.colorOf(q);
    EXPECT_NEAR(c.r, 0.5f, 0.05f);
    EXPECT_NEAR(c.a, 0.5f, 0.05f);
  }
}

TEST_F(ParticleTest, MaxParticlesCapsEmission) {
  ParticleSystem& p = make();
  p.maxParticles = 5;
  // Asks for ten times the cap; the surplus is dropped.
  p.emit(50);
  EXPECT_EQ(p.particleCount(), 5);
}

TEST_F(ParticleTest, DeactivatingStopsAndClears) {
  ParticleSystem& p = make(true);
  frames(10);
  p.gameObject().setActive(false);
  EXPECT_FALSE(p.isPlaying());
  EXPECT_EQ(p.particleCount(), 0);
  p.gameObject().setActive(true);
  EXPECT_TRUE(p.isPlaying()) << "play on awake again when shown again";
}

class LineTest : public testing::Test {
 protected:
  LineRenderer& make() { return world.createObject("rope").addComponent<LineRenderer>(); }
  World world;
};

TEST_F(LineTest, PointsAreSetByIndex) {
  LineRenderer& line = make();
  line.setPositionCount(2);
  line.setPosition(0, {0, 1, 0});
  line.setPosition(1, {5, 8, 2});
  EXPECT_EQ(line.positionCount(), 2);
  EXPECT_EQ(line.getPosition(1), (Vector3{5, 8, 2}));
  // Growing the list fills the new point with zero, and a negative count is taken as 0.
  line.setPositionCount(3);
  EXPECT_EQ(line.getPosition(2), Vector3::zero());
  line.setPositionCount(-4);
  EXPECT_EQ(line.positionCount(), 0);
}

TEST_F(LineTest, IndexOutsideTheListIsLoggedAndIgnored) {
  LogCapture log;
  LineRenderer& line = make();
  line.setPositionCount(2);
  // With two points the valid indices are 0 and 1, so 2 is the first one past the end. Both calls
  // must leave the existing points untouched.
  line.setPosition(2, {1, 1, 1});
  line.setPosition(-1, {1, 1, 1});
  EXPECT_EQ(line.getPosition(0), Vector3::zero());
  EXPECT_EQ(line.getPosition(1), Vector3::zero());
  EXPECT_TRUE(log.has("Render: line on 'rope' has no point 2 (it has 2)"));
  EXPECT_TRUE(log.has("Render: line on 'rope' has no point -1 (it has 2)"));
}

TEST_F(LineTest, LocalPointsFollowTheObject) {
  LineRenderer& line = make();
  line.setPositions({{0, 0, 0}, {0, 0, 2}});
  line.gameObject().transform().setPosition({10, 0, 0});
  line.gameObject().transform().setEulerAngles({0, 90, 0});
  EXPECT_EQ(line.worldPosition(1), (Vector3{0, 0, 2})) << "world space by default";
  line.useWorldSpace = false;
  // A yaw of 90 degrees turns the point's +z into +x, so (0, 0, 2) lands at 10 + 2 = 12. The
  // switch to local space takes effect on points already set.
  Vector3 end = line.worldPosition(1);
  EXPECT_NEAR(end.x, 12, 1e-4f);
  EXPECT_NEAR(end.z, 0, 1e-4f);
}

TEST_F(LineTest, WidthRunsFromStartToEnd) {
  LineRenderer& line = make();
  line.startWidth = 0.2f;
  line.endWidth = 0.0f;
  EXPECT_FLOAT_EQ(line.widthAt(0), 0.2f);
  // Linear between the ends: half of the way from 0.2 to 0 is 0.1.
  EXPECT_FLOAT_EQ(line.widthAt(0.5f), 0.1f);
  EXPECT_FLOAT_EQ(line.widthAt(1), 0.0f);
}

}  // namespace
