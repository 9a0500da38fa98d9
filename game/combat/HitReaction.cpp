/*
 * Turns each blow into a timed colour flash and a short shove of the figure. react() starts both
 * and Update() runs them down frame by frame, sharing the flash timer and the jolt's time and
 * offset. Start() must find the renderer first, or no colour changes.
 */
#include "game/combat/HitReaction.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/StickmanRenderer.h"

using namespace engine;

void HitReaction::Start() {
  renderer_ = getComponent<StickmanRenderer>();
  if (auto* r = renderer_.get()) base_ = r->color;
}

void HitReaction::react(Vector3 from) {
  ++reactions_;
  if (auto* r = renderer_.get()) {
    // During a flash the renderer already shows flashColor, so saving it again would leave the
    // figure that colour for good.
    if (flashLeft_ <= 0) base_ = r->color;
    r->color = flashColor;
  }
  flashLeft_ = flashSeconds;
  if (auto* s = sound.get()) s->play();
  // A blow in the middle of a jolt starts a fresh one from where the figure stood.
  if (knockTime_ >= 0) transform().setPosition(transform().position() - knockDirection_ * knockOffset_);
  knockOffset_ = 0;
  knockTime_ = -1;
  Vector3 away = transform().position() - from;
  away.y = 0;
  // A blow from directly above or the same spot gives no direction, so it only flashes and sounds.
  if (away.sqrMagnitude() < 1e-6f || knockBack <= 0) return;
  knockDirection_ = away.normalized();
  knockTime_ = 0;
}

void HitReaction::Update() {
  const float dt = Time::deltaTime();
  if (flashLeft_ > 0) {
    flashLeft_ -= dt;
    if (flashLeft_ <= 0)
      if (auto* r = renderer_.get()) r->color = base_;
  }
  if (knockTime_ < 0) return;
  knockTime_ += dt;
  const float phase = std::min(knockTime_ / std::max(knockSeconds, 1e-3f), 1.0f);
  // Out and back along half a sine: quick away from the blow, settling where it stood.
  const float offset = knockBack * std::sin(phase * 3.14159265f);
  // Adds only the change in offset, keeping movement made elsewhere. By default, 0.1 s in gives
  // phase 0.5, 0.25 m out.
  transform().setPosition(transform().position() + knockDirection_ * (offset - knockOffset_));
  knockOffset_ = phase >= 1 ? 0 : offset;
  if (phase >= 1) knockTime_ = -1;
}

SC_COMPONENT(HitReaction) {
  t.field("flashColor", &HitReaction::flashColor);
  t.field("flashSeconds", &HitReaction::flashSeconds);
  t.field("knockBack", &HitReaction::knockBack);
  t.field("knockSeconds", &HitReaction::knockSeconds);
  t.field("sound", &HitReaction::sound);
}
