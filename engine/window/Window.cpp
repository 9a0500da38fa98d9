/*
 * Owns the SDL window, its OpenGL context and the opened game controllers, and turns SDL's events
 * into DeviceEvents for the world's WindowInput. open() builds the parts in order and close()
 * takes them down in reverse, also when opening fails halfway. pumpEvents() drains SDL's queue:
 * size and pause changes are handled here, while keys, pointers and pads are translated and
 * queued. The size is kept in points, which mouse positions use, and in pixels, which drawing and
 * the interface use.
 */
#include "engine/window/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlHeaders.h"
#include "engine/ui/Canvas.h"
#include "engine/window/WindowInput.h"

namespace engine {

namespace {

// Goes by the symbol the keyboard layout gives, not by the key's place. A key not listed becomes
// None, which translate() drops, so a new KeyCode needs a case here before the window can deliver
// it.
KeyCode keyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_c: return KeyCode::C;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;  // a phone's Back key
    case SDLK_w: return KeyCode::W;
    case SDLK_a: return KeyCode::A;
    case SDLK_s: return KeyCode::S;
    case SDLK_d: return KeyCode::D;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_e: return KeyCode::E;
    case SDLK_f: return KeyCode::F;
    case SDLK_q: return KeyCode::Q;
    case SDLK_r: return KeyCode::R;
    case SDLK_t: return KeyCode::T;
    case SDLK_g: return KeyCode::G;
    case SDLK_j: return KeyCode::J;
    case SDLK_k: return KeyCode::K;
    default: return KeyCode::None;
  }
}

// The triggers are axes to SDL as well; they fall to the default and are ignored.
bool padAxis(Uint8 axis, DeviceEvent::Pad& out) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      out = DeviceEvent::Pad::LeftX;
      return true;
    case SDL_CONTROLLER_AXIS_LEFTY:
      out = DeviceEvent::Pad::LeftY;
      return true;
    case SDL_CONTROLLER_AXIS_RIGHTX:
      out = DeviceEvent::Pad::RightX;
      return true;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      out = DeviceEvent::Pad::RightY;
      return true;
    default:
      return false;
  }
}

// Buttons without a Pad value, such as the guide button and the stick clicks, are refused, and
// translate() then queues nothing.
bool padButton(Uint8 b, DeviceEvent::Pad& out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: out = DeviceEvent::Pad::A; return true;
    case SDL_CONTROLLER_BUTTON_B: out = DeviceEvent::Pad::B; return true;
    case SDL_CONTROLLER_BUTTON_START: out = DeviceEvent::Pad::Start; return true;
    case SDL_CONTROLLER_BUTTON_X: out = DeviceEvent::Pad::X; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = DeviceEvent::Pad::Y; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = DeviceEvent::Pad::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = DeviceEvent::Pad::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = DeviceEvent::Pad::DPadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = DeviceEvent::Pad::DPadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = DeviceEvent::Pad::DPadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = DeviceEvent::Pad::DPadRight; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = DeviceEvent::Pad::Back; return true;
    default: return false;
  }
}

}  // namespace

Window::Window() = default;
Window::~Window() { close(); }

bool Window::displayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as missing. With neither an X11 nor a Wayland display
  // named, SDL is not tried at all.
  if ((!x || !*x) && (!wl || !*wl)) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // SDL counts the starts of a subsystem, so this undoes only the trial above and leaves the video
  // of an open window running.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

bool Window::open(const std::string& title, int width, int height, WindowOptions options) {
  // Opening again first releases the earlier window, context and controllers.
  close();
  // Fingers come as touch events only: the mouse events SDL would make from them would
  // press every button twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The other way round as well: a mouse press must not arrive a second time as a finger.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    Debug::LogError(std::string("Render: no video (") + SDL_GetError() + ")");
    return false;
  }
  // Set only after the start succeeded, so that close() quits the subsystems exactly when there is
  // a start to balance.
  videoStarted_ = true;
  dialect_ = options.gles ? GlslDialect::Es300 : GlslDialect::Desktop330;
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both. The version asked for is ES 3.0 or desktop 3.3 core, to go with the shader
  // dialect chosen above.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // With high DPI allowed, the drawable may have more pixels than the width and height asked for,
  // which is why updateSize() asks for both sizes.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (options.resizable ? SDL_WINDOW_RESIZABLE : 0);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) {
    Debug::LogError(std::string("Render: cannot open a window (") + SDL_GetError() + ")");
    // Logged first and closed after, so the message holds SDL's error for the failed step and not
    // one from the clean-up.
    close();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    Debug::LogError(std::string("Render: no OpenGL ") + (options.gles ? "ES 3.0" : "3.3 core") + " context (" +
                    SDL_GetError() + ")");
    close();
    return false;
  }
  // Acts on the current context, which SDL_GL_CreateContext has just made current; it would have
  // nothing to act on earlier.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  updateSize();
  return true;
}

