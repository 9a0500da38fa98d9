/*
 * Works out how much each clip of a motion contributes, and from that the motion's cycle length
 * and whether it loops; also holds the name lookups and the hash used for states. Weights come
 * first: the length is computed from the array that weights() filled, and both follow the order of
 * children.
 */
#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorController.h"

namespace engine {
namespace {

// Expects at least one child, ascending thresholds and a zeroed w, since only the children
// involved are written. With thresholds 0, 2, 6 and x = 3, t is 0.25, giving 0.75 and 0.25 to the
// last two.
int blend1D(const std::vector<AnimatorMotion::Child>& c, float x, std::array<float, AnimatorMotion::kMaxChildren>& w) {
  int n = static_cast<int>(c.size());
  if (x <= c.front().threshold) {
    w[0] = 1;
    return n;
  }
  if (x >= c.back().threshold) {
    w[n - 1] = 1;
    return n;
  }
  for (int i = 0; i + 1 < n; ++i) {
    float a = c[i].threshold, b = c[i + 1].threshold;
    if (x >= a && x <= b) {
      float t = b > a ? (x - a) / (b - a) : 0;
      w[i] = 1 - t;
      w[i + 1] = t;
      break;
    }
  }
  return n;
}

// Gradient-band interpolation over freely placed points: each child's weight falls off towards
// every other child, so the child sitting at (x, y) gets everything and weights stay smooth.
int blend2D(const std::vector<AnimatorMotion::Child>& c, float x, float y,
            std::array<float, AnimatorMotion::kMaxChildren>& w) {
  int n = static_cast<int>(c.size());
  float total = 0;
  for (int i = 0; i < n; ++i) {
    float px = x - c[i].x, py = y - c[i].y;
    float best = 1;
    for (int j = 0; j < n && best > 0; ++j) {
      if (j == i) continue;
      float ex = c[j].x - c[i].x, ey = c[j].y - c[i].y;
      float len2 = ex * ex + ey * ey;
      // Children at the same point ignore each other, which avoids dividing by zero and gives them
      // equal weights.
      if (len2 <= 0) continue;
      best = std::min(best, std::clamp(1 - (px * ex + py * ey) / len2, 0.0f, 1.0f));
    }
    w[i] = best;
    total += best;
  }
  // If every child was clamped to zero, the first one plays alone instead of the sum dividing by
  // zero.
  if (total <= 0) {
    w[0] = 1;
    return n;
  }
  for (int i = 0; i < n; ++i) w[i] /= total;
  return n;
}

}  // namespace

int AnimatorMotion::weights(float x, float y, std::array<float, kMaxChildren>& w) const {
  w.fill(0);
  switch (kind) {
    case Kind::Clip:
      w[0] = 1;
      return 1;
    case Kind::Blend1D:
      return blend1D(children, x, w);
    case Kind::Blend2D:
      return blend2D(children, x, y, w);
  }
  return 0;
}

// The average of the clip lengths by weight: 1.0 and 0.6 seconds at half each give 0.8.
float AnimatorMotion::length(const std::array<float, kMaxChildren>& w) const {
  if (kind == Kind::Clip) return clip->length;
  float l = 0;
  for (size_t i = 0; i < children.size(); ++i) l += w[i] * children[i].clip->length;
  return l;
}

bool AnimatorMotion::loops() const {
  if (kind == Kind::Clip) return clip->loop;
  // One child that doesn't loop makes the whole blend count as not looping for exit times.
  return std::all_of(children.begin(), children.end(), [](const Child& c) { return c.clip->loop; });
}

int AnimatorLayer::findState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::findParameter(std::string_view paramName) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == paramName) return static_cast<int>(i);
  return -1;
}

int animatorHash(std::string_view text) {
  uint32_t h = 2166136261u;
  for (char ch : text) {
    // The cast gives bytes above 127 the same hash whether char is signed or not.
    h ^= static_cast<unsigned char>(ch);
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

}  // namespace engine
