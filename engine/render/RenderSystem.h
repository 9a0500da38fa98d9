#pragma once

#include <memory>

#include "engine/core/WorldSystem.h"
#include "engine/render/RenderSurface.h"
#include "engine/render/RenderTargets.h"
#include "engine/render/ScaledView.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "engine/render/StaticBatches.h"
#include "engine/render/UiAtlas.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/UiRenderer.h"

namespace engine {

/// Step 7 of a windowed frame: the cameras that draw into render textures first, then every
/// other enabled camera by depth (each in its viewport, so a minimap may also draw over the
/// main view), then the GUI pass (OnGUI) and the user interface over it. Until attached to an open window it draws nothing, as in a headless run.
class RenderSystem : public WorldSystem {
 public:
  explicit RenderSystem(World&);
  ~RenderSystem() override;

  /// Prepares drawing into the surface's context (a window's); false (logged) when shaders or the font
  /// atlas cannot be made; the frame then goes on undrawn.
  bool attach(RenderSurface& surface);
  /// Lets go of the GL objects (call before closing the surface).
  void detach();
  bool attached() const { return ready_; }

  /// The share of the screen's pixels, along each side, the cameras that draw to the screen
  /// draw at (0.25 to 1, others clamped; 1 by default); the user interface is always drawn at
  /// full resolution. Screen points, touches and everything the game sees stay the same.
  void setRenderScale(float scale);
  float renderScale() const { return renderScale_; }

  /// The last frame's counts and CPU time.
  const RenderStats& stats() const { return stats_; }
  /// The batches of settled shapes drawn last frame.
  const StaticBatches& batches() const { return batches_; }

  void render(World& world) override;

 private:
  RenderSurface* surface_ = nullptr;
  bool ready_ = false;
  std::unique_ptr<UiAtlas> atlas_;
  std::unique_ptr<SpriteSheet> sheet_;
  std::unique_ptr<UiDrawList> uiList_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<RenderTargets> targets_;
  std::unique_ptr<ScaledView> scaled_;
  float renderScale_ = 1;
  StaticBatches batches_;
  RenderStats stats_;
};

}  // namespace engine
