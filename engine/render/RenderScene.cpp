#include "engine/render/RenderScene.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
template <class T>
bool addOnce(std::vector<T*>& list, T& item) {
  if (std::find(list.begin(), list.end(), &item) != list.end()) return false;
  list.push_back(&item);
  return true;
}

bool seenBy(const std::vector<CameraView>& views, int layer, Vector3 centre, float radius) {
  for (const CameraView& v : views)
    if (v.drawsLayer(layer) && v.seesSphere(centre, radius)) return true;
  return false;
}
}  // namespace

void RenderScene::addCamera(Camera& c) { addOnce(cameras_, c); }
void RenderScene::removeCamera(Camera& c) { std::erase(cameras_, &c); }

void RenderScene::addRenderer(Renderer& r) {
  if (r.scene_ == this) return;  // already here: a scene's load adds a thousand, so no search
  renderers_.push_back(&r);
  r.sceneOrder_ = nextOrder_++;
  r.scene_ = this;
  r.transform().listen(r);
  addMoving(r);
}

void RenderScene::queueChange(Renderer& r) {
  r.changeQueued_ = true;
  changedSettled_.push_back(&r);
}

void RenderScene::removeRenderer(Renderer& r) {
  if (r.scene_ != this) return;
  std::erase(renderers_, &r);
  ++removals_;
  r.transform().unlisten(r);
  r.scene_ = nullptr;
  if (r.changeQueued_) {
    std::erase(changedSettled_, &r);
    r.changeQueued_ = false;
  }
  if (r.settledLeaf_ >= 0) {
    trees_[r.settledTree_].remove(r.settledLeaf_);
    r.settledLeaf_ = -1;
  }
  if (r.movingIndex_ >= 0) dropMoving(static_cast<size_t>(r.movingIndex_));
}

void RenderScene::addMoving(Renderer& r) {
  Moving m;
  m.renderer = &r;
  m.mesh = r.asStaticMesh();
  if (m.mesh) {
    m.version = r.transform().version();
    m.layer = r.gameObject().layer();
    m.shape = m.mesh->mesh();
  }
  r.movingIndex_ = static_cast<int>(moving_.size());
  moving_.push_back(m);
}

void RenderScene::dropMoving(size_t index) {
  if (moving_[index].stillFrames >= kSettleFrames) --readyToSettle_;
  moving_[index].renderer->movingIndex_ = -1;
  if (index + 1 != moving_.size()) {
    moving_[index] = moving_.back();
    moving_[index].renderer->movingIndex_ = static_cast<int>(index);
  }
  moving_.pop_back();
}

void RenderScene::unsettle(Renderer& r) {
  trees_[r.settledTree_].remove(r.settledLeaf_);
  r.settledLeaf_ = -1;
  addMoving(r);
}

void RenderScene::settleWaiting() {
  // A rebuild sends every settled shape through the tree again, so the city's tree waits for a
  // crowd: the scene's own shapes settle together a moment after it loads. Shapes that settle
  // later (a frame behind the crowd, a car parked for good) go into a small tree of their own,
  // rebuilt once a few wait or one has waited a while, so a bigger city costs no more per pass.
  const size_t live = trees_[0].liveCount(), late = trees_[1].liveCount();
  const bool crowd = readyToSettle_ + late >= 32 + live / 4;
  const bool sparse = trees_[0].leafCount() > 64 + 2 * live;
  if (crowd || sparse) {
    rebuild(0);
    return;
  }
  const bool some = readyToSettle_ >= 8 + late / 4 ||
                    (readyToSettle_ > 0 && world_.clock().frameCount - readySince_ >= kSettleFrames);
  if (some || trees_[1].leafCount() > 16 + 2 * late) rebuild(1);
}

