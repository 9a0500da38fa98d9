#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderSurface.h"

struct SDL_Window;
union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace engine {

class World;
struct DeviceEvent;

struct WindowOptions {
  bool resizable = true;
  bool vsync = true;
  /// Ask for an OpenGL ES 3.0 context (as phones have) instead of desktop 3.3 core.
  bool gles = false;
};

/// The desktop window: SDL2 with an OpenGL 3.3 core context (or OpenGL ES 3.0), its events
/// turned into the engine's input, pause and screen size, and screenshots of what it shows.
class Window : public RenderSurface {
 public:
  Window();
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Whether a window could be opened here (a display is reachable), without opening one.
  static bool displayAvailable();

  /// Opens the window with a GL context of width x height screen points and sets the
  /// screen size. False (logged with SDL's reason) when no window or context can be made.
  bool open(const std::string& title, int width, int height, WindowOptions options = {});
  void close();
  bool isOpen() const override { return window_ != nullptr; }

  /// Handles every waiting event: a closed window returns false; resizing sets the screen
  /// size; losing or regaining focus pauses or resumes the app (OnApplicationPause and the
  /// app-state listeners); keys, mouse, fingers and controllers reach the world's input at
  /// the next frame.
  bool pumpEvents(World& world);
  /// Shows the frame drawn since the last present.
  void present();
  /// Writes the frame drawn (call it after the frame and before present()) as a PNG.
  /// False (logged) when nothing can be read or the file cannot be written.
  bool saveScreenshot(const std::filesystem::path& path);

  int pixelWidth() const override { return pixelWidth_; }
  int pixelHeight() const override { return pixelHeight_; }
  GlslDialect dialect() const override { return dialect_; }
  /// The GL driver's name for itself (llvmpipe under software rendering).
  std::string rendererName() const;
  bool paused() const { return paused_; }

 private:
  void updateSize();
  void setPaused(World& world, bool paused);
  void handleWindowEvent(World& world, const void* sdlEvent);
  Vector2 toPixels(int x, int y) const;
  /// The device event an SDL event stands for; false for events the game ignores.
  bool translate(const SDL_Event& e, DeviceEvent& d) const;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool videoStarted_ = false;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  int pointWidth_ = 0, pointHeight_ = 0;
  GlslDialect dialect_ = GlslDialect::Desktop330;
  bool paused_ = false;
  std::vector<SDL_GameController*> controllers_;
};

}  // namespace engine
