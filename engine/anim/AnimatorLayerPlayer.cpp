/*
 * Runs one layer's state machine over normalised time, where 1 is a full cycle of the current
 * motion. A step moves the current state and, during a transition, the next one, mixes their root
 * motion, and looks for a new transition only when none is running. Sampling is separate and
 * changes nothing: it builds the pose from the times and weights the last step left. The layer and
 * parameters are passed into every call, so the stored indices only make sense with the same
 * layer; reset or play must come before the first step.
 */
#include "engine/anim/AnimatorLayerPlayer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

bool holds(const AnimatorCondition& c, float value) {
  switch (c.mode) {
    case AnimatorConditionMode::If:
      return value != 0;
    case AnimatorConditionMode::IfNot:
      return value == 0;
    case AnimatorConditionMode::Greater:
      return value > c.threshold;
    case AnimatorConditionMode::Less:
      return value < c.threshold;
    // An exact float comparison, suited to int parameters, which are stored as floats.
    case AnimatorConditionMode::Equals:
      return value == c.threshold;
    case AnimatorConditionMode::NotEqual:
      return value != c.threshold;
  }
  return false;
}

// Did normalised time pass the exit time in this step? A looping state offers an exit time below
// 1 on every cycle; otherwise it is reached once and stays reached.
bool exitReached(float previous, float now, float exitTime, bool loops) {
  // Finds the first exit point after previous and asks whether now has reached it. With exit time
  // 0.75, previous 1.7 and now 1.8, floor(0.95) + 1 + 0.75 = 1.75, so it fires. Starting exactly
  // on 1.75 gives 2.75, so one crossing isn't counted twice.
  if (loops && exitTime < 1) return std::floor(previous - exitTime) + 1 + exitTime <= now;
  return now >= exitTime;
}

// A clip that doesn't loop stops moving the root at its end: from 0.9 to 1.2 on a 2 second clip
// counts as 0.1 of a cycle, or 0.2 seconds.
float clipSeconds(const Clip& c, float previous, float now) {
  float span = c.loop ? now - previous : clamp01(now) - clamp01(previous);
  return span * c.length;
}

}  // namespace

void AnimatorLayerPlayer::reset(const AnimatorLayer& layer, const std::vector<float>& params) {
  transition_ = -1;
  current_ = {};
  current_.state = layer.defaultState;
  refresh(layer, current_, params);
}

// Recomputes weights and cycle length from the present parameters. An axis with no parameter reads
// 0, and the length has a floor because advance divides by it.
void AnimatorLayerPlayer::refresh(const AnimatorLayer& layer, Playing& p, const std::vector<float>& params) const {
  const AnimatorMotion& m = layer.states[static_cast<size_t>(p.state)].motion;
  float x = m.parameterX >= 0 ? params[static_cast<size_t>(m.parameterX)] : 0;
  float y = m.parameterY >= 0 ? params[static_cast<size_t>(m.parameterY)] : 0;
  m.weights(x, y, p.weights);
  p.length = std::max(1e-4f, m.length(p.weights));
}

RootMotion AnimatorLayerPlayer::advance(const AnimatorLayer& layer, Playing& p, const std::vector<float>& params,
                                        float dt) const {
  const AnimatorState& s = layer.states[static_cast<size_t>(p.state)];
  refresh(layer, p, params);
  p.previous = p.time;
  // Speed 2 over 0.1 seconds of a 0.8 second cycle adds 0.25. Blended children share this one
  // time, so they stay in phase when the weights change the length.
  p.time += dt * s.speed / p.length;
  RootMotion rm;
  const AnimatorMotion& m = s.motion;
  if (m.kind == AnimatorMotion::Kind::Clip) {
    float secs = clipSeconds(*m.clip, p.previous, p.time);
    rm.position = m.clip->rootVelocity * secs;
    rm.turnDegrees = m.clip->rootTurnSpeed * secs;
    return rm;
  }
  // Each child covers the same normalised span, turned into seconds by its own length, and adds
  // its share by weight.
  for (size_t i = 0; i < m.children.size(); ++i) {
    if (p.weights[i] <= 0) continue;
    const Clip& c = *m.children[i].clip;
    float secs = clipSeconds(c, p.previous, p.time) * p.weights[i];
    rm.position += c.rootVelocity * secs;
    rm.turnDegrees += c.rootTurnSpeed * secs;
  }
  return rm;
}

float AnimatorLayerPlayer::transitionWeight() const {
  if (transition_ < 0) return 0;
  return duration_ > 0 ? clamp01(elapsed_ / duration_) : 1;
}

