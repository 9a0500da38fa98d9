#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine {

/// Mixes voices into an output buffer. The main thread queues starts and stops; the audio
/// thread applies them at the start of each mix under a lock held only for that swap.
class AudioMixer : public AudioOutput {
 public:
  AudioMixer();

  void start(uint64_t id, AudioClipPtr clip, float volume, bool loop) override;
  void stop(uint64_t id) override;
  void setVolume(uint64_t id, float volume) override;
  void stopAll();

  /// Fills out with frames x channels interleaved samples at outputRate (audio thread).
  void mix(float* out, int frames, int channels, int outputRate);
  /// Voices still sounding after the last mix (audio thread, or tests between mixes).
  size_t activeVoices() const { return voices_.size(); }

 private:
  struct Command {
    enum class Kind { Start, Stop, Volume, StopAll } kind;
    uint64_t id = 0;
    AudioClipPtr clip;
    float volume = 1;
    bool loop = false;
  };
  struct Voice {
    uint64_t id;
    AudioClipPtr clip;
    double position = 0;  // in clip frames
    float volume = 1;
    bool loop = false;
  };
  void push(Command c);
  void applyCommands();
  bool mixVoice(Voice& v, float* out, int frames, int channels, double step);

  std::mutex mutex_;
  std::vector<Command> pending_;  // guarded by mutex_
  std::vector<Command> working_;  // audio thread only
  std::vector<Voice> voices_;     // audio thread only
};

}  // namespace engine
