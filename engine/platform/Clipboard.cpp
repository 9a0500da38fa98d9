#include "engine/platform/Clipboard.h"

#include "engine/core/Runtime.h"
#include "engine/platform/SdlRuntime.h"

namespace engine {

namespace {
// What this launch put on the clipboard.
struct ClipboardRecord {
  std::string text;
};
std::string& recorded() { return Runtime::current().service<ClipboardRecord>().text; }
}  // namespace

bool Clipboard::setText(const std::string& text) {
  recorded() = text;
  return sdl_runtime::setClipboardText(text.c_str());
}

const std::string& Clipboard::lastText() { return recorded(); }

}  // namespace engine
