#pragma once

#include <cstdint>

/// The bot's own seeded random source (splitmix64): the same seed gives the same run, and it
/// draws nothing from the game's generators.
class BotRandom {
 public:
  explicit BotRandom(uint64_t seed) : state_(seed * 0x9e3779b97f4a7c15ull + 0x632be59bd9b4e019ull) {}

  /// The next 64 random bits.
  uint64_t next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  /// Uniform in [lo, hi).
  float range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(next() >> 40) / 16777216.0f; }
  /// Uniform in 0 .. n-1; 0 when n is 0.
  uint32_t below(uint32_t n) { return n ? static_cast<uint32_t>(next() % n) : 0; }

 private:
  uint64_t state_;
};
