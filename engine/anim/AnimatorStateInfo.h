#pragma once

#include <string_view>

namespace engine {

/// A snapshot of the state a layer plays. The names point into the animator's controller and stay
/// valid while the animator keeps that controller.
struct AnimatorStateInfo {
  std::string_view name;  // empty when there is no state (no controller, no such layer)
  std::string_view layerName;
  int shortNameHash = 0;  // animatorHash(name)
  int fullPathHash = 0;   // animatorHash(layerName + "." + name)
  /// Cycles played: the fraction is the position in the cycle, the whole part the loops done
  /// (a one-shot state goes past 1 while it holds its last pose).
  float normalizedTime = 0;
  float length = 0;  // seconds of one cycle at speed 1
  float speed = 1;   // the state's own speed
  bool loop = false;

  /// True for the state's name or "<layer name>.<state name>".
  bool isName(std::string_view n) const {
    if (name.empty()) return false;
    if (n == name) return true;
    return n.size() == layerName.size() + 1 + name.size() && n.substr(0, layerName.size()) == layerName &&
           n[layerName.size()] == '.' && n.substr(layerName.size() + 1) == name;
  }
};

}  // namespace engine
