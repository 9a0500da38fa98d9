#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"

// The game's sounds, made in code on first use. Scenes name them in their AudioSource clips.
namespace {

using engine::synth::blank;
using engine::synth::edgeFade;
using engine::synth::kTwoPi;
using engine::synth::Noise;

std::vector<float> coin(int rate) {
  // Two rising square-ish tones, the classic pickup chirp.
  auto s = blank(0.32f, rate);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    float f = t < 0.07f ? 988.0f : 1319.0f;
    float local = t < 0.07f ? t : t - 0.07f;
    float tone = std::sin(kTwoPi * f * t) + 0.3f * std::sin(3 * kTwoPi * f * t);
    s[i] = 0.45f * tone * std::exp(-local * 9.0f) * edgeFade(i, s.size(), rate);
  }
  return s;
}

std::vector<float> button(int rate) {
  auto s = blank(0.09f, rate);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    float f = 660.0f + 400.0f * std::exp(-t * 60.0f);
    s[i] = 0.5f * std::sin(kTwoPi * f * t) * std::exp(-t * 35.0f) * edgeFade(i, s.size(), rate);
  }
  return s;
}

std::vector<float> timerBeep(int rate) {
  auto s = blank(0.16f, rate);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    s[i] = 0.5f * std::sin(kTwoPi * 880.0f * t) * edgeFade(i, s.size(), rate);
  }
  return s;
}

std::vector<float> hit(int rate) {
  // A noise crack over a falling low thump.
  auto s = blank(0.22f, rate);
  Noise noise;
  float phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    phase += kTwoPi * (140.0f * std::exp(-t * 12.0f) + 45.0f) / static_cast<float>(rate);
    float thump = std::sin(phase) * std::exp(-t * 14.0f);
    float crack = noise.next() * std::exp(-t * 45.0f);
    s[i] = (0.6f * thump + 0.4f * crack) * edgeFade(i, s.size(), rate);
  }
  return s;
}

std::vector<float> tornado(int rate) {
  // Low-passed noise swelling once a second. Made a little longer than 2 s and the overhang
  // faded into the start, so the loop has no seam.
  const size_t length = static_cast<size_t>(2 * rate), overlap = static_cast<size_t>(rate / 5);
  std::vector<float> s(length + overlap);
  Noise noise;
  float low = 0, lower = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    low += 0.08f * (noise.next() - low);
    lower += 0.05f * (low - lower);
    float swell = 0.55f + 0.45f * std::sin(kTwoPi * 1.0f * t);
    s[i] = 2.2f * lower * swell;
  }
  for (size_t i = 0; i < overlap; ++i) {
    float w = static_cast<float>(i) / static_cast<float>(overlap);
    s[i] = s[i] * w + s[length + i] * (1 - w);
  }
  s.resize(length);
  return s;
}

std::vector<float> inCar(int rate) {
  // Idle engine: 55 Hz and its harmonics with a firing-rate wobble; a whole number of cycles
  // of every part in 1 s so the loop has no seam.
  auto s = blank(1.0f, rate);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = static_cast<float>(i) / static_cast<float>(rate);
    float base = kTwoPi * 55.0f * t;
    float tone = std::sin(base) + 0.5f * std::sin(2 * base) + 0.25f * std::sin(3 * base) + 0.12f * std::sin(5 * base);
    float wobble = 0.75f + 0.25f * std::sin(kTwoPi * 11.0f * t);
    s[i] = 0.3f * tone * wobble;
  }
  return s;
}

// In this order: it is the order builtInNames() lists them in.
const engine::AudioClipRecipe kCoin("coin", coin);
const engine::AudioClipRecipe kButton("button", button);
const engine::AudioClipRecipe kTimerBeep("timerBeep", timerBeep);
const engine::AudioClipRecipe kHit("hit", hit);
const engine::AudioClipRecipe kTornado("tornado", tornado);
const engine::AudioClipRecipe kInCar("inCar", inCar);

}  // namespace
