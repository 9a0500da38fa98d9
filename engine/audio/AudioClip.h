#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace engine {

class AudioClip;
/// How components hold a clip: shared and immutable, so the audio thread may keep playing it.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// A sound held in memory: mono samples in -1..1 at a fixed rate.
class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  AudioClip(std::string name, std::vector<float> samples, int sampleRate = kSampleRate);

  const std::string& name() const { return name_; }
  const std::vector<float>& samples() const { return samples_; }
  int sampleRate() const { return sampleRate_; }
  int frames() const { return static_cast<int>(samples_.size()); }
  /// Length in seconds.
  float length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }
  /// Largest absolute sample value (0 for a silent clip).
  float peak() const;

  /// Builds a clip's samples at a sample rate.
  using Recipe = std::vector<float> (*)(int sampleRate);

  /// Makes name a built-in clip built by recipe on first use. Games register their sounds
  /// from static initialisers (see AudioClipRecipe), before any scene loads. An empty name,
  /// a null recipe or a name taken already is logged and changes nothing; returns whether it
  /// was added.
  static bool registerBuiltIn(std::string name, Recipe recipe);
  /// The built-in synthesised clip of that name, made on first use and shared afterwards;
  /// nullptr (logged) for a name that is not built in.
  static AudioClipPtr named(std::string_view name);
  /// True when named() knows the name.
  static bool isBuiltIn(std::string_view name);
  /// Every built-in name, in the order they were registered.
  static const std::vector<std::string>& builtInNames();

 private:
  std::string name_;
  std::vector<float> samples_;
  int sampleRate_;
};

/// Builds the samples of a built-in clip; empty for an unknown name.
std::vector<float> synthesiseClip(std::string_view name, int sampleRate);

/// Registers a built-in clip when constructed: a namespace-scope constant of this type in a
/// game source file is how the game names its sounds.
struct AudioClipRecipe {
  AudioClipRecipe(const char* name, AudioClip::Recipe recipe) { AudioClip::registerBuiltIn(name, recipe); }
};

/// Scene files name clips by their built-in name; null or "" means no clip.
template <>
struct FieldCodec<AudioClipPtr> {
  static constexpr FieldKind kind = FieldKind::Text;
  static void read(AudioClipPtr& v, const nlohmann::json& j, SerializationContext& ctx) {
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
      v = nullptr;
    } else if (!j.is_string()) {
      ctx.error("expected an audio clip name, found " + codec_detail::jsonTypeName(j));
    } else if (!AudioClip::isBuiltIn(j.get<std::string>())) {
      ctx.error("unknown audio clip '" + j.get<std::string>() + "'");
    } else {
      v = AudioClip::named(j.get<std::string>());
    }
  }
  static nlohmann::json write(const AudioClipPtr& v, SerializationContext&) {
    return v ? nlohmann::json(v->name()) : nlohmann::json();
  }
  /// Synthesis takes milliseconds (a music loop tens of them): the loading thread does it.
  static void warm(const nlohmann::json& j) {
    if (j.is_string() && AudioClip::isBuiltIn(j.get<std::string>())) AudioClip::named(j.get<std::string>());
  }
};

}  // namespace engine
