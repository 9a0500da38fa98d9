/*
 * Owns the drawing objects for one surface and draws a world's frame into it. attach() builds them
 * and detach() releases them; render() does nothing unless attach() succeeded and the surface is
 * still open. A frame settles visibility and batches first, then draws the cameras with render
 * textures, the window's cameras at the render scale, and last the user interface at full window
 * size.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/RenderScene.h"
#include "engine/scene/AssetsRoot.h"
#include "engine/ui/Gui.h"

namespace engine {

RenderSystem::RenderSystem(World&) {}
RenderSystem::~RenderSystem() = default;

bool RenderSystem::attach(RenderSurface& surface) {
  // Attaching again starts from nothing, so no object of an earlier surface is kept.
  detach();
  if (!surface.isOpen()) {
    Debug::LogError("Render: cannot draw into a window that is not open");
    return false;
  }
  surface_ = &surface;
  atlas_ = std::make_unique<UiAtlas>();
  atlas_->build();  // without the font, panels still draw
  sheet_ = std::make_unique<SpriteSheet>();
  sheet_->load(assetsRoot() / "sprites");  // the pictures the scenes' images name
  uiList_ = std::make_unique<UiDrawList>(*atlas_, sheet_.get());
  scene_ = std::make_unique<SceneRenderer>();
  ui_ = std::make_unique<UiRenderer>();
  targets_ = std::make_unique<RenderTargets>();
  scaled_ = std::make_unique<ScaledView>();
  ready_ = scene_->init(surface.dialect()) && ui_->init(surface.dialect(), *atlas_, sheet_.get());
  // Losing the scaled view is not fatal: ready_ stays true, unlike a failure of the scene or
  // interface renderer.
  if (ready_ && !scaled_->init(surface.dialect())) Debug::LogError("Render: the 3D view is drawn at full resolution");
  if (!ready_) {
    Debug::LogError("Render: drawing is off for this run; the game goes on");
    detach();
  }
  return ready_;
}

void RenderSystem::detach() {
  ready_ = false;
  // Users go before what they use: uiList_ was built on the atlas and sheet, and ui_ was
  // initialised with them.
  ui_.reset();
  scaled_.reset();
  targets_.reset();
  scene_.reset();
  uiList_.reset();
  sheet_.reset();
  atlas_.reset();
  surface_ = nullptr;
}

void RenderSystem::setRenderScale(float scale) {
  // A NaN fails the comparison and so takes the 0.25 branch; 2 becomes 1 and 0.1 becomes 0.25.
  renderScale_ = scale >= 0.25f ? std::min(scale, 1.0f) : 0.25f;  // NaN as the smallest
}

void RenderSystem::render(World& world) {
  if (!ready_ || !surface_ || !surface_->isOpen()) return;
  auto start = std::chrono::steady_clock::now();
  stats_ = {};
  int w = surface_->pixelWidth(), h = surface_->pixelHeight();
  RenderScene& scene = world.service<RenderScene>();
  // Does nothing if this frame's pass has already run; the batches and draws below need its
  // answers.
  scene.updateVisibility();
  batches_.update(scene);
  scene_->beginFrame(batches_);
  const std::vector<Camera*> cameras = scene.camerasByDepth();
  const int64_t frame = world.clock().frameCount;
  targets_->beginFrame(frame);
  // Render textures first, while the window has nothing queued; the user interface shows the
  // ones finished in the frame before (see RenderTargets).
  for (Camera* camera : cameras) {
    if (!camera->drawsToTexture()) continue;
    // An interval of 3 redraws on frames 0, 3, 6 and so on, but a target with no texture yet is
    // not made to wait for its turn.
    if (camera->targetInterval > 1 && frame % camera->targetInterval != 0 && targets_->texture(camera->targetTexture))
      continue;
    const int tw = static_cast<int>(camera->targetSize.x), th = static_cast<int>(camera->targetSize.y);
    if (targets_->bind(camera->targetTexture, tw, th)) {
      // glClear obeys the scissor box and the depth mask, so state left by earlier drawing could
      // leave part of the target or its depth uncleared.
      glDisable(GL_SCISSOR_TEST);
      glDepthMask(GL_TRUE);
      glClearColor(camera->backgroundColor.r, camera->backgroundColor.g, camera->backgroundColor.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      scene_->draw(*camera, scene, batches_, tw, th, stats_);
      targets_->finished(camera->targetTexture);
    }
    // Runs after a failed bind too, so the next drawing starts from the window.
    RenderTargets::bindWindow();
  }
  // The 3D view at the render scale, stretched over the window before the interface is drawn.
  const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * renderScale_)));
  const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * renderScale_)));
  // At full size the scaled target is skipped; if it cannot be bound, the view is drawn straight
  // into the window at w x h.
  const bool scaled = (sw != w || sh != h) && scaled_->bind(sw, sh);
  const int vw = scaled ? sw : w, vh = scaled ? sh : h;
  stats_.viewWidth = vw;
  stats_.viewHeight = vh;
  scene_->setViewScale(scaled ? static_cast<float>(sh) / static_cast<float>(h) : 1.0f);
  glViewport(0, 0, vw, vh);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.08f, 0.08f, 0.1f, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The overlay is for whoever watches the window, so render textures (a minimap) never show it.
  DebugDraw* overlay = world.findService<DebugDraw>();
  // From here a null overlay means absent or switched off, and the cameras draw without it.
  if (overlay && !overlay->enabled()) overlay = nullptr;
  if (overlay) overlay->collect();
  for (Camera* camera : cameras)
    if (!camera->drawsToTexture()) scene_->draw(*camera, scene, batches_, vw, vh, stats_, overlay);
  if (scaled) {
    scaled_->present(w, h);
    // The interface is laid out in window pixels, so the reduced viewport must not reach it.
    glViewport(0, 0, w, h);
  }
  // Runs before the list is built, which takes in the commands from Gui::commands().
  Gui::runPass(world);
  uiList_->build(world, Gui::commands());
  ui_->draw(*uiList_, *targets_, w, h, stats_);
  glViewport(0, 0, w, h);
  // Time spent on this thread only; GL may still be working through the queued commands.
  stats_.cpuMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace engine
