/*
 * Keeps the lists of enabled cameras, renderers, lights and particle systems, and runs the
 * per-frame work on them. Particles are stepped in afterUpdate; render then settles visibility
 * from the bounds each renderer reports. The lists hold plain pointers and own nothing, so an
 * object must be removed before it dies.
 */
#include "engine/render/RenderScene.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
// Adding twice would simulate or draw an item twice. New items go last, which keeps the lists in
// enabling order.
template <class T>
void addOnce(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}
}  // namespace

void RenderScene::addCamera(Camera& c) { addOnce(cameras_, c); }
void RenderScene::removeCamera(Camera& c) { std::erase(cameras_, &c); }
void RenderScene::addRenderer(Renderer& r) { addOnce(renderers_, r); }
void RenderScene::removeRenderer(Renderer& r) {
  std::erase(renderers_, &r);
  ++removals_;
}
void RenderScene::addParticles(ParticleSystem& p) { addOnce(particles_, p); }
void RenderScene::removeParticles(ParticleSystem& p) { std::erase(particles_, &p); }

void RenderScene::addLight(Light& l) { addOnce(lights_, l); }
void RenderScene::removeLight(Light& l) { std::erase(lights_, &l); }

Light* RenderScene::sun() const {
  for (Light* l : lights_)
    if (l->isActiveAndEnabled()) return l;
  return nullptr;
}

std::vector<Camera*> RenderScene::camerasByDepth() const {
  std::vector<Camera*> out;
  for (Camera* c : cameras_)
    if (c->isActiveAndEnabled()) out.push_back(c);
  // The stable sort keeps cameras of equal depth in enabling order.
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

void RenderScene::updateVisibility() {
  int64_t frame = world_.clock().frameCount;
  // RenderScene::render and RenderSystem::render both come here in a windowed frame; the second
  // call stops at this line.
  if (frame == visibilityFrame_) return;
  visibilityFrame_ = frame;
  views_.clear();
  for (Camera* c : cameras_)
    if (c->isActiveAndEnabled()) views_.push_back(c->view());
  // Callbacks may enable or disable renderers; walk a copy so the list may change meanwhile.
  std::vector<Renderer*>& list = walked_;
  list = renderers_;
  seen_.assign(list.size(), 0);
  // All results are settled before the first callback runs, so a callback cannot alter what
  // another renderer is told this frame.
  for (size_t i = 0; i < list.size(); ++i) {
    Vector3 centre;
    float radius = 0;
    list[i]->worldBounds(centre, radius);
    int layer = list[i]->gameObject().layer();
    for (const CameraView& v : views_)
      if (v.drawsLayer(layer) && v.seesSphere(centre, radius)) {
        seen_[i] = 1;
        break;
      }
  }
  uint64_t removalsBefore = removals_;
  for (size_t i = 0; i < list.size(); ++i) {
    // A callback may have disabled, or even destroyed, a renderer later in the copy. Its pointer
    // is only compared, not followed, until the live list confirms it. The search is skipped while
    // nothing has left.
    bool stale = removals_ != removalsBefore &&
                 std::find(renderers_.begin(), renderers_.end(), list[i]) == renderers_.end();
    if (!stale) list[i]->setVisible(seen_[i] != 0);
  }
}

void RenderScene::afterUpdate(World& world) {
  float dt = world.clock().deltaTime;
  for (size_t i = 0; i < particles_.size(); ++i) particles_[i]->simulate(dt);
}

void RenderScene::render(World&) { updateVisibility(); }

}  // namespace engine
