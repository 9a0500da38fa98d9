#pragma once

#include <vector>

#include "engine/core/WorldSystem.h"

namespace engine {

class Canvas;

/// The world's canvases that are switched on (enabled, on an active object), in the order they
/// came on. Canvases join and leave themselves, so the user interface never walks every object
/// to find them.
class CanvasRegistry : public WorldSystem {
 public:
  explicit CanvasRegistry(World&) {}

  void add(Canvas& canvas);
  void remove(Canvas& canvas);
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  /// The canvases with no canvas above them, by sortingOrder then the order they came on.
  /// The list lives until the next call.
  const std::vector<Canvas*>& drawingOrder();

 private:
  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> order_;  // kept so a frame's lookups reuse the storage
};

}  // namespace engine
