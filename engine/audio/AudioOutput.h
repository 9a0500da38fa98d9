#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {

/// Where the voices of audio sources are heard. Sources keep their own playback clock (so a
/// headless run behaves exactly like a windowed one); an output only mirrors starts and stops.
class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  /// Starts voice id playing clip from its beginning.
  virtual void start(uint64_t id, AudioClipPtr clip, float volume, bool loop) = 0;
  /// Stops voice id; an unknown id is ignored.
  virtual void stop(uint64_t id) = 0;
  virtual void setVolume(uint64_t id, float volume) = 0;
};

/// The output of headless runs and tests: hears nothing, counts what it was asked.
class SilentAudioOutput : public AudioOutput {
 public:
  void start(uint64_t, AudioClipPtr, float, bool) override { ++starts; }
  void stop(uint64_t) override { ++stops; }
  void setVolume(uint64_t, float) override {}
  int starts = 0;
  int stops = 0;
};

/// The current Runtime's audio output; never null (a silent output stands in until one is set).
AudioOutput& audioOutput();
/// Installs the current Runtime's output (not owned); nullptr goes back to the silent stand-in.
void setAudioOutput(AudioOutput* output);

}  // namespace engine
