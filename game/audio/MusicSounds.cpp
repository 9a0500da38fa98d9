#include <array>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"

// Background music for the menu and the level, made in code on first use: four bars of a
// chord loop each. Every note dies away inside its own beat, so the loop joins without a seam.
namespace {

using engine::synth::blank;
using engine::synth::kTwoPi;
using engine::synth::Noise;

constexpr int kBars = 4;
constexpr int kBeatsPerBar = 4;

float midiHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

// A soft plucked tone: a few harmonics under a falling envelope. The tone turns a phasor and the
// envelope falls by one factor a sample, instead of sin and exp per sample: the whole song is then
// made in a few milliseconds, even in a phone's browser, where the loading frame pays for it.
void pluck(std::vector<float>& s, int rate, float start, float length, float hz, float gain) {
  const size_t from = static_cast<size_t>(start * static_cast<float>(rate));
  const size_t count = static_cast<size_t>(length * static_cast<float>(rate));
  const double step = kTwoPi * static_cast<double>(hz) / rate;
  const double turnCos = std::cos(step), turnSin = std::sin(step);
  const double fall = std::exp(-6.0 / rate);
  double c = 1, sn = 0, decay = 1;  // cos and sin of the phase, the envelope's fall so far
  for (size_t i = 0; i < count && from + i < s.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    float envelope = static_cast<float>(decay) * std::min(1.0f, t / 0.005f) *
                     std::min(1.0f, static_cast<float>(count - i) / (0.02f * static_cast<float>(rate)));
    const float x = static_cast<float>(sn), y = static_cast<float>(c);
    const float second = 2 * x * y, third = x * (3 - 4 * x * x);  // sin 2a, sin 3a from sin a, cos a
    s[from + i] += gain * envelope * (x + 0.35f * second + 0.12f * third);
    const double turned = c * turnCos - sn * turnSin;
    sn = sn * turnCos + c * turnSin;
    c = turned;
    decay *= fall;
  }
}

// A short falling thump, the level's pulse.
void kick(std::vector<float>& s, int rate, float start) {
  const size_t from = static_cast<size_t>(start * static_cast<float>(rate));
  const size_t count = static_cast<size_t>(0.18f * static_cast<float>(rate));
  float phase = 0;
  for (size_t i = 0; i < count && from + i < s.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    phase += kTwoPi * (50.0f + 90.0f * std::exp(-t * 30.0f)) / static_cast<float>(rate);
    s[from + i] +=
        0.5f * std::sin(phase) * std::exp(-t * 18.0f) * std::min(1.0f, static_cast<float>(count - i) / 200.0f);
  }
}

struct Song {
  float bpm;
  std::array<std::array<int, 3>, kBars> chords;  // midi notes of each bar's chord
  bool pulse;                                    // a kick on every beat and a hat between
};

std::vector<float> play(const Song& song, int rate) {
  const float beat = 60.0f / song.bpm;
  auto s = blank(beat * kBeatsPerBar * kBars, rate);
  Noise noise;
  for (int bar = 0; bar < kBars; ++bar) {
    const auto& chord = song.chords[static_cast<size_t>(bar)];
    for (int b = 0; b < kBeatsPerBar; ++b) {
      const float at = (static_cast<float>(bar * kBeatsPerBar + b)) * beat;
      pluck(s, rate, at, beat, midiHz(chord[0] - 12), 0.22f);  // the bass on every beat
      // The chord broken upwards in eighths.
      pluck(s, rate, at, beat * 0.5f, midiHz(chord[static_cast<size_t>(b % 3)] + 12), 0.10f);
      pluck(s, rate, at + beat * 0.5f, beat * 0.5f, midiHz(chord[static_cast<size_t>((b + 1) % 3)] + 12), 0.08f);
      if (!song.pulse) continue;
      kick(s, rate, at);
      const size_t hat = static_cast<size_t>((at + beat * 0.5f) * static_cast<float>(rate));
      for (size_t i = 0; i < 1500 && hat + i < s.size(); ++i)
        s[hat + i] += 0.06f * noise.next() * std::exp(-static_cast<float>(i) / 300.0f);
    }
  }
  for (float& v : s) v = std::tanh(v);  // keeps the sum of voices inside -1..1 without clipping
  return s;
}

// C, A minor, F, G: an easy-going loop for choosing.
std::vector<float> menuMusic(int rate) {
  return play({96, {{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}}, false}, rate);
}

// A minor, F, C, G over a steady pulse: the city at speed.
std::vector<float> levelMusic(int rate) {
  return play({126, {{{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}}}, true}, rate);
}

const engine::AudioClipRecipe kMenuMusic("menuMusic", menuMusic);
const engine::AudioClipRecipe kLevelMusic("levelMusic", levelMusic);

}  // namespace
