/*
 * Finds what a press reaches in two steps. topAt walks the canvases in drawing order and keeps the
 * last element under the point that catches presses; handlerOf then climbs from that element to
 * the control that answers for it. pick, buttonAt and reach all go through these two, so they
 * agree on what covers what.
 */
#include "engine/ui/UiHitTest.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchJoystick.h"

namespace engine {

namespace {

void collect(GameObject& go, std::vector<GameObject*>& out) {
  // An inactive object takes its whole subtree out of the list.
  if (!go.activeInHierarchy()) return;
  out.push_back(&go);
  for (Transform* child : go.transform().children()) collect(child->gameObject(), out);
}

// Whether the element itself takes presses (before looking at its parents).
bool catches(const GameObject& go) {
  if (go.getComponent<Button>() || go.getComponent<TouchJoystick>() || go.getComponent<TouchButton>()) return true;
  auto* image = go.getComponent<Image>();
  return image && image->enabled() && image->raycastTarget;
}

// Climbs from the touched element to the nearest object with an enabled control, so an icon inside
// a button presses that button.
UiTarget handlerOf(GameObject& go) {
  for (Transform* t = &go.transform(); t; t = t->parent()) {
    GameObject& g = t->gameObject();
    UiTarget target;
    if (auto* b = g.getComponent<Button>(); b && b->enabled()) target.button = b;
    if (auto* j = g.getComponent<TouchJoystick>(); j && j->enabled()) target.joystick = j;
    if (auto* tb = g.getComponent<TouchButton>(); tb && tb->enabled()) target.touchButton = tb;
    // A button that cannot be pressed ends the climb, so the press does not fall through to a
    // button further up.
    if (target.button && !target.button->canPress()) return {};
    if (target) return target;
    // Tested after the controls, so one on the canvas object itself still counts, but nothing
    // above it does.
    if (g.getComponent<Canvas>()) break;
  }
  return {};
}

}  // namespace

const std::vector<Canvas*>& UiHitTest::canvases(World& world) {
  // Gives the returned reference something lasting to name when the world has no registry.
  static const std::vector<Canvas*> kNone;
  auto* registry = world.findService<CanvasRegistry>();
  return registry ? registry->drawingOrder() : kNone;
}

void UiHitTest::drawOrder(Canvas& canvas, std::vector<GameObject*>& out) { collect(canvas.gameObject(), out); }

bool UiHitTest::contains(const GameObject& object, Vector2 p) {
  auto* rt = object.getComponent<RectTransform>();
  return rt && rt->screenRect().contains(p);
}

GameObject* UiHitTest::topAt(World& world, Vector2 p) {
  GameObject* top = nullptr;
  std::vector<GameObject*> order;
  for (Canvas* canvas : canvases(world)) {
    // drawOrder appends, so the last canvas's objects must go first.
    order.clear();
    drawOrder(*canvas, order);
    // The list runs bottom to top, so the last match is the topmost.
    for (GameObject* go : order)
      if (catches(*go) && contains(*go, p)) top = go;
  }
  return top;
}

UiTarget UiHitTest::pick(World& world, Vector2 p) {
  GameObject* top = topAt(world, p);
  return top ? handlerOf(*top) : UiTarget{};
}

Button* UiHitTest::buttonAt(World& world, Vector2 p) { return pick(world, p).button; }

FingerReach UiHitTest::reach(World& world, Button& button) {
  GameObject& go = button.gameObject();
  auto* rt = go.getComponent<RectTransform>();
  if (!rt || !go.getComponentInParent<Canvas>()) return {};
  const Rect r = rt->screenRect();
  const Vector2 middle{r.x + r.width / 2, r.y + r.height / 2};
  const Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  if (!screen.contains(middle)) return {false, nullptr};
  GameObject* top = topAt(world, middle);
  // Compared through handlerOf, because the topmost element may be a child of the button, which
  // still presses it.
  if (top && handlerOf(*top).button == &button) return {};
  return {false, top};
}

}  // namespace engine
