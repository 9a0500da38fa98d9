// The level scene's traffic driven by its own followers for a minute and a half: every car keeps
// to the carriageway of the streets the city draws, and to the right-hand half of a street
// between its crossings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "sdk/vehicles/WaypointFollower.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/level/SceneLevel.h"

using namespace engine;
using namespace leveltest;

namespace {

// A street's carriageway as the city draws it: its road box.
struct Road {
  std::string name;
  bool alongZ;
  float at, from, to, half;
};

bool endsIn(const std::string& s, const std::string& tail) {
  return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<Road> roadsOf(GameObject& city) {
  std::vector<Road> out;
  for (Transform* c : city.transform().children()) {
    const std::string& n = c->gameObject().name();
    if (!(endsIn(n, " Street") || endsIn(n, " Avenue") || endsIn(n, " Road"))) continue;
    const Vector3 p = c->localPosition(), s = c->localScale();
    const bool alongZ = s.z > s.x;
    const float length = alongZ ? s.z : s.x, along = alongZ ? p.z : p.x;
    out.push_back({n, alongZ, alongZ ? p.x : p.z, along - length / 2, along + length / 2, (alongZ ? s.x : s.z) / 2});
  }
  return out;
}

class TrafficLanesTest : public FreshLaunch {
 protected:
  TrafficLanesTest() {
    storeValue("Mode", 0);
    level = std::make_unique<SceneLevel>(world);
  }
  World world;
  std::unique_ptr<SceneLevel> level;
};

TEST_F(TrafficLanesTest, EveryCarKeepsToTheCarriagewayAndToTheRightBetweenCrossings) {
  ASSERT_TRUE(level->errors.empty());
  GameObject* city = level->find("City");
  ASSERT_NE(city, nullptr);
  const std::vector<Road> roads = roadsOf(*city);
  ASSERT_GE(roads.size(), 8u);
  std::vector<WaypointFollower*> cars;
  for (WaypointFollower* f : world.findObjectsOfType<WaypointFollower>()) cars.push_back(f);
  ASSERT_GE(cars.size(), 6u);
  // A car is 1.8 m wide: its middle stays this far inside the kerbs.
  constexpr float kHalfCar = 0.9f;
  // Near a crossing or a street's end a car turns across the lanes.
  constexpr float kTurning = 14;
  int samples = 0, keptRight = 0;
  for (int frame = 0; frame < 60 * 90; ++frame) {
    world.runFrame(kFrame);
    if (frame % 6) continue;
    for (WaypointFollower* car : cars) {
      const Vector3 p = car->transform().position(), f = car->transform().forward();
      std::vector<const Road*> holding;
      for (const Road& r : roads) {
        const float across = r.alongZ ? p.x - r.at : p.z - r.at, along = r.alongZ ? p.z : p.x;
        if (std::fabs(across) <= r.half - kHalfCar && along >= r.from - r.half && along <= r.to + r.half)
          holding.push_back(&r);
      }
      ASSERT_FALSE(holding.empty()) << car->gameObject().name() << " left the carriageway at (" << p.x << ", " << p.z
                                    << ") after " << frame << " frames";
      ++samples;
      if (holding.size() != 1) continue;  // in a crossing
      const Road& r = *holding.front();
      const float along = r.alongZ ? p.z : p.x;
      bool nearCrossing = along - r.from < kTurning || r.to - along < kTurning;
      for (const Road& other : roads)
        if (other.alongZ != r.alongZ && other.from <= r.at && r.at <= other.to &&
            std::fabs(other.at - along) < kTurning)
          nearCrossing = true;
      if (nearCrossing) continue;
      // Right of the centre line for the way it drives (x east, z north).
      const float across = r.alongZ ? (p.x - r.at) * (f.z > 0 ? 1.0f : -1.0f) : (p.z - r.at) * (f.x > 0 ? -1.0f : 1.0f);
      EXPECT_GT(across, 0.5f) << car->gameObject().name() << " on " << r.name << " at (" << p.x << ", " << p.z << ")";
      ++keptRight;
    }
  }
  EXPECT_GT(keptRight, samples / 3) << "most of the time the cars are on a stretch between crossings";
}

}  // namespace