void RenderScene::rebuild(int which) {
  items_.clear();
  for (int t = which; t < 2; ++t)  // the city's tree takes the latecomers' in
    for (size_t leaf = 0; leaf < trees_[t].leafCount(); ++leaf)
      if (trees_[t].isLive(static_cast<int>(leaf))) items_.push_back(trees_[t].item(static_cast<int>(leaf)));
  for (size_t i = moving_.size(); i-- > 0;) {
    Moving& m = moving_[i];
    if (!m.mesh || m.stillFrames < kSettleFrames) continue;
    if (m.renderer->transform().version() != m.version || m.renderer->gameObject().layer() != m.layer ||
        m.mesh->mesh() != m.shape)
      continue;  // moved since the last pass: the moving loop notices
    CullTree::Item it;
    it.renderer = m.renderer;
    m.mesh->worldBounds(it.centre, it.radius);
    it.layer = m.layer;
    items_.push_back(it);
    dropMoving(i);
  }
  CullTree& tree = trees_[which];
  tree.build(items_);
  if (which == 0) trees_[1].clear();
  for (size_t leaf = 0; leaf < tree.leafCount(); ++leaf) {
    Renderer* r = tree.item(static_cast<int>(leaf)).renderer;
    r->settledLeaf_ = static_cast<int>(leaf);
    r->settledTree_ = static_cast<int8_t>(which);
  }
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
  if (frame == visibilityFrame_) return;
  visibilityFrame_ = frame;
  std::swap(views_, lastViews_);
  views_.clear();
  for (Camera* c : cameras_)
    if (c->isActiveAndEnabled()) views_.push_back(c->view());
  // Cameras often stand still (the hero fighting on the spot): then only what moved is asked.
  const bool sameViews = views_ == lastViews_;

  // Settled shapes that moved, changed shape or layer go back to the moving ones.
  for (Renderer* r : changedSettled_) {
    r->changeQueued_ = false;
    if (r->settledLeaf_ >= 0) unsettle(*r);
  }
  changedSettled_.clear();
  settleWaiting();

  // Every answer first, then the callbacks, which may enable or disable renderers meanwhile.
  changes_.clear();
  for (Moving& m : moving_) {
    Renderer& r = *m.renderer;
    Vector3 centre;
    float radius = 0;
    r.worldBounds(centre, radius);
    const int layer = r.gameObject().layer();
    if (!sameViews || centre != m.centre || radius != m.radius || layer != m.testedLayer) {
      m.seen = seenBy(views_, layer, centre, radius);
      m.centre = centre;
      m.radius = radius;
      m.testedLayer = layer;
    }
    if (m.seen != r.isVisible()) changes_.push_back({r.sceneOrder_, &r, m.seen});
    if (!m.mesh) continue;
    const uint32_t version = r.transform().version();
    if (version == m.version && layer == m.layer && m.mesh->mesh() == m.shape) {
      if (++m.stillFrames == kSettleFrames && readyToSettle_++ == 0) readySince_ = frame;
      continue;
    }
    if (m.stillFrames >= kSettleFrames) --readyToSettle_;
    m.stillFrames = 0;
    m.version = version;
    m.layer = layer;
    m.shape = m.mesh->mesh();
  }
  for (CullTree& tree : trees_)
    if (!sameViews || tree.touched())
      tree.changes(views_, [this, &tree](int leaf, bool seen) {
        Renderer* r = tree.item(leaf).renderer;
        changes_.push_back({r->sceneOrder_, r, seen});
      });
  if (changes_.empty()) return;
  std::sort(changes_.begin(), changes_.end(), [](const Change& a, const Change& b) { return a.order < b.order; });
  const uint64_t removalsBefore = removals_;
  for (const Change& c : changes_) {
    bool stale =
        removals_ != removalsBefore && std::find(renderers_.begin(), renderers_.end(), c.renderer) == renderers_.end();
    if (!stale) c.renderer->setVisible(c.visible);
  }
}

void RenderScene::afterUpdate(World& world) {
  float dt = world.clock().deltaTime;
  for (size_t i = 0; i < particles_.size(); ++i) particles_[i]->simulate(dt);
}

void RenderScene::render(World&) { updateVisibility(); }

}  // namespace engine
