#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace web {

/// The page's sound on an AudioWorklet: the game's mixer fills, once per frame, what the output
/// will play until the next frames are likely to come, and posts it to a worklet that plays it
/// off the page's main thread. Browsers without AudioWorklet (or pages outside a secure origin,
/// where it is missing) keep SDL's output instead.
class WebAudioDevice : public engine::AudioOutput {
 public:
  WebAudioDevice() = default;
  ~WebAudioDevice() override;
  WebAudioDevice(const WebAudioDevice&) = delete;
  WebAudioDevice& operator=(const WebAudioDevice&) = delete;

  /// Starts the worklet output and installs it as the audio output; false where the browser has
  /// no AudioWorklet. It sounds from the first touch or key on, as browsers allow.
  bool open();
  void close();
  bool isOpen() const { return open_; }
  /// Mixes and posts what the output needs to last about two frames of dt seconds.
  void pump(float dt);

  void start(uint64_t id, engine::AudioClipPtr clip, float volume, bool loop) override;
  void stop(uint64_t id) override;
  void setVolume(uint64_t id, float volume) override;

 private:
  engine::AudioMixer mixer_;
  std::vector<float> samples_;  // interleaved stereo, sized once at open
  int rate_ = 0;
  bool open_ = false;
};

}  // namespace web
