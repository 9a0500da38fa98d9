/*
 * Records each text before handing it to SDL, so lastText also answers when there is no system
 * clipboard.
 */
#include "engine/platform/Clipboard.h"

#include "engine/platform/SdlRuntime.h"

namespace engine {

namespace {
std::string& recorded() {
  static std::string text;
  return text;
}
}  // namespace

bool Clipboard::setText(const std::string& text) {
  recorded() = text;
  return sdl_runtime::setClipboardText(text.c_str());
}

const std::string& Clipboard::lastText() { return recorded(); }

}  // namespace engine
