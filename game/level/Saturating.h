#pragma once

#include <algorithm>
#include <climits>

/// Whole-number sums for values read from the store, which may hold anything in int's range:
/// a result past either end stays at that end instead of wrapping around.
namespace saturating {

/// v held to int's range.
inline int toInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }
/// a + b held to int's range.
inline int add(int a, int b) { return toInt(static_cast<long long>(a) + b); }
/// a * b held to int's range.
inline int multiply(int a, int b) { return toInt(static_cast<long long>(a) * b); }

}  // namespace saturating
