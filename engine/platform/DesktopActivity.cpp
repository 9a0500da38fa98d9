/*
 * Handles a plain text share, bare or wrapped in a chooser, by copying the text to the clipboard
 * and showing it in a message box. Every check on the intent comes before the first effect, so a
 * refused one leaves no record and does not touch the clipboard.
 */
#include "engine/platform/DesktopActivity.h"

#include "engine/core/Debug.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Intent.h"
#include "engine/platform/SdlRuntime.h"

namespace engine {

namespace {

// The send a share asks for: the intent itself, or the one its chooser offers.
const Intent& sendOf(const Intent& intent) {
  if (intent.action() == Intent::ACTION_CHOOSER) {
    if (!intent.target()) throw PlatformError("a chooser without an intent to offer");
    return *intent.target();
  }
  return intent;
}

}  // namespace

void DesktopActivity::startActivity(const Intent& intent) {
  const Intent& send = sendOf(intent);
  if (send.action() != Intent::ACTION_SEND)
    throw PlatformError("no app on this desktop handles the action '" + send.action() + "'");
  if (send.type() != "text/plain")
    throw PlatformError("no app on this desktop shares content of type '" + send.type() + "'");
  if (!send.hasExtra(Intent::EXTRA_TEXT)) throw PlatformError("a text share without a text");
  const std::string& text = send.extra(Intent::EXTRA_TEXT);
  shared_.push_back(text);
  // Kept because the message below mentions the clipboard only if the copy worked.
  lastReachedClipboard_ = Clipboard::setText(text);
  Debug::Log("Platform: share " + text);
  // The title is read from the outer intent, so a chooser's own title is used, not one on the send
  // inside it.
  std::string title = intent.hasExtra(Intent::EXTRA_TITLE) ? intent.extra(Intent::EXTRA_TITLE) : "Share";
  std::string shown = text + (lastReachedClipboard_ ? "\n\n(Copied to the clipboard.)" : "");
  sdl_runtime::showMessage(title.c_str(), shown.c_str());
}

}  // namespace engine
