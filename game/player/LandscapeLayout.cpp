/*
 * Swaps a UI element between two placements by comparing the screen's width with its height. Awake
 * must save the element's own rectangle before the first fit, which may overwrite it. Update calls
 * fit again only when the size differs from the one last fitted.
 */
#include "game/player/LandscapeLayout.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void LandscapeLayout::Awake() {
  if (auto* rt = getComponent<RectTransform>())
    portrait = {rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta};
  fit(Screen::width(), Screen::height());
}

void LandscapeLayout::Update() {
  if (Screen::width() != fittedWidth || Screen::height() != fittedHeight) fit(Screen::width(), Screen::height());
}

void LandscapeLayout::fit(int width, int height) {
  // Recorded before the early return below, so an object without a RectTransform is not fitted
  // again every frame.
  fittedWidth = width;
  fittedHeight = height;
  auto* rt = getComponent<RectTransform>();
  if (!rt) return;
  // A square screen, such as 800 by 800, takes the portrait placement.
  if (width > height)
    apply(*rt, {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta});
  else
    apply(*rt, portrait);
}

void LandscapeLayout::apply(RectTransform& rt, const Placement& p) {
  rt.anchorMin = p.anchorMin;
  rt.anchorMax = p.anchorMax;
  rt.pivot = p.pivot;
  rt.anchoredPosition = p.anchoredPosition;
  rt.sizeDelta = p.sizeDelta;
}

SC_COMPONENT(LandscapeLayout) {
  t.field("anchorMin", &LandscapeLayout::anchorMin);
  t.field("anchorMax", &LandscapeLayout::anchorMax);
  t.field("pivot", &LandscapeLayout::pivot);
  t.field("anchoredPosition", &LandscapeLayout::anchoredPosition);
  t.field("sizeDelta", &LandscapeLayout::sizeDelta);
}