// May be called at any stage, even twice: each part is released only if it exists and is then
// cleared. The order matters, since controllers and context need their subsystem and window still
// alive.
void Window::close() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  controllers_.clear();
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
  videoStarted_ = false;
}

void Window::updateSize() {
  SDL_GL_GetDrawableSize(window_, &pixelWidth_, &pixelHeight_);
  SDL_GetWindowSize(window_, &pointWidth_, &pointHeight_);
  // Layout and hit tests work in drawable pixels, the unit toPixels() gives, so both have to come
  // from the same update.
  Screen::setSize(pixelWidth_, pixelHeight_);
}

Vector2 Window::toPixels(int x, int y) const {
  // A window 800 points wide with 1600 pixels turns x = 100 into 200. A size of zero gives a
  // factor of 1 instead of a division by zero.
  float sx = pointWidth_ > 0 ? static_cast<float>(pixelWidth_) / static_cast<float>(pointWidth_) : 1.0f;
  float sy = pointHeight_ > 0 ? static_cast<float>(pixelHeight_) / static_cast<float>(pointHeight_) : 1.0f;
  return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

void Window::setPaused(World& world, bool paused) {
  // Losing focus and being minimized can both be reported for one departure; only the first gets
  // through, so the world hears of each change once.
  if (paused == paused_) return;
  paused_ = paused;
  // Whatever was held when the app went away is let go, so nothing sticks on return.
  if (paused) {
    DeviceEvent release;
    release.kind = DeviceEvent::Kind::ReleaseAll;
    // Queued and not carried out here, so it takes its place behind the presses already queued and
    // releases those too.
    world.service<WindowInput>().queue(release);
  }
  world.sendApplicationPause(paused);
  AppState::notify(paused);
}

void Window::handleWindowEvent(World& world, const void* sdlEvent) {
  // The pointer must be to an SDL_WindowEvent; pumpEvents() passes the window member of its event.
  const auto& e = *static_cast<const SDL_WindowEvent*>(sdlEvent);
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED: updateSize(); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED: setPaused(world, true); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED: setPaused(world, false); break;
    default: break;
  }
}

// Fills d as it goes and returns whether it is worth queueing. After false, d may be half filled
// and must be dropped.
bool Window::translate(const SDL_Event& e, DeviceEvent& d) const {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      d.kind = DeviceEvent::Kind::Key;
      d.key = keyOf(e.key.keysym.sym);
      d.down = e.type == SDL_KEYDOWN;
      // The system's key repeats are left out, so a key held down gives one down and one up.
      return !e.key.repeat && d.key != KeyCode::None;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      d.kind = e.type == SDL_MOUSEBUTTONDOWN ? DeviceEvent::Kind::PointerDown : DeviceEvent::Kind::PointerUp;
      // Any button but the right one gets the mouse's id here; the test in the return then lets
      // only left and right through.
      d.pointer = e.button.button == SDL_BUTTON_RIGHT ? PointerInput::kMouseLook : PointerInput::kMouse;
      d.position = toPixels(e.button.x, e.button.y);
      return e.button.which != SDL_TOUCH_MOUSEID &&
             (e.button.button == SDL_BUTTON_LEFT || e.button.button == SDL_BUTTON_RIGHT);
    case SDL_MOUSEMOTION:
      // Held with the left button it drags what it pressed; the right button's drag is queued
      // on its own (pumpEvents).
      d.kind = DeviceEvent::Kind::PointerMove;
      d.pointer = PointerInput::kMouse;
      d.position = toPixels(e.motion.x, e.motion.y);
      // Motion with the left button up is not sent, as no press is there to follow it.
      return e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK);
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      d.kind = e.type == SDL_FINGERDOWN ? DeviceEvent::Kind::PointerDown
               : e.type == SDL_FINGERUP ? DeviceEvent::Kind::PointerUp
                                        : DeviceEvent::Kind::PointerMove;
      d.pointer = static_cast<int64_t>(e.tfinger.fingerId);
      // SDL gives finger positions as fractions of the window, so they are multiplied by the pixel
      // size directly: 0.5 across 1080 pixels is 540. Going through toPixels() would scale them
      // twice.
      d.position = {e.tfinger.x * static_cast<float>(pixelWidth_), e.tfinger.y * static_cast<float>(pixelHeight_)};
      return true;
    case SDL_CONTROLLERAXISMOTION:
      d.kind = DeviceEvent::Kind::PadAxis;
      // A full push is 32767 in SDL, so 16384 becomes about 0.5. The sign is left as the device
      // gives it, with y down.
      d.value = static_cast<float>(e.caxis.value) / 32767.0f;
      return padAxis(e.caxis.axis, d.pad);
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      d.kind = DeviceEvent::Kind::PadButton;
      d.down = e.type == SDL_CONTROLLERBUTTONDOWN;
      return padButton(e.cbutton.button, d.pad);
    default: return false;
  }
}

