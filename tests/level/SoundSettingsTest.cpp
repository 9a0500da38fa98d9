// The music and effects volumes the settings store keeps, as the mixer takes them, and the music
// the menu and the level play through the music group.
#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerVolumes.h"
#include "engine/core/World.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/scene/SceneManager.h"
#include "game/level/SoundSettings.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace engine;
using namespace leveltest;

namespace {

// Supplies the one store and log that the cases below share, while each case gets its own runtime.
class SoundSettingsTest : public FreshLaunch {};

TEST_F(SoundSettingsTest, StoredPercentagesSetEachGroupAndAnAbsentKeyIsFullVolume) {
  struct Case {
    std::optional<int> music, effects;
    float musicVolume, effectsVolume;
    bool warned;
  };
  // A stored percentage becomes a volume from 0 to 1: 40 gives 0.4, 150 gives 1 and -5 gives 0. A
  // stored 0 is silence, unlike an absent key.
  const Case cases[] = {
      {{}, {}, 1, 1, false},  // a fresh install hears everything
      {40, {}, 0.4f, 1, false},
      {0, 100, 0, 1, false},
      {150, -5, 1, 0, true},  // out of range: clamped and said
  };
  for (const Case& c : cases) {
    CaseLaunch launch(store);
    // The store and log outlive each case, so a key or warning left by the one before would spoil
    // this one.
    store.clear();
    log.clear();
    if (c.music) storeValue("MusicVolume", *c.music);
    if (c.effects) storeValue("EffectsVolume", *c.effects);
    applySoundSettings();
    EXPECT_FLOAT_EQ(MixerVolumes::get(MixerGroup::Music), c.musicVolume);
    EXPECT_FLOAT_EQ(MixerVolumes::get(MixerGroup::Effects), c.effectsVolume);
    EXPECT_EQ(log.contains("is outside 0..100; clamped"), c.warned);
    // Can fail only in cases that leave the music key unset.
    EXPECT_FALSE(store.hasKey("MusicVolume") && !c.music) << "reading writes nothing";
  }
}

TEST_F(SoundSettingsTest, TheMenuAndTheLevelLoopTheirMusicThroughTheMusicGroup) {
  struct Case {
    int scene;
    const char* clip;
  };
  setAssetsRoot(testsupport::sourceDir() / "assets");
  for (const Case& c : {Case{2, "menuMusic"}, Case{5, "levelMusic"}}) {
    SCOPED_TRACE(c.scene);
    CaseLaunch launch(store);
    World world;
    // The load returns its errors, so an empty result means success.
    ASSERT_TRUE(world.service<SceneManager>().loadSceneNow(c.scene).empty());
    world.runFrame(kFrame);
    int songs = 0;
    for (AudioSource* source : world.findObjectsOfType<AudioSource>()) {
      // Sources not marked as music are passed over, whatever they play.
      if (!source->music) continue;
      ++songs;
      ASSERT_NE(source->clip, nullptr);
      EXPECT_EQ(source->clip->name(), c.clip);
      EXPECT_TRUE(source->loop);
      EXPECT_TRUE(source->isPlaying()) << "from the first frame";
    }
    // Also catches a scene with no music at all, where the loop above would check nothing.
    EXPECT_EQ(songs, 1);
  }
}

}  // namespace
