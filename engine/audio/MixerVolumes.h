#pragma once

namespace engine {

/// The groups a source plays through; each has a volume of its own that scales its sources.
enum class MixerGroup { Effects, Music };

/// The volume of each mixer group, 0 (silent) to 1 (as the sources ask), for the current run.
class MixerVolumes {
 public:
  /// The group's volume; 1 at launch.
  static float get(MixerGroup group);
  /// Sets the group's volume, clamped to 0..1; sources pick it up on their next frame.
  static void set(MixerGroup group, float volume);
};

}  // namespace engine
