// The sound settings, reached from the menu's start panel and from the level's pause panel: a
// step is saved at once, heard at once through the mixer, and kept for the next launch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/MixerVolumes.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiHitTest.h"
#include "game/level/SoundSettings.h"
#include "tests/frontend/FrontendTestSupport.h"

using namespace engine;
using namespace fronttest;

namespace {

// The mixer volumes are static, so they outlive a test and even a relaunch. The fixture therefore
// puts both groups at full volume before and after each test.
class SoundSettingsPanelTest : public FrontendTest {
 protected:
  // Tests also call this in mid-body, to put the mixer where a newly started process would have
  // it.
  void SetUp() override {
    MixerVolumes::set(MixerGroup::Music, 1);
    MixerVolumes::set(MixerGroup::Effects, 1);
  }
  void TearDown() override { SetUp(); }

  // A failed ASSERT here leaves only this helper, so the calling test still runs on.
  void openFromTheMenu() {
    launch(2);
    frame();
    click("Easy");
    click("Settings");
    ASSERT_TRUE(shown("Settings Panel"));
  }
  // Precondition: the named object exists and carries an Image, since the result is used at once.
  float fillOf(const std::string& name) const { return findAny(name)->getComponent<Image>()->fillAmount; }
};

TEST_F(SoundSettingsPanelTest, EachStepIsSavedHeardAndShownAtOnceWithinZeroToAHundred) {
  struct Case {
    const char* name;
    std::vector<std::string> taps;
    int music, effects;
  };
  // One tap moves a volume by ten points: three downs take 100 to 70. Twelve downs would come to
  // -20, so that row proves the stop at 0; down, up, up goes 90, 100, 100 and proves the stop at
  // 100.
  const Case cases[] = {
      {"fresh install, nothing touched", {}, 100, 100},
      {"music down three steps", {"Music Down", "Music Down", "Music Down"}, 70, 100},
      {"up again stops at full", {"Music Down", "Music Up", "Music Up"}, 100, 100},
      {"effects down past silence stays silent", std::vector<std::string>(12, "Effects Down"), 100, 0},
      {"both, then effects back up", {"Music Down", "Effects Down", "Effects Down", "Effects Up"}, 90, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    relaunch();
    // The last case's saved volumes must go before the launch, or the next case would start from
    // them instead of from full.
    store.clear();
    SetUp();
    openFromTheMenu();
    for (const std::string& tap : c.taps) click(tap);
    // A key never written is full volume.
    EXPECT_EQ(store.getInt("MusicVolume", 100), c.music);
    EXPECT_EQ(store.getInt("EffectsVolume", 100), c.effects);
    // The store keeps whole percents and the mixer a fraction, so a stored 70 has to be heard as
    // 0.7.
    EXPECT_FLOAT_EQ(MixerVolumes::get(MixerGroup::Music), static_cast<float>(c.music) / 100);
    EXPECT_FLOAT_EQ(MixerVolumes::get(MixerGroup::Effects), static_cast<float>(c.effects) / 100);
    EXPECT_EQ(textOf("Music Value"), std::to_string(c.music) + "%");
    EXPECT_EQ(textOf("Effects Value"), std::to_string(c.effects) + "%");
    EXPECT_FLOAT_EQ(fillOf("Music Bar"), static_cast<float>(c.music) / 100);
    EXPECT_FLOAT_EQ(fillOf("Effects Bar"), static_cast<float>(c.effects) / 100);
  }
}

TEST_F(SoundSettingsPanelTest, AChangeSurvivesANewLaunch) {
  openFromTheMenu();
  click("Music Down");
  click("Music Down");
  click("Effects Down");
  click("Settings Done");
  EXPECT_FALSE(shown("Settings Panel"));
  EXPECT_TRUE(shown("Start Panel"));

  // A new process: the mixer starts at full and the launch applies what the store keeps.
  relaunch();
  // Without this the mixer would still hold the values the taps left, and the checks below would
  // pass even if applySoundSettings did nothing.
  SetUp();
  applySoundSettings();
  EXPECT_FLOAT_EQ(MixerVolumes::get(MixerGroup::Music), 0.8f);
  EXPECT_FLOAT_EQ(MixerVolumes::get(MixerGroup::Effects), 0.9f);
  openFromTheMenu();
  EXPECT_EQ(textOf("Music Value"), "80%");
  EXPECT_EQ(textOf("Effects Value"), "90%");
}

TEST_F(SoundSettingsPanelTest, ThePausePanelOpensItAndEscapeClosesItWithThePause) {
  launch(5);
  runFor(0.5);
  click("ObjectiveCross");
  click("PauseButton");
  click("SoundButton");
  ASSERT_TRUE(shown("Settings Panel"));
  click("Music Down");
  EXPECT_EQ(stored("MusicVolume"), 90);
  EXPECT_FLOAT_EQ(MixerVolumes::get(MixerGroup::Music), 0.9f) << "heard while paused";
  click("Settings Done");
  EXPECT_TRUE(shown("PausePanel"));
  click("SoundButton");
  EXPECT_FALSE(UiHitTest::reach(*world, *find("ResumeButton")->getComponent<Button>()).reaches)
      << "the settings are the one screen in front";
  // Escape resumes from anywhere in the pause; the settings go with the pause panel.
  ScriptedInput tap;
  // The current time makes the tap due in the very next frame.
  tap.time = now();
  tap.action = ScriptedInput::Action::Key;
  tap.key = KeyCode::Escape;
  input->setScript({tap});
  frame();
  EXPECT_FALSE(shown("PausePanel"));
  EXPECT_FALSE(shown("Settings Panel"));
}

}  // namespace
