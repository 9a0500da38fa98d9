#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorLayerPlayer.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/Pose.h"
#include "engine/core/Component.h"

namespace engine {

class AnimationWorld;

/// Plays an animator controller on the stickman skeleton: parameters drive transitions between
/// states, states play clips or blends, and locomotion clips carry root motion. Updated once a
/// frame after Update (AnimationWorld) with the scaled frame time times speed.
///
/// Parameters are reached by name. A name the controller does not have, or a call of the wrong
/// type (setBool on a float), logs one warning per name and does nothing.
class Animator : public Component {
 public:
  /// play's default time: keep playing when the state already plays, else start it at 0.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  /// Asset name of the controller (assets/animators/<controller>.json).
  std::string controller;
  /// Playback speed of every layer (and so of root motion).
  float speed = 1;
  /// Moves the object by the animation's root motion when no AnimatorMoveListener takes it.
  bool applyRootMotion = false;

  void setBool(std::string_view name, bool value);
  /// Also reads a trigger: true while it is raised.
  bool getBool(std::string_view name) const;
  void setInteger(std::string_view name, int value);
  int getInteger(std::string_view name) const;
  void setFloat(std::string_view name, float value);
  /// Moves the parameter towards value by a critically damped spring reaching it in about
  /// dampTime seconds; deltaTime is the time since the last call (0: no change).
  void setFloat(std::string_view name, float value, float dampTime, float deltaTime);
  float getFloat(std::string_view name) const;
  /// Raises the trigger until a transition that tests it fires (which clears it) or resetTrigger.
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);

  /// Switches layer (-1: the first layer that has the state) to the state now, ending any
  /// transition; with kKeepTime a state already playing goes on undisturbed. An unknown state
  /// logs one warning per name.
  void play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
  /// The state the layer plays (during a transition, the one it leaves).
  AnimatorStateInfo getCurrentAnimatorStateInfo(int layer) const;
  /// The state a running transition leads to (empty info without one).
  AnimatorStateInfo getNextAnimatorStateInfo(int layer) const;
  bool isInTransition(int layer) const;
  int layerCount() const;

  /// Root motion of the last update in world space (what OnAnimatorMove hands out).
  Vector3 deltaPosition() const { return deltaPosition_; }
  Quaternion deltaRotation() const { return deltaRotation_; }
  /// deltaPosition over the last update's frame time.
  Vector3 velocity() const;

  /// The skeleton of the last update in world space, placed by the object's current transform.
  const Pose& pose() const;
  /// The same skeleton in the object's own space. Solved when first asked after an update:
  /// only drawing asks, so figures nobody draws (headless, off screen) never pay for it.
  const Pose& localPose() const;

  /// The controller in use, loading it by name when needed; nullptr (logged once) when it is
  /// missing or invalid.
  const AnimatorController* runtimeController() const;
  /// Uses this controller from now on, instead of the named asset; parameters start at defaults.
  void setController(std::shared_ptr<const AnimatorController> c);

  /// One frame: advances every layer by deltaTime * speed, solves the pose and hands out or
  /// applies the root motion. Called by AnimationWorld.
  void update(float deltaTime);
  static int stringToHash(std::string_view name) { return animatorHash(name); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool ready() const;
  void adopt(std::shared_ptr<const AnimatorController> c) const;
  /// The parameter's index, or -1 (warned once) when missing or of another type; readingBool
  /// lets getBool read a trigger's state.
  int parameter(std::string_view name, AnimatorParameterType type, bool readingBool = false) const;
  /// True the first time a key is warned about on this animator.
  bool firstWarning(std::string_view key) const;
  AnimatorStateInfo info(int layer, const AnimatorLayerPlayer::Playing& p) const;
  void dispatchRootMotion(float deltaTime);
  /// Mixes the layers' pose into local_ when an update left that to be done.
  void sampleDue() const;

  AnimationWorld* world_ = nullptr;
  // Loaded lazily (also from const getters), so a controller named after creation still works.
  mutable std::shared_ptr<const AnimatorController> controller_;
  mutable std::string loadedName_;
  mutable bool loadFailed_ = false;
  mutable bool explicitController_ = false;
  mutable std::vector<float> values_;
  mutable std::vector<float> dampVelocity_;
  mutable std::vector<AnimatorLayerPlayer> players_;
  mutable std::vector<std::string> warned_;
  mutable LocalPose local_;
  mutable bool sampling_ = false;  // local_ is still to be mixed from the layers
  mutable Pose modelPose_ = Pose::solve(LocalPose{});
  mutable int64_t solvedStamp_ = 0;  // the update whose angles modelPose_ holds
  Vector3 deltaPosition_;
  Quaternion deltaRotation_;
  float lastDeltaTime_ = 0;
  int64_t poseStamp_ = 0;
  mutable Pose worldPose_;
  mutable int64_t worldStamp_ = -1;
  mutable uint32_t worldVersion_ = 0;
};

}  // namespace engine
