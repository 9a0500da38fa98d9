#include "game/frontend/CpIcon.h"

#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/session/Addresses.h"

using namespace engine;

namespace {
// A link with a scheme is an address; a bare word names an address of the app's config, so the
// shipped scene says what it promotes and the config says where that lives.
std::string addressOf(const std::string& link) {
  return link.find(':') == std::string::npos ? addresses::lookup(link) : link;
}
}  // namespace

void CpIcon::Start() { StartCoroutine(startShow()); }

void CpIcon::present(const CpData& entry) {
  Button* button = iconButton.get();
  if (!button) return;
  button->onClick.removeAllListeners();
  if (auto* image = button->getComponent<Image>()) image->sprite = entry.icon;
  button->onClick.addListener([link = entry.link] { platform().openURL(addressOf(link)); });
}

Routine CpIcon::startShow() {
  if (cpdata.empty()) {
    // Nothing to promote: no icon, nothing to open, and no routine restarting itself each frame.
    if (Button* button = iconButton.get()) {
      button->onClick.removeAllListeners();
      if (auto* image = button->getComponent<Image>()) image->sprite.clear();
    }
    Debug::LogWarning("CpIcon: the promotion list is empty; the button shows nothing");
    co_return;
  }
  for (size_t i = 0;; ++i) {
    if (i >= cpdata.size()) {
      StartCoroutine(startShow());
      co_return;
    }
    present(cpdata[i]);
    co_await WaitForSecondsRealtime{5};
  }
}

SC_COMPONENT(CpIcon) {
  t.field("iconButton", &CpIcon::iconButton);
  t.field("cpdata", &CpIcon::cpdata);
  t.method("startShow", &CpIcon::startShow);
}
