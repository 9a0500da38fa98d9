/*
 * Checks how a GameObject finds its components by own type, base class or interface, and that the
 * answers stay right as components come and go. The tests attach a small class family to one
 * object in a fresh World and compare pointers, so the order of adding decides which match is
 * expected. Later tests switch objects off and search up and down a hierarchy.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Objects.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// A small family: two kinds of weapon under one base, an interface beside it, and a loner.
class Weapon : public Component {};
class Sword : public Weapon {};
class Bow : public Weapon {};
// Not a Component itself, so a Knight carries it as a second base beside Behaviour.
class Wielder {
 public:
  virtual ~Wielder() = default;
};
class Knight : public Behaviour, public Wielder {};
class Lantern : public Component {};

// A component that adds another while it wakes, and looks it up at once.
class Armourer : public Behaviour {
 public:
  Sword* found = nullptr;
  void Awake() override {
    // Asking before the Sword exists produces an empty answer first; the second lookup fails if
    // that answer outlives the add. If a Sword was already there, found stays null.
    bool before = getComponent<Sword>() == nullptr;
    gameObject().addComponent<Sword>();
    if (before) found = getComponent<Sword>();
  }
};

class ComponentLookupTest : public testing::Test {
 protected:
  World world;
  GameObject& go = world.createObject("armoury");
};

TEST_F(ComponentLookupTest, FirstMatchByOwnTypeBaseTypeOrInterface) {
  auto& lantern = go.addComponent<Lantern>();
  auto& bow = go.addComponent<Bow>();
  auto& sword = go.addComponent<Sword>();
  auto& knight = go.addComponent<Knight>();
  struct Case {
    const char* asked;
    // Held as raw addresses, so the Wielder row needs its cast: that base may sit at another
    // offset inside the Knight than the Knight itself.
    const void* got;
    const void* expected;
  };
  const Case cases[] = {
      {"Lantern", go.getComponent<Lantern>(), &lantern},
      {"Sword", go.getComponent<Sword>(), &sword},
      {"Weapon (the first one added)", go.getComponent<Weapon>(), &bow},
      {"Behaviour", go.getComponent<Behaviour>(), &knight},
      {"Component", go.getComponent<Component>(), &lantern},
      {"Wielder (an interface)", go.getComponent<Wielder>(), static_cast<Wielder*>(&knight)},
      {"Armourer (absent)", go.getComponent<Armourer>(), nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.asked;
  EXPECT_EQ(go.getComponents<Weapon>(), (std::vector<Weapon*>{&bow, &sword}));
  EXPECT_EQ(go.getComponents<Component>().size(), 4u);
  // The index counts matches, not components: Weapon 0 is the bow, 1 the sword, and 2 is past the
  // end and gives null.
  EXPECT_EQ(go.getComponentAt<Weapon>(1), &sword);
  EXPECT_EQ(go.getComponentAt<Weapon>(2), nullptr);
  EXPECT_EQ(go.componentAt<Wielder>(0), &knight);
}

TEST_F(ComponentLookupTest, AnswersFollowComponentsAddedAndDestroyed) {
  EXPECT_EQ(go.getComponent<Weapon>(), nullptr);  // the empty answer is kept too...
  auto& sword = go.addComponent<Sword>();
  EXPECT_EQ(go.getComponent<Weapon>(), &sword);  // ...and forgotten when a match arrives
  auto& bow = go.addComponent<Bow>();
  EXPECT_EQ(go.getComponents<Weapon>(), (std::vector<Weapon*>{&sword, &bow}));
  world.destroy(sword);
  EXPECT_EQ(go.getComponent<Weapon>(), &sword) << "a destroyed component stays until the frame ends";
  // The end of this frame removes the sword, so the first Weapon moves on to the bow.
  world.runFrame(1.0f / 60);
  EXPECT_EQ(go.getComponent<Weapon>(), &bow);
  EXPECT_EQ(go.getComponent<Sword>(), nullptr);
  EXPECT_EQ(go.getComponents<Weapon>(), (std::vector<Weapon*>{&bow}));
}

TEST_F(ComponentLookupTest, DisabledComponentsAndInactiveObjectsAreStillFound) {
  auto& knight = go.addComponent<Knight>();
  knight.setEnabled(false);
  EXPECT_EQ(go.getComponent<Knight>(), &knight);
  go.setActive(false);
  EXPECT_EQ(go.getComponent<Behaviour>(), &knight);
  // The free function skips the inactive object unless true is passed.
  EXPECT_EQ(findObjectOfType<Knight>(), nullptr);
  EXPECT_EQ(findObjectOfType<Knight>(true), &knight);
}

TEST_F(ComponentLookupTest, AComponentAddedWhileWakingIsFoundAtOnce) {
  // The object is active, so Awake has run by the time addComponent returns.
  auto& armourer = go.addComponent<Armourer>();
  ASSERT_NE(armourer.found, nullptr);
  EXPECT_EQ(go.getComponent<Sword>(), armourer.found);
}

TEST_F(ComponentLookupTest, ChildrenAndParentsByBaseType) {
  auto& child = world.createObject("rack");
  child.transform().setParent(&go.transform());
  auto& grandchild = world.createObject("hook");
  grandchild.transform().setParent(&child.transform());
  auto& bow = child.addComponent<Bow>();
  auto& sword = grandchild.addComponent<Sword>();
  EXPECT_EQ(go.getComponentInChildren<Weapon>(), &bow);
  EXPECT_EQ(go.getComponentsInChildren<Weapon>(), (std::vector<Weapon*>{&bow, &sword}));
  EXPECT_EQ(grandchild.getComponentInParent<Bow>(), &bow);
  // Switching off the rack hides the hook below it too, so neither weapon is found without the
  // flag.
  child.setActive(false);
  EXPECT_EQ(go.getComponentInChildren<Weapon>(), nullptr);
  EXPECT_EQ(go.getComponentsInChildren<Weapon>(true).size(), 2u);
  EXPECT_EQ(world.findObjectsOfType<Weapon>(true), (std::vector<Weapon*>{&bow, &sword}));
}

}  // namespace
