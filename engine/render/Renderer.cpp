#include "engine/render/Renderer.h"

#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

void Renderer::OnEnable() { gameObject().world().service<RenderScene>().addRenderer(*this); }

void Renderer::OnDisable() {
  if (auto* scene = gameObject().world().findService<RenderScene>()) scene->removeRenderer(*this);
  // Going dark is silent: the object's behaviours are usually switching off with it.
  visible_ = false;
}

Vector3 Renderer::cachedPosition() const {
  const uint32_t version = transform().version();
  if (!positionKnown_ || positionVersion_ != version) {
    position_ = transform().position();
    positionVersion_ = version;
    positionKnown_ = true;
  }
  return position_;
}

void Renderer::boundsChanged() {
  // Only settled shapes need telling: the moving ones are measured every pass anyway.
  if (scene_ && settledLeaf_ >= 0 && !changeQueued_) scene_->queueChange(*this);
}

void Renderer::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  for (Behaviour* b : gameObject().getComponents<Behaviour>()) {
    if (!b->isActiveAndEnabled()) continue;
    if (visible)
      b->OnBecameVisible();
    else
      b->OnBecameInvisible();
  }
}

}  // namespace engine
