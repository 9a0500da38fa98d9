/*
 * Reaches SDL by symbol name at run time, so this code needs no link to it. The clipboard and
 * message calls first ask whether video is running, then look up their own function, and turn a
 * missing symbol or an SDL error into false.
 */
#include "engine/platform/SdlRuntime.h"

#include <dlfcn.h>

#include <cstdint>

namespace engine::sdl_runtime {

namespace {

// The few SDL entry points used here, with SDL's own signatures and values.
using WasInitFn = uint32_t (*)(uint32_t);
using SetClipboardTextFn = int (*)(const char*);
using ShowSimpleMessageBoxFn = int (*)(uint32_t, const char*, const char*, void*);
constexpr uint32_t kInitVideo = 0x00000020u;              // SDL_INIT_VIDEO
constexpr uint32_t kMessageBoxInformation = 0x00000040u;  // SDL_MESSAGEBOX_INFORMATION

template <class Fn>
Fn lookup(const char* name) {
  // Searches what the process has already loaded and loads nothing itself; null when the name is
  // not found.
  return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace

bool videoRunning() {
  auto wasInit = lookup<WasInitFn>("SDL_WasInit");
  return wasInit && (wasInit(kInitVideo) & kInitVideo) != 0;
}

bool setClipboardText(const char* text) {
  if (!videoRunning()) return false;
  auto set = lookup<SetClipboardTextFn>("SDL_SetClipboardText");
  // SDL returns 0 on success.
  return set && set(text) == 0;
}

bool showMessage(const char* title, const char* text) {
  if (!videoRunning()) return false;
  auto show = lookup<ShowSimpleMessageBoxFn>("SDL_ShowSimpleMessageBox");
  return show && show(kMessageBoxInformation, title, text, nullptr) == 0;
}

}  // namespace engine::sdl_runtime