bool Window::pumpEvents(World& world) {
  // Without a window the answer is the same as after a request to quit, so a loop that runs on
  // this result ends.
  if (!window_) return false;
  WindowInput& input = world.service<WindowInput>();
  bool keepOpen = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    DeviceEvent d;
    switch (e.type) {
      // Only notes the request; the events still waiting behind it are handled before the call
      // returns.
      case SDL_QUIT: keepOpen = false; break;
      case SDL_WINDOWEVENT: handleWindowEvent(world, &e.window); break;
      case SDL_APP_WILLENTERBACKGROUND: setPaused(world, true); break;
      case SDL_APP_DIDENTERFOREGROUND: setPaused(world, false); break;
      case SDL_CONTROLLERDEVICEADDED:
        // SDL sends pad events only for controllers that have been opened, and reports those
        // already plugged in at the start as added too. The pointer is kept for close().
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) controllers_.push_back(c);
        break;
      default:
        if (translate(e, d)) input.queue(d);
        // One motion can yield two events: translate() covers the left button's drag, and this
        // adds the right button's under its own pointer id, so with both held each drag gets its
        // move.
        if (e.type == SDL_MOUSEMOTION && e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_RMASK)) {
          DeviceEvent look;
          look.kind = DeviceEvent::Kind::PointerMove;
          look.pointer = PointerInput::kMouseLook;
          look.position = toPixels(e.motion.x, e.motion.y);
          input.queue(look);
        }
        break;
    }
  }
  return keepOpen;
}

void Window::present() {
  if (window_) SDL_GL_SwapWindow(window_);
}

std::string Window::rendererName() const {
  if (!context_) return {};
  // Needs the context to be current. The name can come back null, which is turned into an empty
  // text.
  const GLubyte* name = glGetString(GL_RENDERER);
  return name ? reinterpret_cast<const char*>(name) : "";
}

bool Window::saveScreenshot(const std::filesystem::path& path) {
  if (!window_ || pixelWidth_ <= 0 || pixelHeight_ <= 0) {
    Debug::LogError("Render: no window to take a screenshot of ('" + path.string() + "')");
    return false;
  }
  const int w = pixelWidth_, h = pixelHeight_;
  // RGBA is the one read format OpenGL ES promises; the alpha is dropped for the file.
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Reads the frame being drawn, so the call belongs after drawing and before present(): once the
  // buffers are swapped, the back buffer's content is undefined.
  glReadBuffer(GL_BACK);
  // Drains errors left by earlier GL calls, which would otherwise be taken for a failure of the
  // read below.
  while (glGetError() != GL_NO_ERROR) {
  }
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (GLenum err = glGetError(); err != GL_NO_ERROR) {
    Debug::LogError("Render: cannot read the frame for '" + path.string() + "' (GL error " + std::to_string(err) + ")");
    return false;
  }
  std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  // Copies three of every four bytes: pixel 2 moves from bytes 8 to 10 of the source to bytes 6 to
  // 8 of the result.
  for (size_t i = 0, n = static_cast<size_t>(w) * static_cast<size_t>(h); i < n; ++i)
    for (size_t c = 0; c < 3; ++c) pixels[i * 3 + c] = rgba[i * 4 + c];
  // GL's rows run bottom to top; a PNG's top to bottom.
  stbi_flip_vertically_on_write(1);
  // The last argument is the length of a row in bytes, three per pixel with no padding. A result
  // of 0 means the file was not written.
  int ok = stbi_write_png(path.string().c_str(), w, h, 3, pixels.data(), w * 3);
  if (!ok) {
    Debug::LogError("Render: cannot write the screenshot '" + path.string() + "'");
    return false;
  }
  return true;
}

}  // namespace engine
