#pragma once

#include "engine/render/Renderer.h"

namespace engine {

template <class F>
void CullTree::changes(const std::vector<CameraView>& views, F&& changed) {
  touched_ = false;
  if (!nodes_.empty()) visit(0, views, ~ViewMask{0}, changed);
}

template <class F>
void CullTree::visit(int index, const std::vector<CameraView>& views, ViewMask open, F& changed) {
  Node& n = nodes_[static_cast<size_t>(index)];
  State s = classify(n, views, open);
  if (s == n.state && s != Some) return;  // every shape below already holds that answer
  if (s != Some) {
    setAll(index, s, changed);
    return;
  }
  n.state = Some;
  if (n.left >= 0) {
    visit(n.left, views, open, changed);
    visit(n.right, views, open, changed);
    return;
  }
  // Only the views this node straddles: the others see all of it or none of it (and none,
  // since the node was not called wholly seen).
  for (int i = n.first; i < n.first + n.count; ++i) {
    const Item& it = items_[static_cast<size_t>(i)];
    if (!it.renderer) continue;
    bool seen = false;
    for (size_t k = 0; k < views.size() && !seen; ++k)
      seen = isOpen(open, k) && views[k].drawsLayer(it.layer) && views[k].seesSphere(it.centre, it.radius);
    if (seen != it.renderer->isVisible()) changed(i, seen);
  }
}

template <class F>
void CullTree::setAll(int index, State s, F& changed) {
  Node& n = nodes_[static_cast<size_t>(index)];
  n.state = s;
  if (n.left >= 0) {
    setAll(n.left, s, changed);
    setAll(n.right, s, changed);
    return;
  }
  const bool seen = s == All;
  for (int i = n.first; i < n.first + n.count; ++i) {
    const Item& it = items_[static_cast<size_t>(i)];
    if (it.renderer && it.renderer->isVisible() != seen) changed(i, seen);
  }
}

}  // namespace engine
