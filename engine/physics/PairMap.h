#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::physics_detail {

/// An open-addressing map from a 64-bit pair key to an int, for the per-step contact lookups:
/// no allocation once it has grown to the largest number of contacts seen.
class PairMap {
 public:
  static uint64_t key(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (uint64_t(a) << 32) | b;
  }

  /// The value stored under key, or -1.
  int find(uint64_t k) const {
    if (slots_.empty()) return -1;
    for (size_t i = home(k);; i = (i + 1) & mask()) {
      const Slot& s = slots_[i];
      if (s.value < 0) return -1;
      if (s.key == k) return s.value;
    }
  }

  /// Stores value (>= 0) under key, replacing any value already there.
  void set(uint64_t k, int value) {
    if ((count_ + 1) * 2 > slots_.size()) grow();
    for (size_t i = home(k);; i = (i + 1) & mask()) {
      Slot& s = slots_[i];
      if (s.value < 0) {
        s = {k, value};
        ++count_;
        return;
      }
      if (s.key == k) {
        s.value = value;
        return;
      }
    }
  }

  /// Removes key if present (backward-shift deletion, so lookups never meet tombstones).
  void erase(uint64_t k) {
    if (slots_.empty()) return;
    size_t i = home(k);
    while (slots_[i].value >= 0 && slots_[i].key != k) i = (i + 1) & mask();
    if (slots_[i].value < 0) return;
    for (size_t j = (i + 1) & mask(); slots_[j].value >= 0; j = (j + 1) & mask()) {
      size_t h = home(slots_[j].key);
      // The entry at j may fill the hole at i only if its home is not in (i, j].
      bool movable = (i <= j) ? (h <= i || h > j) : (h <= i && h > j);
      if (movable) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i].value = -1;
    --count_;
  }

  size_t size() const { return count_; }

 private:
  struct Slot {
    uint64_t key = 0;
    int value = -1;
  };
  size_t mask() const { return slots_.size() - 1; }
  size_t home(uint64_t k) const {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    return static_cast<size_t>(k) & mask();
  }
  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    count_ = 0;
    for (const Slot& s : old)
      if (s.value >= 0) set(s.key, s.value);
  }

  std::vector<Slot> slots_;
  size_t count_ = 0;
};

}  // namespace engine::physics_detail
