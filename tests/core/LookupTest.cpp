/*
 * Checks the ways to find objects in a World by tag, name, path or type, and how being inactive
 * hides them. It also covers which objects survive a scene unload and that the hierarchy refuses a
 * loop.
 */
#include <gtest/gtest.h>

#include "engine/core/Objects.h"
#include "engine/core/World.h"
#include "tests/core/Probe.h"

using namespace engine;

namespace {

TEST(LookupTest, TagLookupSeesActiveObjectsOnly) {
  World world;
  auto& a = world.createObject("a");
  auto& b = world.createObject("b");
  auto& parent = world.createObject("parent");
  a.setTag("Target");
  b.setTag("Target");
  b.transform().setParent(&parent.transform());
  EXPECT_EQ(world.countWithTag("Target"), 2u);
  // Hides b through its parent, though b's own active flag is untouched.
  parent.setActive(false);
  EXPECT_EQ(world.findGameObjectsWithTag("Target"), std::vector<GameObject*>{&a});
  a.setTag("Player");
  // Retagging took a out of "Target" and b is still hidden, so nothing matches.
  EXPECT_EQ(world.findWithTag("Target"), nullptr);
  EXPECT_EQ(GameObject::findWithTag("Player"), &a);
  parent.setActive(true);
  EXPECT_EQ(world.findWithTag("Target"), &b);
}

TEST(LookupTest, FindByNameOrPathAndByType) {
  World world;
  auto& root = world.createObject("Canvas");
  auto& panel = world.createObject("Panel");
  panel.transform().setParent(&root.transform());
  auto& probe = panel.addComponent<coretest::Probe>();
  EXPECT_EQ(world.find("Panel"), &panel);
  // A slash walks from parent to child by name.
  EXPECT_EQ(world.find("Canvas/Panel"), &panel);
  EXPECT_EQ(world.find("Nope"), nullptr);
  EXPECT_EQ(findObjectOfType<coretest::Probe>(), &probe);
  panel.setActive(false);
  EXPECT_EQ(world.find("Panel"), nullptr);
  EXPECT_EQ(findObjectOfType<coretest::Probe>(), nullptr);
  EXPECT_EQ(findObjectOfType<coretest::Probe>(true), &probe);
  EXPECT_EQ(root.getComponentInChildren<coretest::Probe>(true), &probe);
}

TEST(LookupTest, SurvivorsOutliveASceneUnload) {
  World world;
  auto& keep = world.createObject("keep");
  auto& child = world.createObject("child");
  child.transform().setParent(&keep.transform());
  auto& gone = world.createObject("gone");
  Ref<GameObject> goneRef(gone), childRef(child);
  dontDestroyOnLoad(child);  // marks the root
  // Takes effect within the call: the ref to gone reads empty without a frame being run.
  world.unloadSceneObjects();
  EXPECT_FALSE(goneRef);
  EXPECT_TRUE(childRef);
  EXPECT_EQ(world.objectCount(), 2u);
}

TEST(LookupTest, ReparentingUnderItsOwnChildIsRefused) {
  World world;
  auto& a = world.createObject("a");
  auto& b = world.createObject("b");
  b.transform().setParent(&a.transform());
  // This would close a loop with b already under a, so the call leaves a without a parent.
  a.transform().setParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
}

}  // namespace
