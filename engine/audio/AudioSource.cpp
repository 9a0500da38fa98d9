/*
 * Tracks what each source is playing on a clock of its own and passes starts, stops and volume
 * changes to audioOutput(). Enabling a source adds it to the world's AudioSystem, which advances
 * it after each update; disabling it silences and removes it. Nothing is read back from the
 * output, so a voice's end is worked out here from elapsed seconds and clip length.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Counting from 1 leaves id 0 free to mean that the main voice is idle.
std::atomic<uint64_t> g_nextVoice{1};
}

void AudioSource::refuse(const char* what) {
  if (warned_) return;  // once per source: a scene that plays every frame must not flood the log
  // The refusals share this flag, so the first reason logged hides later, different ones.
  warned_ = true;
  Debug::LogWarning(std::string("Audio: ") + what + " on '" + name() + "'");
}

AudioSource::Voice AudioSource::startVoice(const AudioClipPtr& c, float volumeScale, bool looping) {
  Voice v;
  v.id = g_nextVoice++;
  v.clip = c;
  v.volumeScale = volumeScale;
  // Remembering the volume sent lets advance() stay quiet until it changes.
  v.sentVolume = effectiveVolume(v);
  v.looping = looping;
  audioOutput().start(v.id, c, v.sentVolume, looping);
  return v;
}

void AudioSource::play() {
  if (!isActiveAndEnabled()) return refuse("play refused, the source is inactive");
  if (!clip) return refuse("play refused, no clip is set");
  // The new voice gets a new id, so the output would not replace the old one by itself; one-shots
  // play on.
  if (main_.id) audioOutput().stop(main_.id);
  main_ = startVoice(clip, 1, loop);
}

void AudioSource::stop() {
  if (main_.id) audioOutput().stop(main_.id);
  main_ = {};
  for (auto& v : oneShots_) audioOutput().stop(v.id);
  oneShots_.clear();
}

void AudioSource::playOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!isActiveAndEnabled()) return refuse("one-shot refused, the source is inactive");
  if (!oneShot) return refuse("one-shot refused, no clip given");
  oneShots_.push_back(startVoice(oneShot, volumeScale, false));
}

bool AudioSource::isPlaying() const { return main_.id != 0 || !oneShots_.empty(); }

float AudioSource::time() const { return main_.id ? static_cast<float>(main_.seconds) : 0.0f; }

void AudioSource::advance(float seconds) {
  auto follow = [this](Voice& v) {
    float want = effectiveVolume(v);
    // Muting sends volume 0 while the clock runs on, so unmuting resumes further into the clip.
    if (want != v.sentVolume) audioOutput().setVolume(v.id, v.sentVolume = want);
  };
  if (main_.id) {
    follow(main_);
    main_.seconds += seconds;
    // Uses the voice's own clip, as the public field may have been changed since play().
    double length = main_.clip->length();
    // Changing loop takes effect at the next play(), as the output only hears it then.
    if (main_.looping && length > 0) main_.seconds = std::fmod(main_.seconds, length);
    else if (main_.seconds >= length) main_ = {};
  }
  for (auto& v : oneShots_) {
    follow(v);
    v.seconds += seconds;
  }
  // No stop() is sent: one-shots are started without looping, and the mixer drops such voices at
  // their end.
  std::erase_if(oneShots_, [](const Voice& v) { return v.seconds >= v.clip->length(); });
}

void AudioSource::OnEnable() {
  gameObject().world().service<AudioSystem>().add(*this);
  if (playOnAwake && clip) play();
}

void AudioSource::OnDisable() {
  stop();
  // Unlike OnEnable(), this copes with a world that has no AudioSystem.
  if (auto* system = gameObject().world().findService<AudioSystem>()) system->remove(*this);
}

void AudioSystem::add(AudioSource& source) {
  // A source listed twice would be advanced twice per frame and end early.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::remove(AudioSource& source) { std::erase(sources_, &source); }

void AudioSystem::afterUpdate(World& world) {
  // Unscaled time keeps these clocks in step with the sound when the game is slowed or paused.
  float dt = world.clock().unscaledDeltaTime;
  for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->advance(dt);
}

}  // namespace engine

using namespace engine;

// The strings are the registered names, so renaming a C++ member does not change them.
SC_COMPONENT(AudioSource) {
  t.field("clip", &AudioSource::clip);
  t.field("volume", &AudioSource::volume);
  t.field("loop", &AudioSource::loop);
  t.field("playOnAwake", &AudioSource::playOnAwake);
  t.field("mute", &AudioSource::mute);
  t.field("music", &AudioSource::music);
  t.method("play", &AudioSource::play);
  t.method("stop", &AudioSource::stop);
}
