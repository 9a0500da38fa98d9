#pragma once

#include <array>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/Pose.h"

namespace engine {

/// Movement of the character's root over one step, in the character's own frame.
struct RootMotion {
  Vector3 position;
  float turnDegrees = 0;
};

/// The running state machine of one layer: the state it plays, and the one it blends into while
/// a transition lasts.
class AnimatorLayerPlayer {
 public:
  struct Playing {
    int state = -1;
    float time = 0;      // normalised
    float previous = 0;  // normalised time before the last step, for exit times
    float length = 1;    // seconds of a cycle at the last weights
    std::array<float, AnimatorMotion::kMaxChildren> weights{};
  };

  /// Starts the layer's default state at time 0.
  void reset(const AnimatorLayer& layer, const std::vector<float>& params);
  /// Advances by dt seconds of animator time, then starts the first transition (any-state ones
  /// first, then the current state's, in file order) whose exit time and conditions hold,
  /// consuming the triggers it tests. Returns the root motion of the step.
  RootMotion step(const AnimatorLayer& layer, const AnimatorController& c, std::vector<float>& params, float dt);
  /// Jumps to state at normalisedTime, ending any transition.
  void play(const AnimatorLayer& layer, int state, float normalizedTime, const std::vector<float>& params);
  /// The layer's pose: the current state's, blended into the next one's during a transition.
  void sample(const AnimatorLayer& layer, LocalPose& out) const;

  const Playing& current() const { return current_; }
  const Playing& next() const { return next_; }
  bool inTransition() const { return transition_ >= 0; }
  /// How far the running transition is, 0..1 (0 without one).
  float transitionWeight() const;

 private:
  void refresh(const AnimatorLayer& layer, Playing& p, const std::vector<float>& params) const;
  RootMotion advance(const AnimatorLayer& layer, Playing& p, const std::vector<float>& params, float dt) const;
  int pick(const AnimatorLayer& layer, const AnimatorController& c, const std::vector<float>& params) const;
  bool ready(const AnimatorLayer& layer, const AnimatorTransition& t, const AnimatorController& c,
             const std::vector<float>& params) const;
  void start(const AnimatorLayer& layer, int transition, const AnimatorController& c, std::vector<float>& params);
  static void samplePlaying(const AnimatorLayer& layer, const Playing& p, LocalPose& out);

  Playing current_, next_;
  int transition_ = -1;
  float elapsed_ = 0, duration_ = 0;
};

}  // namespace engine
