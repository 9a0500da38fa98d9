#pragma once

namespace engine::sdl_runtime {

// The platform layer does not link SDL: the window layer does. When that layer has SDL's video
// running in this process, these reach its clipboard and message box; otherwise they report false.

/// True when SDL is loaded in the process and its video subsystem is running.
bool videoRunning();
/// SDL_SetClipboardText; false when not available or it failed.
bool setClipboardText(const char* text);
/// A modal information box over the window; false when not available or it failed.
bool showMessage(const char* title, const char* text);

}  // namespace engine::sdl_runtime
