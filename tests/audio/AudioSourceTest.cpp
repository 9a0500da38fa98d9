/*
 * Plays audio sources in a world stepped at 60 frames a second, with a silent output that counts
 * starts and stops in place of a device. A source keeps its own playing time, which moves on with
 * the world's frames, so tests call play, run frames and then ask the source and the counters.
 * Volumes reach the output through the mixer groups, which are shared settings and have to be put
 * back after a change.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerVolumes.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AudioSourceTest : public testing::Test {
 protected:
  void SetUp() override { setAudioOutput(&output); }

  // The clip is set after the component joined a live object, so nothing sounds until the test
  // calls play.
  AudioSource& makeSource(const char* clipName, bool loop = false) {
    auto& go = world.createObject("speaker");
    auto& s = go.addComponent<AudioSource>();
    s.clip = AudioClip::named(clipName);
    s.loop = loop;
    return s;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.runFrame(kFrame);
  }
  // Whole frames needed to reach the clip's end, rounded up. The small subtraction absorbs
  // rounding: a 0.5 s clip may divide to 30.00001 frames, which must give 30 and not 31.
  static int framesOf(const char* clipName) {
    return static_cast<int>(std::ceil(AudioClip::named(clipName)->length() / kFrame - 1e-4));
  }

  Runtime runtime;  // declared first: the output and the world end before it
  SilentAudioOutput output;
  World world;
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthThenStops) {
  AudioSource& s = makeSource("coin");
  EXPECT_FALSE(s.isPlaying());
  s.play();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(output.starts, 1);
  // One frame short of the end the source must still play; the next frame ends it and sets its
  // time back to 0.
  frames(framesOf("coin") - 1);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_GT(s.time(), 0.0f);
  frames(1);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(s.time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingUntilStopped) {
  AudioSource& s = makeSource("inCar", true);
  s.play();
  frames(framesOf("inCar") * 3);
  EXPECT_TRUE(s.isPlaying());
  // The time wraps at the clip's end and does not add up over the rounds.
  EXPECT_LT(s.time(), AudioClip::named("inCar")->length());
  s.stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(output.stops, 1);
}

TEST_F(AudioSourceTest, PlayAgainRestartsFromTheBeginning) {
  AudioSource& s = makeSource("tornado");
  s.play();
  // 30 frames are 0.5 s, well inside the clip, so the second play interrupts a voice that is still
  // sounding.
  frames(30);
  float before = s.time();
  s.play();
  EXPECT_EQ(s.time(), 0.0f);
  EXPECT_GT(before, 0.4f);
  EXPECT_EQ(output.stops, 1) << "the old voice is stopped";
  EXPECT_EQ(output.starts, 2);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndCountAsPlaying) {
  AudioSource& s = makeSource("inCar", true);
  s.playOneShot(AudioClip::named("button"), 0.5f);
  EXPECT_TRUE(s.isPlaying()) << "a one-shot alone is playing";
  frames(framesOf("button"));
  EXPECT_FALSE(s.isPlaying());
  s.play();
  s.playOneShot(AudioClip::named("hit"));
  s.playOneShot(AudioClip::named("hit"));
  // The button, the clip and two hits make four starts. The button ended by itself, so the later
  // stop reaches three voices.
  EXPECT_EQ(output.starts, 4);
  s.stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(output.stops, 3) << "stop silences the clip and both one-shots";
}

TEST_F(AudioSourceTest, TimeScaleDoesNotSlowSound) {
  AudioSource& s = makeSource("timerBeep");
  s.play();
  // With a scale of 0 game time stands still, yet the beep must end after its usual number of
  // frames.
  Time::setTimeScale(0);
  frames(framesOf("timerBeep"));
  Time::setTimeScale(1);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
  // The object is built dormant so that clip and loop are in place before it wakes; playing on
  // awake is the default and needs no call here.
  auto& go = world.createDormant("ambience");
  auto& s = go.addComponent<AudioSource>();
  s.clip = AudioClip::named("tornado");
  s.loop = true;
  world.wake(go);
  EXPECT_TRUE(s.isPlaying());
  go.setActive(false);
  EXPECT_FALSE(s.isPlaying());
  go.setActive(true);
  EXPECT_TRUE(s.isPlaying());
}

struct RefusedCase {
  const char* label;
  bool active;
  bool withClip;
  const char* line;
};

// Joins the source fixture with a parameter, so each refusal runs with a fresh world and fresh
// counters.
class AudioSourceRefusal : public AudioSourceTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(AudioSourceRefusal, IsLoggedOnceAndPlaysNothing) {
  LogCapture log;
  AudioSource& s = makeSource("coin");
  // Turned off so that the two explicit calls below are the only attempts to play.
  s.playOnAwake = false;
  if (!GetParam().withClip) s.clip = nullptr;
  s.gameObject().setActive(GetParam().active);
  s.play();
  s.play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(output.starts, 0);
  // Two refused calls leave one line, so a play repeated in each frame would not flood the log.
  EXPECT_EQ(log.count(GetParam().line), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Play, AudioSourceRefusal,
    testing::Values(RefusedCase{"inactive", false, true, "Audio: play refused, the source is inactive on 'speaker'"},
                    RefusedCase{"noClip", true, false, "Audio: play refused, no clip is set on 'speaker'"}),
    [](const auto& name) { return std::string(name.param.label); });

TEST_F(AudioSourceTest, DestroyedSourcesLeaveTheSystem) {
  AudioSource& s = makeSource("coin");
  auto* system = world.findService<AudioSystem>();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->sourceCount(), 1u);
  s.play();
  // Destroyed while it plays: the voice has to be stopped in the output too, not just dropped from
  // the system. The reference s is dead from here on.
  world.destroyImmediate(s.gameObject());
  EXPECT_EQ(system->sourceCount(), 0u);
  EXPECT_EQ(output.stops, 1);
  frames(2);  // nothing left to advance, nothing dangling
}

// The two mixer groups scale their own sources only, also while a clip already plays.
TEST_F(AudioSourceTest, EachMixerGroupScalesItsOwnSources) {
  // Keeps the latest volume given for each voice, whether at its start or by a later change.
  struct VolumeOutput : SilentAudioOutput {
    void start(uint64_t id, AudioClipPtr, float volume, bool) override { volumes[id] = volume; }
    void setVolume(uint64_t id, float volume) override { volumes[id] = volume; }
    std::map<uint64_t, float> volumes;
  } heard;
  setAudioOutput(&heard);
  auto& song = makeSource("menuMusic", true);
  song.music = true;
  song.volume = 0.5f;
  auto& chirp = makeSource("coin", true);
  MixerVolumes::set(MixerGroup::Music, 0.4f);
  song.play();
  chirp.play();
  frames(1);
  // The map is sorted by voice id and the song started first, so begin() is the song and rbegin()
  // the chirp as long as later voices get higher ids.
  ASSERT_EQ(heard.volumes.size(), 2u);
  EXPECT_FLOAT_EQ(heard.volumes.begin()->second, 0.2f) << "music: its own 0.5 times the group's 0.4";
  EXPECT_FLOAT_EQ(heard.volumes.rbegin()->second, 1.0f) << "effects untouched";
  MixerVolumes::set(MixerGroup::Effects, 0);
  MixerVolumes::set(MixerGroup::Music, 3);  // clamped to full
  frames(1);
  // A request for 3 counts as 1, so the song is back at its own 0.5 * 1 = 0.5 without being
  // started again.
  EXPECT_FLOAT_EQ(heard.volumes.begin()->second, 0.5f);
  EXPECT_FLOAT_EQ(heard.volumes.rbegin()->second, 0.0f);
  EXPECT_TRUE(chirp.isPlaying()) << "a silent group still keeps time";
  // The group volumes are not part of the world, so both go back to full for the tests that
  // follow.
  MixerVolumes::set(MixerGroup::Effects, 1);
  MixerVolumes::set(MixerGroup::Music, 1);
  // The local output ends before the fixture's world does, so the sources are handed back to the
  // fixture's output first.
  setAudioOutput(&output);
}

}  // namespace
