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

void Renderer::setVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  for (Behaviour* b : gameObject().getComponents<Behaviour>()) {
    if (!b->isActiveAndEnabled()) continue;
    if (visible) b->OnBecameVisible();
    else b->OnBecameInvisible();
  }
}

}  // namespace engine
