/*
 * Checks the registry of built-in audio clips, which maps a name to a recipe that makes the
 * samples for a given rate. A clip registered here is fetched by name and measured, and refused
 * registrations must log a message and leave the registry as it was. The registry is shared by all
 * tests in the process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

using namespace engine;

namespace {

// A constant level makes the expected peak exact, and rate / 100 samples last a hundredth of a
// second.
std::vector<float> hundredth(int rate) { return std::vector<float>(static_cast<size_t>(rate / 100), 0.25f); }
std::vector<float> tenth(int rate) { return std::vector<float>(static_cast<size_t>(rate / 10), 0.5f); }

TEST(AudioClipRegistry, TheGamesSoundsAreRegisteredInTheirOrder) {
  const auto& names = AudioClip::builtInNames();
  ASSERT_GE(names.size(), 6u);
  // Only the first six names are compared, since other tests may have added clips behind them.
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6),
            (std::vector<std::string>{"coin", "button", "timerBeep", "hit", "tornado", "inCar"}));
}

TEST(AudioClipRegistry, ARegisteredRecipeIsABuiltInClipMadeAtTheEnginesRate) {
  // The registry lasts as long as the process (the game's sounds register before main): each run
  // of this test registers a name of its own.
  static int run = 0;
  // When the test is repeated in one process, a fixed name would be refused as a duplicate the
  // second time.
  const std::string name = "registryChirp" + std::to_string(++run);
  ASSERT_TRUE(AudioClip::registerBuiltIn(name, hundredth));
  EXPECT_TRUE(AudioClip::isBuiltIn(name));
  EXPECT_EQ(AudioClip::builtInNames().back(), name);
  AudioClipPtr clip = AudioClip::named(name);
  ASSERT_NE(clip, nullptr);
  // The frame count matches only if the recipe was called with kSampleRate.
  EXPECT_EQ(clip->frames(), AudioClip::kSampleRate / 100);
  EXPECT_FLOAT_EQ(clip->peak(), 0.25f);
}

struct BadRecipe {
  const char* name;
  AudioClip::Recipe recipe;
  const char* logged;
};

class RejectedRecipe : public testing::TestWithParam<BadRecipe> {};

TEST_P(RejectedRecipe, IsLoggedAndChangesNothing) {
  // Taken before the attempt, so a recipe that replaced the first coin would show as a changed
  // length.
  float coinLength = AudioClip::named("coin")->length();
  size_t before = AudioClip::builtInNames().size();
  LogCapture log;
  EXPECT_FALSE(AudioClip::registerBuiltIn(GetParam().name, GetParam().recipe));
  EXPECT_TRUE(log.has(GetParam().logged)) << (log.entries().empty() ? "" : log.entries()[0].text);
  EXPECT_EQ(AudioClip::builtInNames().size(), before);
  EXPECT_FLOAT_EQ(AudioClip::named("coin")->length(), coinLength) << "the first coin stays";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RejectedRecipe,
    testing::Values(
        BadRecipe{"coin", tenth, "Audio: a built-in clip named 'coin' is registered already; the first stays"},
        BadRecipe{"", tenth, "Audio: a built-in clip needs a name and a recipe ('' ignored)"},
        BadRecipe{"silentThing", nullptr, "Audio: a built-in clip needs a name and a recipe ('silentThing' ignored)"}));

}  // namespace
