#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerVolumes.h"
#include "engine/core/Component.h"

namespace engine {

/// Plays clips on its object. Playback time advances with real frame time (the time scale
/// does not slow sound), so isPlaying() is the same in headless and windowed runs.
class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  /// Plays through the music group instead of the effects group (see MixerVolumes).
  bool music = false;

  /// Plays clip from its start (restarting it when already playing). Refused (logged) on an
  /// inactive source or without a clip.
  void play();
  /// Stops the clip and every one-shot of this source.
  void stop();
  /// Plays another clip once over whatever plays, at volume x volumeScale; refused (logged)
  /// on an inactive source or for a null clip.
  void playOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
  /// True while the clip or a one-shot of this source is sounding.
  bool isPlaying() const;
  /// Seconds into the clip (0 when it is not playing).
  float time() const;

  /// Moves every voice on by seconds of real time; voices that reach their end stop.
  void advance(float seconds);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Voice {
    uint64_t id = 0;
    AudioClipPtr clip;
    double seconds = 0;
    float volumeScale = 1;
    float sentVolume = 1;
    bool looping = false;  // as the output was told at the start
  };
  float effectiveVolume(const Voice& v) const {
    return mute ? 0.0f : volume * v.volumeScale * MixerVolumes::get(music ? MixerGroup::Music : MixerGroup::Effects);
  }
  Voice startVoice(const AudioClipPtr& c, float volumeScale, bool looping);
  void refuse(const char* what);

  Voice main_;  // id 0 when the clip is not playing
  std::vector<Voice> oneShots_;
  bool warned_ = false;
};

}  // namespace engine
