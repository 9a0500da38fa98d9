#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Clip.h"
#include "engine/anim/Skeleton.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0;  // ints and bools as numbers (true = 1)
};

struct AnimatorCondition {
  int parameter = -1;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

/// What a state plays: one clip, or a blend of clips by one or two float parameters.
struct AnimatorMotion {
  enum class Kind { Clip, Blend1D, Blend2D };
  struct Child {
    const Clip* clip = nullptr;
    float threshold = 0;  // 1D
    float x = 0, y = 0;   // 2D
  };
  static constexpr int kMaxChildren = 8;

  Kind kind = Kind::Clip;
  const Clip* clip = nullptr;
  int parameterX = -1;
  int parameterY = -1;
  std::vector<Child> children;  // 1D: sorted by threshold

  /// Child weights (summing to 1) for the parameter values x and y; returns the child count.
  int weights(float x, float y, std::array<float, kMaxChildren>& out) const;
  /// Seconds of one cycle at these weights (the weighted mean of the children's lengths).
  float length(const std::array<float, kMaxChildren>& w) const;
  bool loops() const;
};

struct AnimatorState {
  std::string name;
  int shortNameHash = 0;
  int fullPathHash = 0;
  AnimatorMotion motion;
  float speed = 1;
};

struct AnimatorTransition {
  int from = -1;  // -1: from any state
  int to = -1;
  std::vector<AnimatorCondition> conditions;
  float duration = 0.1f;  // seconds of animator time
  bool hasExitTime = false;
  float exitTime = 1;
  float offset = 0;                  // normalised time the destination starts at
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorLayer {
  std::string name;
  int defaultState = 0;
  float weight = 1;
  bool hasMask = false;
  std::array<bool, kMaxBones> mask{};
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<int> anyStateTransitions;            // indices into transitions, file order
  std::vector<std::vector<int>> stateTransitions;  // per state, indices into transitions

  /// The state named name, or -1.
  int findState(std::string_view name) const;
};

/// An animator controller asset: parameters and layers of states and transitions. Immutable once
/// loaded and shared by every animator that names it. The file format is in engine/anim/README.md.
class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  /// The parameter named name, or -1.
  int findParameter(std::string_view name) const;

  /// Reads a controller from JSON; nullptr with "json/path: problem" in error when the document
  /// is not a valid controller (unknown clip, parameter or state, wrong type, ...).
  static std::shared_ptr<const AnimatorController> fromJson(const nlohmann::json& doc, std::string name,
                                                            std::string& error);
  /// Reads a controller file; nullptr with "file: json/path: problem" in error on any failure.
  static std::shared_ptr<const AnimatorController> loadFile(const std::filesystem::path& file, std::string& error);
};

/// The engine's name hash for states and parameters (32-bit FNV-1a of the text).
int animatorHash(std::string_view text);

}  // namespace engine
