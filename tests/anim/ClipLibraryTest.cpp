/*
 * Checks that the clip library and the skeleton take valid definitions only, and that a refused
 * one is logged and changes nothing. Both hold process-wide data that the game registers before
 * the tests run, so the tests compare with the state they find and do not assume an empty start.
 * The refusals are table-driven: each case pairs a bad definition with the exact message expected
 * for it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Clip.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Debug.h"

using namespace engine;

namespace {

void wave(float phase, LocalPose& p) { p.set(1, 10 * phase); }

// Gives a valid clip unless told otherwise, so a case that spoils one argument is refused for that
// reason alone.
Clip named(std::string name, void (*sample)(float, LocalPose&) = wave) {
  Clip c;
  c.name = name;
  c.length = 3;
  c.sample = sample;
  return c;
}

TEST(ClipLibrary, AnAddedClipIsFoundAndEarlierClipsStayWhereTheyWere) {
  const Clip* idle = ClipLibrary::find("idle");
  ASSERT_NE(idle, nullptr) << "the game's move set is registered";
  // The library lasts as long as the process (the move set registers before main): each run of
  // this test adds a clip of a name of its own.
  static int run = 0;
  const std::string name = "libraryWave" + std::to_string(++run);
  ASSERT_TRUE(ClipLibrary::add(named(name)));
  const Clip* added = ClipLibrary::find(name);
  ASSERT_NE(added, nullptr);
  // New clips go to the end, and find() returns the address of the stored clip, not of a copy.
  EXPECT_EQ(added, &ClipLibrary::all().back());
  EXPECT_FLOAT_EQ(added->length, 3);
  EXPECT_EQ(ClipLibrary::find("idle"), idle) << "controllers keep pointers to clips";
}

struct BadClip {
  Clip clip;
  const char* logged;
};

class RejectedClip : public testing::TestWithParam<BadClip> {};

TEST_P(RejectedClip, IsLoggedAndLeftOut) {
  // Read before the attempt. The rejected walk has a length of 3, so an overwrite would show up as
  // a changed length.
  float walkLength = ClipLibrary::find("walk")->length;
  size_t before = ClipLibrary::all().size();
  // Has to exist before add() is called in order to catch its message.
  LogCapture log;
  EXPECT_FALSE(ClipLibrary::add(GetParam().clip));
  EXPECT_TRUE(log.has(GetParam().logged));
  EXPECT_EQ(ClipLibrary::all().size(), before);
  EXPECT_FLOAT_EQ(ClipLibrary::find("walk")->length, walkLength) << "the first walk stays";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RejectedClip,
    testing::Values(BadClip{named("walk"), "Animation: a clip named 'walk' is in the library already; the first stays"},
                    BadClip{named(""), "Animation: a clip needs a name and a sample function ('' left out)"},
                    BadClip{named("still", nullptr),
                            "Animation: a clip needs a name and a sample function ('still' left out)"}));

struct BadSkeleton {
  std::vector<BoneDef> bones;
  const char* logged;
};

class RejectedSkeleton : public testing::TestWithParam<BadSkeleton> {};

TEST_P(RejectedSkeleton, IsLoggedAndTheGamesSkeletonStays) {
  int before = Skeleton::count();
  ASSERT_GT(before, 0) << "the game's skeleton is defined";
  LogCapture log;
  EXPECT_FALSE(Skeleton::define(GetParam().bones));
  EXPECT_TRUE(log.has(GetParam().logged)) << (log.entries().empty() ? "" : log.entries()[0].text);
  EXPECT_EQ(Skeleton::count(), before);
  // The count alone would miss a replacement of equal size; the root's name helps to tell the two
  // apart.
  EXPECT_EQ(Skeleton::bone(0).name, "hips");
}

// The default mirror of -1 is accepted: in the last case below, bone 0 has it and the message
// blames bone 1.
BoneDef bone(const char* name, int parent, int mirror = -1) { return BoneDef{name, parent, {}, {0, 1, 0}, mirror}; }

// Each message names the first rule broken. The 25 copies all have parent 0, so they lack a root
// as well, yet the size is what gets reported: it is checked first. In the second case bone 1
// names bone 2 as its parent, which comes after it. In the last, mirror 7 points outside a
// skeleton of two bones.
INSTANTIATE_TEST_SUITE_P(
    Cases, RejectedSkeleton,
    testing::Values(
        BadSkeleton{std::vector<BoneDef>(kMaxBones + 1, bone("b", 0)),
                    "Animation: skeleton not taken: 25 bones, at most 24 fit a pose"},
        BadSkeleton{{bone("root", -1), bone("late", 2), bone("early", 0)},
                    "Animation: skeleton not taken: bone 1: its parent must come before it"},
        BadSkeleton{{bone("root", 0)},
                    "Animation: skeleton not taken: bone 0: the first bone, and only it, is the root (parent -1)"},
        BadSkeleton{{bone("root", -1), bone("second", -1)},
                    "Animation: skeleton not taken: bone 1: the first bone, and only it, is the root (parent -1)"},
        BadSkeleton{{bone("root", -1), bone("arm", 0, 7)},
                    "Animation: skeleton not taken: bone 1: its mirror is out of range"}));

}  // namespace
