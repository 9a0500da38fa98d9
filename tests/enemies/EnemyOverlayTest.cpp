// What enemies show beside their figures: the melee enemy's bar over its head and, in the debug
// overlay only, the radii they watch.
#include "engine/render/DebugDraw.h"
#include "engine/render/WorldBar.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Graphic.h"
#include "game/enemies/HitPoints.h"
#include "tests/enemies/EnemyFixture.h"

using namespace engine;
using namespace enemytest;

namespace {

class EnemyOverlayTest : public EnemyFixture {
 protected:
  // 40 m is beyond the look radius of 12 used below, so the enemy does not run off while its
  // sphere is measured.
  EnemyOverlayTest() { hero->transform().setPosition({40, 0, 0}); }
  HitPoints& marker(Vector3 at, float radius) {
    auto& go = world.createObject("Marker");
    go.transform().setPosition(at);
    auto& h = go.addComponent<HitPoints>();
    h.lookRadius = radius;
    return h;
  }
  /// The recorded lines of the given colour, all of which must lie at radius from centre.
  size_t linesAround(Vector3 centre, float radius, Color color) {
    size_t n = 0;
    for (const DebugLine& l : overlay().lines()) {
      // Colour tells the owners apart, because the spheres may overlap. Only the start of each
      // line is measured.
      if (l.color != color) continue;
      EXPECT_NEAR(Vector3::distance(l.from, centre), radius, 1e-3f);
      ++n;
    }
    return n;
  }
  DebugDraw& overlay() { return world.service<DebugDraw>(); }
  // A sphere is drawn as three circles, each made of kCircleSegments lines.
  static constexpr size_t kSphere = 3 * DebugDraw::kCircleSegments;
};

TEST_F(EnemyOverlayTest, NothingIsRecordedWhileTheOverlayIsOff) {
  melee({0, 0, 0});
  marker({5, 0, 0}, 3);
  frames(3);
  // The spheres have owners in the world, so an empty list here comes from the overlay being off.
  overlay().collect();
  EXPECT_TRUE(overlay().lines().empty());
}

TEST_F(EnemyOverlayTest, WithTheOverlayOnEachEnemyShowsItsSphere) {
  overlay().setEnabled(true);
  Melee m = melee({0, 0, 0}, 10, 1.5f, 12);
  marker({5, 0, 0}, 3);
  frames(2);
  overlay().collect();
  // One red and one green sphere and nothing more; the two counts below then split the total by
  // colour and place.
  EXPECT_EQ(overlay().lines().size(), 2 * kSphere);
  EXPECT_EQ(linesAround(m.body->transform().position(), 12, Color::red()), kSphere) << "the melee enemy's look radius";
  EXPECT_EQ(linesAround({5, 0, 0}, 3, Color::green()), kSphere) << "the marker's radius";
  world.destroy(*m.body);
  frames(1);
  // Collecting starts the list again instead of adding to it, so the count can fall from two
  // spheres to one.
  overlay().collect();
  EXPECT_EQ(overlay().lines().size(), kSphere) << "a removed enemy shows nothing";
}

TEST_F(EnemyOverlayTest, TheMeleeBarShowsTheHealthLeft) {
  for (const char* prefab : {"MeleeEnemy.json", "MeleeEnemyTough.json"}) {
    // These are the real prefab files, found through the assets root that the fixture's
    // constructor sets.
    GameObject* enemy = instantiate(PrefabRef{prefab}, {0, 0, 0}, Quaternion::identity());
    ASSERT_NE(enemy, nullptr) << prefab;
    auto* health = enemy->getComponent<DetectCollision>();
    Transform* barObject = enemy->transform().find("HealthBar");
    // The lines below go through both pointers, so the test stops here if either is missing.
    ASSERT_TRUE(health && barObject) << prefab;
    auto* bar = barObject->gameObject().getComponent<WorldBar>();
    ASSERT_NE(bar, nullptr) << prefab << ": the bar is drawn in the scene";
    // Both components must point to the same image; with two separate ones, hits would empty an
    // image that the bar does not show.
    EXPECT_EQ(bar->image.get(), health->HealthReduse.get()) << prefab << ": it shows the image the hits empty";
    EXPECT_GT(barObject->position().y, 1.8f) << prefab << ": above the head";
    frames(1);
    auto& sword = toucher("sword");
    health->onContact(sword);
    // Fill is health divided by 10, for the tough enemy as well. The check after it needs less
    // than 10 points left after one sword hit, or the bar would still look full.
    EXPECT_NEAR(bar->image.get()->fillAmount, (health->healthPoints) / 10, 1e-5f) << prefab;
    EXPECT_LT(bar->image.get()->fillAmount, 1) << prefab;
    // Removed at once, without waiting for a frame, so the next prefab starts in a world without
    // this enemy and sword.
    world.destroyImmediate(*enemy);
    world.destroyImmediate(sword);
  }
}

}  // namespace
