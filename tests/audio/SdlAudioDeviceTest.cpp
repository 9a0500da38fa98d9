/*
 * Opens the real sound device and accepts either result, since the machine may have none. Opened,
 * the device becomes the current audio output; otherwise the output stays another one and a single
 * log line tells why.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Machines without sound (servers, containers) must play silently and say why, once.
TEST(SdlAudioDevice, OpensTheOutputOrSaysWhyAndStaysSilent) {
  LogCapture log;
  {
    // This block ends the device's life before the last check, which looks at the output left
    // behind.
    SdlAudioDevice device;
    // Sound libraries may write to stderr themselves; the text is caught around open() alone and
    // must be empty if opening fails.
    testing::internal::CaptureStderr();
    bool opened = device.open();
    const std::string libraryOutput = testing::internal::GetCapturedStderr();
    if (opened) {
      EXPECT_EQ(&audioOutput(), &device);
      EXPECT_GT(device.sampleRate(), 0);
      World world;
      auto& source = world.createObject("speaker").addComponent<AudioSource>();
      source.playOneShot(AudioClip::named("coin"));
      EXPECT_TRUE(source.isPlaying());
    } else {
      EXPECT_NE(&audioOutput(), &device);
      ASSERT_EQ(log.entries().size(), 1u);
      EXPECT_TRUE(log.contains("Audio: no ")) << log.entries()[0].text;
      EXPECT_TRUE(log.contains("sounds are silent"));
      EXPECT_EQ(libraryOutput, "") << "the sound libraries print nothing of their own";
    }
  }
  EXPECT_EQ(dynamic_cast<SdlAudioDevice*>(&audioOutput()), nullptr) << "closing puts the silent output back";
}

}  // namespace
