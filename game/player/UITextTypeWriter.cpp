#include "game/player/UITextTypeWriter.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Graphic.h"
#include "game/player/Utf16Units.h"

using namespace engine;

void UITextTypeWriter::Awake() {
  txt = getComponent<Text>();
  auto* label = txt.get();
  if (!label) return;
  story = label->text;
  label->text.clear();
  StartCoroutine("PlayText");
}

Routine UITextTypeWriter::PlayText() {
  const std::u16string units = utf16::fromUtf8(story);
  char16_t pendingHigh = 0;
  for (char16_t unit : units) {
    // A label holds UTF-8, which cannot show half of a surrogate pair: the first half waits
    // for its partner and the pair appears with the second unit's step.
    if (auto* label = txt.get()) label->text += utf16::appendUnit(pendingHigh, unit);
    co_await WaitForSeconds{kUnitSeconds};
  }
}

SC_COMPONENT(UITextTypeWriter) { t.method("PlayText", &UITextTypeWriter::PlayText); }
