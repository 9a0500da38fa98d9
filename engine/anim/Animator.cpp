/*
 * Plays an animator controller: parameter values feed the layers, update steps the layers and
 * yields root motion, and the pose is mixed and solved only when asked for. Nearly every public
 * call passes through ready, which loads the named controller on demand and has adopt size the
 * per-parameter and per-layer arrays to match it. update leaves the pose owing, and sampleDue pays
 * that debt before play or a new controller changes the layers. Solved and world poses are cached
 * against a counter of updates, so repeated reads between updates cost little.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimationWorld.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/anim/AnimatorMoveListener.h"
#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"

namespace engine {

SC_COMPONENT(Animator) {
  t.field("controller", &Animator::controller);
  t.field("speed", &Animator::speed);
  t.field("applyRootMotion", &Animator::applyRootMotion);
}

namespace {

// Each phrase carries its article to fit parameter's warning, as in "is a trigger, not a bool".
const char* kindText(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float:
      return "a float";
    case AnimatorParameterType::Int:
      return "an int";
    case AnimatorParameterType::Bool:
      return "a bool";
    case AnimatorParameterType::Trigger:
      return "a trigger";
  }
  return "?";
}

}  // namespace

void Animator::OnEnable() {
  world_ = &gameObject().world().service<AnimationWorld>();
  world_->add(*this);
}

// Clearing the pointer makes a second call harmless; OnEnable fetches it again.
void Animator::OnDisable() {
  if (world_) world_->remove(*this);
  world_ = nullptr;
}

// --- Controller ----------------------------------------------------------------------------

bool Animator::ready() const {
  // A controller handed to setController wins over the name, whatever the name field says.
  if (explicitController_) return controller_ != nullptr;
  // A name is settled once it has loaded, failed or proved empty. A failed name is therefore not
  // tried again, nor logged again, until the field changes.
  if (loadedName_ == controller && (controller_ || loadFailed_ || controller.empty())) return controller_ != nullptr;
  loadedName_ = controller;
  controller_.reset();
  loadFailed_ = false;
  if (controller.empty()) return false;
  std::string error;
  std::shared_ptr<const AnimatorController> c = AnimatorControllerLibrary::instance().get(controller, error);
  if (!c) {
    Debug::LogError("Animator '" + gameObject().name() + "': controller '" + controller + "' not loaded: " + error);
    loadFailed_ = true;
    return false;
  }
  adopt(std::move(c));
  return true;
}

void Animator::adopt(std::shared_ptr<const AnimatorController> c) const {
  sampleDue();  // the last update's pose, from the layers that played it
  controller_ = std::move(c);
  warned_.clear();
  // Values must be filled before the players are reset, since reset reads them. values_ and
  // dampVelocity_ share the controller's parameter indices, and players_ its layer indices.
  values_.clear();
  players_.clear();
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->parameters) values_.push_back(p.defaultValue);
  dampVelocity_.assign(values_.size(), 0);
  players_.resize(controller_->layers.size());
  for (size_t i = 0; i < players_.size(); ++i) players_[i].reset(controller_->layers[i], values_);
}

const AnimatorController* Animator::runtimeController() const { return ready() ? controller_.get() : nullptr; }

void Animator::setController(std::shared_ptr<const AnimatorController> c) {
  // Passing null goes back to the named asset: with loadedName_ cleared, the next ready call loads
  // a non-empty name afresh.
  explicitController_ = c != nullptr;
  loadedName_.clear();
  adopt(std::move(c));
}

int Animator::layerCount() const { return ready() ? static_cast<int>(controller_->layers.size()) : 0; }

// --- Parameters ----------------------------------------------------------------------------

bool Animator::firstWarning(std::string_view key) const {
  // Parameter names and play's "state:" keys share this list, the prefix keeping a state and a
  // parameter of one name apart. adopt empties it, so a new controller warns anew.
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return false;
  warned_.emplace_back(key);
  return true;
}

int Animator::parameter(std::string_view name, AnimatorParameterType type, bool readingBool) const {
  if (!ready()) return -1;
  int i = controller_->findParameter(name);
  auto who = [&] {
    return "Animator '" + gameObject().name() + "' (controller '" + controller_->name + "'): parameter '" +
           std::string(name) + "'";
  };
  if (i < 0) {
    if (firstWarning(name)) Debug::LogWarning(who() + " does not exist");
    return -1;
  }
  AnimatorParameterType actual = controller_->parameters[static_cast<size_t>(i)].type;
  // Only getBool passes readingBool, so setBool on a trigger is still refused with a warning.
  bool boolRead = readingBool && actual == AnimatorParameterType::Trigger;
  if (actual != type && !boolRead) {
    if (firstWarning(name)) Debug::LogWarning(who() + " is " + kindText(actual) + ", not " + kindText(type));
    return -1;
  }
  return i;
}

void Animator::setBool(std::string_view name, bool value) {
  if (int i = parameter(name, AnimatorParameterType::Bool); i >= 0)
    values_[static_cast<size_t>(i)] = value ? 1.0f : 0.0f;
}

bool Animator::getBool(std::string_view name) const {
  int i = parameter(name, AnimatorParameterType::Bool, true);
  return i >= 0 && values_[static_cast<size_t>(i)] != 0;
}

// Ints live in the float array, so they are exact up to 16,777,216 either way from zero;
// 16,777,217 would be stored as 16,777,216.
void Animator::setInteger(std::string_view name, int value) {
  if (int i = parameter(name, AnimatorParameterType::Int); i >= 0)
    values_[static_cast<size_t>(i)] = static_cast<float>(value);
}

int Animator::getInteger(std::string_view name) const {
  int i = parameter(name, AnimatorParameterType::Int);
  return i >= 0 ? static_cast<int>(values_[static_cast<size_t>(i)]) : 0;
}

void Animator::setFloat(std::string_view name, float value) {
  if (int i = parameter(name, AnimatorParameterType::Float); i >= 0) {
    values_[static_cast<size_t>(i)] = value;
    // A direct set drops the spring's speed, so a later damped call starts from rest.
    dampVelocity_[static_cast<size_t>(i)] = 0;
  }
}

void Animator::setFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  int i = parameter(name, AnimatorParameterType::Float);
  if (i < 0) return;
  auto k = static_cast<size_t>(i);
  // Without a damping time the value snaps at once, even when deltaTime is 0; with one, a zero or
  // negative deltaTime leaves value and spring speed untouched.
  if (dampTime <= 0) {
    values_[k] = value;
    dampVelocity_[k] = 0;
  } else if (deltaTime > 0) {
    values_[k] = mathf::smoothDamp(values_[k], value, dampVelocity_[k], dampTime, deltaTime);
  }
}

float Animator::getFloat(std::string_view name) const {
  int i = parameter(name, AnimatorParameterType::Float);
  return i >= 0 ? values_[static_cast<size_t>(i)] : 0;
}

void Animator::setTrigger(std::string_view name) {
  if (int i = parameter(name, AnimatorParameterType::Trigger); i >= 0) values_[static_cast<size_t>(i)] = 1;
}

void Animator::resetTrigger(std::string_view name) {
  if (int i = parameter(name, AnimatorParameterType::Trigger); i >= 0) values_[static_cast<size_t>(i)] = 0;
}

// --- States --------------------------------------------------------------------------------

void Animator::play(std::string_view stateName, int layer, float normalizedTime) {
  if (!ready()) return;
  const auto& layers = controller_->layers;
  int state = -1;
  // The search writes layer only on a hit, so a miss leaves it negative and the warning below
  // names no layer. A layer past the end also leaves state at -1 and takes the same warning path.
  if (layer < 0) {
    for (size_t i = 0; i < layers.size() && state < 0; ++i)
      if ((state = layers[i].findState(stateName)) >= 0) layer = static_cast<int>(i);
  } else if (layer < static_cast<int>(layers.size())) {
    state = layers[static_cast<size_t>(layer)].findState(stateName);
  }
  if (state < 0) {
    if (firstWarning(std::string("state:") + std::string(stateName)))
      Debug::LogWarning("Animator '" + gameObject().name() + "' (controller '" + controller_->name + "'): state '" +
                        std::string(stateName) + "' does not exist" +
                        (layer >= 0 ? " in layer " + std::to_string(layer) : ""));
    return;
  }
  // The pose owed by the last update must be mixed before the player below is switched, or it
  // would show the new state.
  sampleDue();
  AnimatorLayerPlayer& p = players_[static_cast<size_t>(layer)];
  if (normalizedTime == kKeepTime) {
    // During a transition even the state being left is restarted at 0, since asking for it has to
    // end the transition.
    if (p.current().state == state && !p.inTransition()) return;
    normalizedTime = 0;
  }
  p.play(layers[static_cast<size_t>(layer)], state, normalizedTime, values_);
}

// The caller must have checked layer; a negative state gives the default, empty info.
AnimatorStateInfo Animator::info(int layer, const AnimatorLayerPlayer::Playing& p) const {
  AnimatorStateInfo out;
  if (p.state < 0) return out;
  const AnimatorLayer& l = controller_->layers[static_cast<size_t>(layer)];
  const AnimatorState& s = l.states[static_cast<size_t>(p.state)];
  out.name = s.name;
  out.layerName = l.name;
  out.shortNameHash = s.shortNameHash;
  out.fullPathHash = s.fullPathHash;
  out.normalizedTime = p.time;
  out.length = p.length;
  out.speed = s.speed;
  out.loop = s.motion.loops();
  return out;
}

AnimatorStateInfo Animator::getCurrentAnimatorStateInfo(int layer) const {
  if (!ready() || layer < 0 || layer >= static_cast<int>(players_.size())) return {};
  return info(layer, players_[static_cast<size_t>(layer)].current());
}

AnimatorStateInfo Animator::getNextAnimatorStateInfo(int layer) const {
  if (!isInTransition(layer)) return {};
  return info(layer, players_[static_cast<size_t>(layer)].next());
}

bool Animator::isInTransition(int layer) const {
  return ready() && layer >= 0 && layer < static_cast<int>(players_.size()) &&
         players_[static_cast<size_t>(layer)].inTransition();
}

// --- The frame -----------------------------------------------------------------------------

void Animator::update(float deltaTime) {
  // Cleared before the controller check, so an animator without one reports no motion instead of
  // repeating its last.
  deltaPosition_ = Vector3::zero();
  deltaRotation_ = Quaternion::identity();
  lastDeltaTime_ = deltaTime;
  if (!ready()) return;
  const auto& layers = controller_->layers;
  float dt = deltaTime * speed;
  sampling_ = false;  // not asked since the last update: this one's pose replaces it
  RootMotion root;
  for (size_t i = 0; i < layers.size(); ++i) {
    RootMotion r = players_[i].step(layers[i], *controller_, values_, dt);
    // Every layer is stepped, but only layer 0 moves the object.
    if (i == 0) root = r;
  }
  // The pose is mixed from the layers when first asked (sampleDue): until the next step
  // changes them, they hold what this update played.
  sampling_ = true;
  // Outdates both cached poses, which compare their own stamps with this one.
  ++poseStamp_;
  Transform& t = transform();
  // Root motion comes in the object's space: 0.1 along its z at scale 2 becomes 0.2 along the
  // object's z as turned in the world.
  deltaPosition_ = t.rotation() * Vector3::scale(root.position, t.lossyScale());
  deltaRotation_ = Quaternion::angleAxis(root.turnDegrees, Vector3::up());
  dispatchRootMotion(deltaTime);
}

void Animator::dispatchRootMotion(float deltaTime) {
  bool handled = false;
  GameObject& go = gameObject();
  // By index, asking again each time: a listener may add components to its object.
  for (size_t i = 0; auto* listener = go.getComponentAt<AnimatorMoveListener>(i); ++i) {
    // A disabled listener does not count as handling the motion, so applyRootMotion can still take
    // effect.
    if (!go.componentAt<AnimatorMoveListener>(i)->isActiveAndEnabled()) continue;
    handled = true;
    listener->OnAnimatorMove();
  }
  if (handled || !applyRootMotion) return;
  Transform& t = transform();
  t.setPosition(t.position() + deltaPosition_);
  // The turn multiplies from the left, so it is made about the world's up axis, not the object's
  // own.
  if (!(deltaRotation_ == Quaternion::identity())) t.setRotation(deltaRotation_ * t.rotation());
}

Vector3 Animator::velocity() const { return lastDeltaTime_ > 0 ? deltaPosition_ / lastDeltaTime_ : Vector3::zero(); }

void Animator::sampleDue() const {
  if (!sampling_) return;
  sampling_ = false;
  const auto& layers = controller_->layers;
  // Layer 0 is the base, and its weight and mask are not read here. Later layers are blended over
  // the result in order, so the order matters where masks overlap; a weight of 1.5 counts as 1.
  players_[0].sample(layers[0], local_);
  for (size_t i = 1; i < layers.size(); ++i) {
    LocalPose over;
    players_[i].sample(layers[i], over);
    local_.blendTowards(over, std::clamp(layers[i].weight, 0.0f, 1.0f), layers[i].hasMask ? &layers[i].mask : nullptr);
  }
}

const Pose& Animator::localPose() const {
  sampleDue();
  // Both stamps start at 0, so before the first update this returns the default pose solved at
  // construction. play does not move the stamp, so its effect shows after the next update.
  if (solvedStamp_ != poseStamp_) {
    modelPose_ = Pose::solve(local_);
    solvedStamp_ = poseStamp_;
  }
  return modelPose_;
}

const Pose& Animator::pose() const {
  const Transform& t = transform();
  // Moving the object changes only the transform's version, so the skeleton is placed again
  // without being solved again. worldStamp_ starts at -1, which forces the first placing.
  if (worldStamp_ != poseStamp_ || worldVersion_ != t.version()) {
    worldPose_ = localPose().placed(t.position(), t.rotation(), t.lossyScale());
    worldStamp_ = poseStamp_;
    worldVersion_ = t.version();
  }
  return worldPose_;
}

}  // namespace engine
