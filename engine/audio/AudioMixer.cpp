/*
 * Turns queued voice commands into mixed samples. Callers only append to pending_; mix() takes the
 * whole batch, applies it in order to voices_, adds each voice into the buffer and drops those
 * that have ended. Because commands take effect only at the start of a mix, a start and a stop
 * queued between two mixes cancel out unheard.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"

namespace engine {

namespace {
// The runtime's output: the one installed, or a silent one of its own.
struct AudioOutputSlot {
  SilentAudioOutput silent;
  AudioOutput* installed = nullptr;
};
}  // namespace

AudioOutput& audioOutput() {
  auto& slot = Runtime::current().service<AudioOutputSlot>();
  return slot.installed ? *slot.installed : slot.silent;
}
void setAudioOutput(AudioOutput* output) { Runtime::current().service<AudioOutputSlot>().installed = output; }

AudioMixer::AudioMixer() {
  pending_.reserve(64);
  working_.reserve(64);
  voices_.reserve(64);
}

void AudioMixer::push(Command c) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(c));
}

void AudioMixer::start(uint64_t id, AudioClipPtr clip, float volume, bool loop) {
  // An empty clip must not become a voice: wrapping a loop would take fmod by a length of zero.
  if (!clip || clip->frames() == 0) return;
  push({Command::Kind::Start, id, std::move(clip), volume, loop});
}

void AudioMixer::stop(uint64_t id) { push({Command::Kind::Stop, id, nullptr}); }
void AudioMixer::setVolume(uint64_t id, float volume) { push({Command::Kind::Volume, id, nullptr, volume}); }
void AudioMixer::stopAll() { push({Command::Kind::StopAll, 0, nullptr}); }

void AudioMixer::applyCommands() {
  {
    std::lock_guard lock(mutex_);
    // working_ was emptied by the previous call, so the swap leaves pending_ empty and the two
    // buffers trade their reserved storage.
    working_.swap(pending_);
  }
  for (Command& c : working_) {
    auto same = [&](const Voice& v) { return v.id == c.id; };
    switch (c.kind) {
      case Command::Kind::Start:
        // Starting an id that still sounds replaces its voice, so an id never has two.
        std::erase_if(voices_, same);
        voices_.push_back({c.id, std::move(c.clip), 0.0, c.volume, c.loop});
        break;
      case Command::Kind::Stop: std::erase_if(voices_, same); break;
      case Command::Kind::Volume:
        for (Voice& v : voices_)
          if (v.id == c.id) v.volume = c.volume;
        break;
      case Command::Kind::StopAll: voices_.clear(); break;
    }
  }
  // Drops the clip references left in the commands but keeps the storage for the next swap.
  working_.clear();
}

bool AudioMixer::mixVoice(Voice& v, float* out, int frames, int channels, double step) {
  const std::vector<float>& s = v.clip->samples();
  const double length = static_cast<double>(s.size());
  for (int f = 0; f < frames; ++f) {
    if (v.position >= length) {
      if (!v.loop) return false;
      // Wrapping keeps the overshoot: position 100.5 in a clip of 100 samples continues at 0.5,
      // not 0.
      v.position = std::fmod(v.position, length);
    }
    size_t i = static_cast<size_t>(v.position);
    float frac = static_cast<float>(v.position - static_cast<double>(i));
    // The last sample blends into the first one for a loop and into silence otherwise.
    float next = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
    float sample = (s[i] + (next - s[i]) * frac) * v.volume;
    for (int c = 0; c < channels; ++c) out[f * channels + c] += sample;
    // A 22050 Hz clip in a 44100 Hz output moves 0.5 per frame, so every second frame falls midway
    // between two samples.
    v.position += step;
  }
  return v.loop || v.position < length;
}

void AudioMixer::mix(float* out, int frames, int channels, int outputRate) {
  std::fill(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.0f);
  applyCommands();
  for (size_t i = 0; i < voices_.size();) {
    Voice& v = voices_[i];
    double step = static_cast<double>(v.clip->sampleRate()) / std::max(1, outputRate);
    if (mixVoice(v, out, frames, channels, step)) {
      ++i;
    } else {
      // The last voice fills the gap and i stays put, so the moved voice is still mixed in this
      // pass.
      voices_[i] = std::move(voices_.back());
      voices_.pop_back();
    }
  }
  // Several loud voices at once must not wrap around: a soft clip keeps peaks musical.
  size_t n = static_cast<size_t>(frames) * static_cast<size_t>(channels);
  // tanh maps a sum of 2.0 to about 0.96 and leaves 0.1 almost unchanged.
  for (size_t i = 0; i < n; ++i) out[i] = std::tanh(out[i]);
}

}  // namespace engine
