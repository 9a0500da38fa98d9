// The countdown on its own: display format, the red warning second, the time-out, and the
// mends for a level the maxTimer list does not cover.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/frontend/menuMangaer.h"
#include "game/session/Session.h"
#include "tests/level/CodeLevel.h"
#include "tests/level/LevelTestSupport.h"

using namespace engine;
using namespace leveltest;

namespace {

TEST(TimerFormatTest, WholeSecondsWithAtLeastTwoDigits) {
  struct Case {
    float seconds;
    const char* shown;
  };
  const Case cases[] = {{7.9f, "07"},  {45.2f, "45"},  {0, "00"},       {120.5f, "120"},  {0.4f, "00"},
                        {9.99f, "09"}, {-0.5f, "-01"}, {-12.3f, "-13"}, {-120.5f, "-121"}};
  for (auto c : cases) EXPECT_EQ(Timer::format(c.seconds), c.shown) << c.seconds;
}

// The base's runtime and store are constructed before the world and outlive it. level_ is declared
// last, so the level's handles are destroyed before the world they point into.
class TimerTest : public FreshLaunch {
 protected:
  CodeLevel& build(std::vector<float> maxTimer, int level = 0) {
    // Set before the level is built, because the timer picks its entry of maxTimer while it is
    // being created.
    session().LevelNum = level;
    CodeLevelOptions o;
    o.maxTimer = std::move(maxTimer);
    level_ = std::make_unique<CodeLevel>(world, o);
    auto& beepGo = world.createObject("TimerBeep");
    auto& beep = beepGo.addComponent<AudioSource>();
    beep.clip = AudioClip::named("timerBeep");
    // A looping clip does not end by itself, so a test that finds it silent knows that it was
    // stopped.
    beep.loop = true;
    level_->timer->timerBeep = &beep;
    return *level_;
  }
  // Valid only after build(), which creates the level and attaches the sound.
  AudioSource& beep() { return *level_->timer->timerBeep; }
  World world;
  std::unique_ptr<CodeLevel> level_;
};

TEST_F(TimerTest, CreatedWithTheChosenLevelsTimeAndRunning) {
  // Index 1 is the middle of three different times, so a neighbouring entry would be noticed.
  auto& level = build({30, 45.2f, 90}, 1);
  EXPECT_FLOAT_EQ(level.timer->currentMaxTime, 45.2f);
  EXPECT_FLOAT_EQ(level.timer->currentTime, 45.2f);
  EXPECT_TRUE(level.timer->isCountingDown);
  EXPECT_EQ(level.timerText->text, "45") << "shown before the first frame";
}

TEST_F(TimerTest, RedAndTheWarningSoundOnlyStrictlyBetweenElevenAndTwelve) {
  struct Case {
    float left;
    bool red;
    bool sounds;
  };
  const Case cases[] = {{12.5f, false, false}, {12.0f, false, false}, {11.99f, true, true},
                        {11.5f, true, true},   {11.0f, false, false}, {10.5f, false, false}};
  auto& level = build({60});
  level.timer->isCountingDown = false;  // hold the time where each case puts it
  for (auto c : cases) {
    SCOPED_TRACE(c.left);
    // Leaving the warning second does not stop the sound, so without this the 11.0 case would
    // still hear the beep started by the 11.5 case.
    beep().stop();
    level.timer->currentTime = c.left;
    world.runFrame(kFrame);
    EXPECT_EQ(level.timerText->color == Color::red(), c.red);
    EXPECT_EQ(level.timerText->color == Color::white(), !c.red);
    EXPECT_EQ(beep().isPlaying(), c.sounds);
  }
}

TEST_F(TimerTest, CountingThroughTheWarningSecondRedsOneSecondAndTheSoundPlaysOnToZero) {
  auto& level = build({13});
  int redFrames = 0;
  bool redOutsideWindow = false;
  // Ends about one second below the red window, so both of its edges are crossed while counting.
  while (level.timer->currentTime > 10) {
    world.runFrame(kFrame);
    const float left = level.timer->currentTime;
    const bool red = level.timerText->color == Color::red();
    redFrames += red;
    if (red != (left > 11 && left < 12)) redOutsideWindow = true;
  }
  EXPECT_FALSE(redOutsideWindow);
  // The window is one second wide, which is 60 frames of 1/60 s; rounding at its edges may shift
  // the count by one.
  EXPECT_NEAR(redFrames, 60, 1);
  EXPECT_TRUE(beep().isPlaying()) << "restarted until 11 s, then it plays on";
  // About 10 s are left here, so 10.5 s carries the count past zero.
  runSeconds(world, 10.5);
  EXPECT_EQ(level.timerText->text, "00");
  EXPECT_FALSE(beep().isPlaying()) << "stopped once the time is used up";
}

TEST_F(TimerTest, TimeOutFailsTheLevelOnceOnTheFrameItReachesZero) {
  auto& level = build({0.4f});
  // 0.4 already rounds down to 00, so the text cannot tell when the time runs out; the loop
  // watches isCountingDown instead.
  EXPECT_EQ(level.timerText->text, "00");
  int frames = 0;
  // The cap of 100 frames keeps a countdown that does not end from hanging the test.
  while (level.timer->isCountingDown && frames < 100) {
    world.runFrame(kFrame);
    ++frames;
    if (level.timer->isCountingDown) {
      EXPECT_FALSE(level.overPanel->activeSelf());
    }
  }
  EXPECT_NEAR(frames, 24, 1);  // 0.4 s of 1/60 s frames
  EXPECT_FLOAT_EQ(level.timer->currentTime, 0);
  EXPECT_TRUE(level.overPanel->activeSelf()) << "Gamover shows the overlay at once";
  EXPECT_EQ(level.timerText->text, "00");
  runSeconds(world, 10);
  EXPECT_EQ(level.timerText->text, "00");
  EXPECT_FALSE(log.has("Player is dead")) << "a time-out is not a death";
  EXPECT_FALSE(level.health->dying());
}

TEST_F(TimerTest, AfterAWinTheCountGoesBelowZeroAndTheLevelStaysWon) {
  auto& level = build({1});
  // The win has to come before the single second is used up, or the level would fail first.
  level.clearTargets();
  runSeconds(world, 2.5);
  EXPECT_TRUE(session().completeTimer);
  EXPECT_TRUE(level.timer->isCountingDown);
  // 1 s less 2.5 s is -1.5, which rounds down to -2.
  EXPECT_EQ(level.timerText->text, "-02");
  EXPECT_FALSE(level.overPanel->activeSelf());
}

TEST_F(TimerTest, PauseFreezesTheCountAndTheDisplay) {
  auto& level = build({30});
  // 28.5 s are left after this and 27.5 s at the end, half a second away from the points where the
  // shown number changes, so frame rounding cannot alter the text.
  runSeconds(world, 1.5);
  Time::setTimeScale(0);
  const float held = level.timer->currentTime;
  runSeconds(world, 5);
  EXPECT_FLOAT_EQ(level.timer->currentTime, held);
  EXPECT_EQ(level.timerText->text, "28");
  Time::setTimeScale(1);
  runSeconds(world, 1);
  EXPECT_EQ(level.timerText->text, "27");
}

// The step is a fixed 2% of the listed 60 s, or 1.2 s: 60, 58.8, 57.6. Taking 2% of the already
// shortened time would give 57.624, outside the tolerance of the second check.
TEST_F(TimerTest, StartAndResetRestartTheCountdownEachResetShorterByTwoPercent) {
  auto& level = build({50, 60}, 1);
  runSeconds(world, 3);
  level.timer->ResetTimer();
  EXPECT_FLOAT_EQ(level.timer->currentMaxTime, 58.8f);
  EXPECT_FLOAT_EQ(level.timer->currentTime, 58.8f);
  level.timer->ResetTimer();
  EXPECT_NEAR(level.timer->currentMaxTime, 57.6f, 1e-4);
  runSeconds(world, 2);
  // StartTimer refills the time from currentMaxTime without shortening it again, so the 2 s just
  // spent come back and the maximum stays at 57.6.
  level.timer->StartTimer();
  EXPECT_NEAR(level.timer->currentTime, 57.6f, 1e-4);
  EXPECT_EQ(level.timerText->text, "57");
}

TEST_F(TimerTest, ResetAfterATimeOutRunsAgain) {
  auto& level = build({0.5f});
  runSeconds(world, 1);
  ASSERT_FALSE(level.timer->isCountingDown);
  level.timer->StartTimer();
  EXPECT_TRUE(level.timer->isCountingDown);
  EXPECT_FLOAT_EQ(level.timer->currentTime, 0.5f);
}

TEST_F(TimerTest, LevelWithoutAnAllowedTimeIsLoggedAndNeverTimesOut) {
  auto& level = build({60, 60}, 4);
  EXPECT_TRUE(log.has("Timer: maxTimer has no entry at index 4 (it has 2)"));
  EXPECT_FALSE(level.timer->isCountingDown);
  runSeconds(world, 5);
  EXPECT_FALSE(level.overPanel->activeSelf());
  // Cleared so that the next check can only be met by a line that ResetTimer itself logs.
  log.clear();
  level.timer->ResetTimer();
  EXPECT_TRUE(log.has("Timer: maxTimer has no entry at index 4 (it has 2)"));
  EXPECT_FALSE(level.timer->isCountingDown);
}

// Without the health reference the count still stops at zero, but nothing fails the level, so both
// panels stay hidden.
TEST_F(TimerTest, MissingHealthReferenceLeavesTheLevelAtZero) {
  auto& level = build({0.2f});
  level.timer->m_PlayerHealht = nullptr;
  runSeconds(world, 6);
  EXPECT_EQ(level.timerText->text, "00");
  EXPECT_FALSE(level.timer->isCountingDown);
  EXPECT_FALSE(level.overPanel->activeSelf());
  EXPECT_FALSE(level.gameOverPanel->activeSelf());
}

}  // namespace