RootMotion AnimatorLayerPlayer::step(const AnimatorLayer& layer, const AnimatorController& c,
                                     std::vector<float>& params, float dt) {
  RootMotion from = advance(layer, current_, params, dt);
  if (transition_ >= 0) {
    RootMotion to = advance(layer, next_, params, dt);
    elapsed_ += dt;
    float w = transitionWeight();
    RootMotion mixed{from.position + (to.position - from.position) * w,
                     from.turnDegrees + (to.turnDegrees - from.turnDegrees) * w};
    // The next state takes over with the time it has already played. Searching for another
    // transition waits until the following step.
    if (w >= 1) {
      current_ = next_;
      transition_ = -1;
    }
    return mixed;
  }
  if (int t = pick(layer, c, params); t >= 0) start(layer, t, c, params);
  return from;
}

int AnimatorLayerPlayer::pick(const AnimatorLayer& layer, const AnimatorController& c,
                              const std::vector<float>& params) const {
  for (int idx : layer.anyStateTransitions) {
    const AnimatorTransition& t = layer.transitions[static_cast<size_t>(idx)];
    // Without this, an any-state transition whose condition stays true would restart its own
    // target again and again.
    if (t.to == current_.state && !t.canTransitionToSelf) continue;
    if (ready(layer, t, c, params)) return idx;
  }
  for (int idx : layer.stateTransitions[static_cast<size_t>(current_.state)])
    if (ready(layer, layer.transitions[static_cast<size_t>(idx)], c, params)) return idx;
  return -1;
}

bool AnimatorLayerPlayer::ready(const AnimatorLayer& layer, const AnimatorTransition& t, const AnimatorController& c,
                                const std::vector<float>& params) const {
  if (t.hasExitTime) {
    bool loops = layer.states[static_cast<size_t>(current_.state)].motion.loops();
    if (!exitReached(current_.previous, current_.time, t.exitTime, loops)) return false;
  }
  for (const AnimatorCondition& cond : t.conditions)
    if (!holds(cond, params[static_cast<size_t>(cond.parameter)])) return false;
  return true;
}

void AnimatorLayerPlayer::start(const AnimatorLayer& layer, int idx, const AnimatorController& c,
                                std::vector<float>& params) {
  const AnimatorTransition& t = layer.transitions[static_cast<size_t>(idx)];
  // Only the transition that was chosen uses up its triggers; those tested by rejected ones stay
  // set.
  for (const AnimatorCondition& cond : t.conditions)
    if (c.parameters[static_cast<size_t>(cond.parameter)].type == AnimatorParameterType::Trigger)
      params[static_cast<size_t>(cond.parameter)] = 0;
  next_ = {};
  next_.state = t.to;
  // Both times start at the offset, so the first step doesn't count the skipped part as root
  // motion.
  next_.time = next_.previous = t.offset;
  refresh(layer, next_, params);
  // With no duration the switch is immediate, and the next step already advances the new state.
  if (t.duration <= 0) {
    current_ = next_;
    transition_ = -1;
    return;
  }
  transition_ = idx;
  elapsed_ = 0;
  duration_ = t.duration;
}

void AnimatorLayerPlayer::play(const AnimatorLayer& layer, int state, float normalizedTime,
                               const std::vector<float>& params) {
  transition_ = -1;
  current_ = {};
  current_.state = state;
  current_.time = current_.previous = normalizedTime;
  refresh(layer, current_, params);
}

void AnimatorLayerPlayer::samplePlaying(const AnimatorLayer& layer, const Playing& p, LocalPose& out) {
  out.setZero();
  const AnimatorMotion& m = layer.states[static_cast<size_t>(p.state)].motion;
  if (m.kind == AnimatorMotion::Kind::Clip) {
    m.clip->sample(m.clip->phaseAt(p.time), out);
    return;
  }
  // Scratch pose reused for each child, hence cleared inside the loop before sampling.
  LocalPose one;
  for (size_t i = 0; i < m.children.size(); ++i) {
    if (p.weights[i] <= 1e-4f) continue;
    const Clip& c = *m.children[i].clip;
    one.setZero();
    c.sample(c.phaseAt(p.time), one);
    out.addScaled(one, p.weights[i]);
  }
}

void AnimatorLayerPlayer::sample(const AnimatorLayer& layer, LocalPose& out) const {
  samplePlaying(layer, current_, out);
  if (transition_ < 0) return;
  LocalPose to;
  samplePlaying(layer, next_, to);
  out.blendTowards(to, transitionWeight(), nullptr);
}

}  // namespace engine
