#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/session/SettingsKeys.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

/// The sound settings: music and effects volumes in steps, saved in "MusicVolume" and
/// "EffectsVolume" (0 to 100) and heard at once. The menu and the pause panel open it.
class SoundSettingsPanel : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> panel;  // shown by Open, hidden by Close
  engine::Ref<engine::Text> musicValue;   // "70%"
  engine::Ref<engine::Text> effectsValue;
  engine::Ref<engine::Image> musicBar;  // a filled image, filled to the volume
  engine::Ref<engine::Image> effectsBar;
  int step = 10;

  void Open();
  void Close();
  void MusicUp() { change(keys::MusicVolume, step); }
  void MusicDown() { change(keys::MusicVolume, -step); }
  void EffectsUp() { change(keys::EffectsVolume, step); }
  void EffectsDown() { change(keys::EffectsVolume, -step); }

  /// The stored volume of a key, 0 to 100; a key never written is full volume.
  static int volume(std::string_view key);

  void Start() override { refresh(); }
  /// Hidden with what holds it (the pause panel, when Escape resumes), it closes too.
  void OnDisable() override { Close(); }

 private:
  void change(std::string_view key, int by);
  void refresh();
};
