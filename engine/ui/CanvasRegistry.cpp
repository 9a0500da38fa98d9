/*
 * Keeps pointers to the canvases that are on and derives the drawing list from them afresh on each
 * call, so a changed sortingOrder or parent shows at the next one.
 */
#include "engine/ui/CanvasRegistry.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

void CanvasRegistry::add(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void CanvasRegistry::remove(Canvas& canvas) { std::erase(canvases_, &canvas); }

namespace {
bool hasCanvasAbove(const GameObject& go) {
  // Starts at the parent, so a canvas never counts as being above itself.
  for (Transform* t = go.transform().parent(); t; t = t->parent())
    if (t->gameObject().getComponent<Canvas>()) return true;
  return false;
}
}  // namespace

const std::vector<Canvas*>& CanvasRegistry::drawingOrder() {
  order_.clear();
  for (Canvas* canvas : canvases_)
    if (!hasCanvasAbove(canvas->gameObject())) order_.push_back(canvas);
  // Stable, so equal sortingOrder values keep the order of canvases_.
  std::stable_sort(order_.begin(), order_.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return order_;
}

}  // namespace engine
