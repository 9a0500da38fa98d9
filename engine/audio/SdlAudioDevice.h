#pragma once

#include <cstdint>

#include "engine/audio/AudioMixer.h"

namespace engine {

/// The SDL audio device: mixes every voice in SDL's audio callback. While open it is the
/// process's audio output; closing (or destroying) it puts the silent output back.
class SdlAudioDevice : public AudioOutput {
 public:
  SdlAudioDevice() = default;
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  /// Opens the default playback device and installs it as the audio output. False (logged,
  /// sounds stay silent) when there is no device, as on servers and in containers.
  bool open();
  void close();
  bool isOpen() const { return device_ != 0; }
  int sampleRate() const { return rate_; }

  void start(uint64_t id, AudioClipPtr clip, float volume, bool loop) override;
  void stop(uint64_t id) override;
  void setVolume(uint64_t id, float volume) override;

 private:
  static void callback(void* self, uint8_t* stream, int bytes);

  AudioMixer mixer_;
  uint32_t device_ = 0;
  int rate_ = 0;
  int channels_ = 0;
  bool subsystemStarted_ = false;
};

}  // namespace engine
