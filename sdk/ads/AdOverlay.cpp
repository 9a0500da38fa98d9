/*
 * Builds ad overlays out of plain UI objects in the running world and takes them down again. Both
 * open functions start from a canvas root that outlives scene loads, hang their parts below it and
 * hand back a reference to that root. The caller keeps the reference and passes it to close;
 * pressing the close button only runs the callback and removes nothing by itself.
 */
#include "sdk/ads/AdOverlay.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace sdk {

using engine::GameObject;
using engine::Ref;
using engine::Vector2;

namespace {

// Above every canvas the game's scenes use; a full-screen ad above a banner, so a banner that
// comes on later never lies over the ad's close button.
constexpr int kOverlayOrder = 30000;
constexpr int kFullScreenOrder = kOverlayOrder + 1;

// The pivot is the midpoint of the anchors. With both anchors at {1, 1} it is the top right
// corner, so a pos of {-40, -40} insets the object 40 units from there. With anchors {0, 0} and
// {1, 1} a size of {0, 0} fills the parent.
engine::RectTransform& rect(GameObject& go, Vector2 anchorMin, Vector2 anchorMax, Vector2 size, Vector2 pos = {}) {
  auto& r = go.addComponent<engine::RectTransform>();
  r.anchorMin = anchorMin;
  r.anchorMax = anchorMax;
  r.pivot = {(anchorMin.x + anchorMax.x) / 2, (anchorMin.y + anchorMax.y) / 2};
  r.sizeDelta = size;
  r.anchoredPosition = pos;
  return r;
}

GameObject& child(GameObject& parent, const char* name) {
  GameObject& go = parent.world().createObject(name);
  go.transform().setParent(&parent.transform(), false);
  return go;
}

engine::Text& label(GameObject& go, const std::string& text, int size) {
  auto& t = go.addComponent<engine::Text>();
  t.text = text;
  t.fontSize = size;
  t.bold = true;
  // The text lets presses through, so one on the X reaches the button under it.
  t.raycastTarget = false;
  return t;
}

GameObject& canvasRoot(engine::World& world, const std::string& name, int order) {
  GameObject& root = world.createObject(name);
  root.addComponent<engine::Canvas>().sortingOrder = order;
  rect(root, {0, 0}, {1, 1}, {0, 0});
  world.dontDestroyOnLoad(root);
  return root;
}

Vector2 anchorFor(AdPosition p) {
  switch (p) {
    case AdPosition::Top: return {0.5f, 1};
    case AdPosition::Bottom: return {0.5f, 0};
    case AdPosition::TopLeft: return {0, 1};
    case AdPosition::TopRight: return {1, 1};
    case AdPosition::BottomLeft: return {0, 0};
    case AdPosition::BottomRight: return {1, 0};
    case AdPosition::Center: break;
  }
  // Center ends up here, and so would a value outside the enum.
  return {0.5f, 0.5f};
}

}  // namespace

Ref<GameObject> AdOverlay::openFullScreen(const std::string& title, std::function<void()> onClose) {
  engine::World* world = engine::World::current();
  if (!world) return {};
  GameObject& root = canvasRoot(*world, "Ad: " + title, kFullScreenOrder);
  GameObject& panel = child(root, "Panel");
  rect(panel, {0, 0}, {1, 1}, {0, 0});
  panel.addComponent<engine::Image>().color = {0.05f, 0.05f, 0.08f, 0.96f};
  GameObject& name = child(root, "Title");
  rect(name, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 200});
  label(name, title, 72);
  // pressClose finds the button by this name, so the two must change together.
  GameObject& close = child(root, "Close");
  rect(close, {1, 1}, {1, 1}, {140, 140}, {-40, -40});
  close.addComponent<engine::Image>().color = {0.9f, 0.9f, 0.9f, 1};
  close.addComponent<engine::Button>().onClick.addListener(std::move(onClose));
  GameObject& cross = child(close, "Text");
  rect(cross, {0, 0}, {1, 1}, {0, 0});
  label(cross, "X", 64).color = engine::Color::black();
  return root.ref();
}

Ref<GameObject> AdOverlay::openBanner(const std::string& title, AdPosition position, AdSize size) {
  engine::World* world = engine::World::current();
  if (!world) return {};
  GameObject& root = canvasRoot(*world, "Ad: " + title, kOverlayOrder);
  GameObject& strip = child(root, "Banner");
  // Both anchors take this point, so the strip hugs its edge or corner. A 320 by 50 banner comes
  // out 960 by 150 units.
  Vector2 a = anchorFor(position);
  // Banner sizes are density-independent pixels; the reference canvas is about three per dp.
  rect(strip, a, a, {size.width * 3.0f, size.height * 3.0f});
  strip.addComponent<engine::Image>().color = {0.95f, 0.85f, 0.2f, 1};
  GameObject& name = child(strip, "Title");
  rect(name, {0, 0}, {1, 1}, {0, 0});
  label(name, title, 40).color = engine::Color::black();
  return root.ref();
}

void AdOverlay::close(Ref<GameObject>& overlay) {
  if (GameObject* go = overlay.get()) go->world().destroy(*go);
  // The caller's reference is emptied too, so closing twice is harmless.
  overlay.reset();
}

bool AdOverlay::pressClose(const Ref<GameObject>& overlay) {
  GameObject* go = overlay.get();
  // A banner has no such child, so for it, as for an empty reference, the result is false.
  engine::Transform* close = go ? go->transform().find("Close") : nullptr;
  auto* button = close ? close->gameObject().getComponent<engine::Button>() : nullptr;
  if (!button) return false;
  // The callback may close the overlay, so nothing of it is used after this.
  button->click();
  return true;
}

}  // namespace sdk
