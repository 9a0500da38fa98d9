/*
 * Shows and changes the two stored volumes. The up and down buttons all go through change, which
 * stores the new value, applies it and redraws both rows from the store, so the panel keeps no
 * copy of its own.
 */
#include "game/frontend/SoundSettingsPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "game/level/SoundSettings.h"

using namespace engine;

namespace {

constexpr int kFull = 100;

void show(Text* text, Image* bar, int percent) {
  // Either widget may be null, and the other is still updated. The cast matters: 70 gives a fill
  // of 0.7, where integer division would give 0.
  if (text) text->text = std::to_string(percent) + "%";
  if (bar) bar->setFillAmount(static_cast<float>(percent) / kFull);
}

}  // namespace

// Clamped on reading as well, so a stored 130 counts as 100.
int SoundSettingsPanel::volume(std::string_view key) { return std::clamp(settings().getInt(key, kFull), 0, kFull); }

void SoundSettingsPanel::Open() {
  refresh();
  if (auto* p = panel.get()) p->setActive(true);
}

void SoundSettingsPanel::Close() {
  if (auto* p = panel.get()) p->setActive(false);
}

void SoundSettingsPanel::change(std::string_view key, int by) {
  // With a step of 10, 95 goes up to 100 and 5 goes down to 0. The value is stored first because
  // applySoundSettings takes no argument to receive it.
  settings().setInt(key, std::clamp(volume(key) + by, 0, kFull));
  applySoundSettings();
  refresh();
}

void SoundSettingsPanel::refresh() {
  show(musicValue.get(), musicBar.get(), volume(keys::MusicVolume));
  show(effectsValue.get(), effectsBar.get(), volume(keys::EffectsVolume));
}

SC_COMPONENT(SoundSettingsPanel) {
  t.field("panel", &SoundSettingsPanel::panel);
  t.field("musicValue", &SoundSettingsPanel::musicValue);
  t.field("effectsValue", &SoundSettingsPanel::effectsValue);
  t.field("musicBar", &SoundSettingsPanel::musicBar);
  t.field("effectsBar", &SoundSettingsPanel::effectsBar);
  t.field("step", &SoundSettingsPanel::step);
  t.method("Open", &SoundSettingsPanel::Open);
  t.method("Close", &SoundSettingsPanel::Close);
  t.method("MusicUp", &SoundSettingsPanel::MusicUp);
  t.method("MusicDown", &SoundSettingsPanel::MusicDown);
  t.method("EffectsUp", &SoundSettingsPanel::EffectsUp);
  t.method("EffectsDown", &SoundSettingsPanel::EffectsDown);
}
