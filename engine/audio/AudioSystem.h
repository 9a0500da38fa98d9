#pragma once

#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class AudioSource;

/// Moves the world's enabled audio sources on once per frame, after Update. Sources join it
/// when enabled, so nobody has to install it.
class AudioSystem : public WorldSystem {
 public:
  explicit AudioSystem(World&) {}

  void add(AudioSource& source);
  void remove(AudioSource& source);
  size_t sourceCount() const { return sources_.size(); }

  void afterUpdate(World& world) override;

 private:
  std::vector<AudioSource*> sources_;
};

}  // namespace engine
