/*
 * Puts a consent question on screen from engine UI objects and reports which button was pressed. A
 * full-screen root canvas carries a card with two texts and two buttons, and the caller gets a Ref
 * to that root. Both buttons share one heap-held callback, so a press on either also disarms the
 * other. With no current world nothing is built, the Ref is empty and the callback never runs.
 */
#include "sdk/consent/ConsentFormPanel.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/platform/AppConfig.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace sdk {

using engine::GameObject;
using engine::Vector2;

namespace {

// Above the game's canvases and below the ad overlays, which never show during the splash.
constexpr int kFormOrder = 29000;

// Both anchors are the same point, so size is the rect's full extent, not a margin added to a
// stretched parent, and position is an offset from that point.
void place(GameObject& go, Vector2 anchor, Vector2 size, Vector2 position = {}) {
  auto& r = go.addComponent<engine::RectTransform>();
  r.anchorMin = r.anchorMax = anchor;
  r.sizeDelta = size;
  r.anchoredPosition = position;
}

GameObject& child(GameObject& parent, const char* name) {
  GameObject& go = parent.world().createObject(name);
  go.transform().setParent(&parent.transform(), false);
  return go;
}

void label(GameObject& go, const std::string& text, int size, engine::Color color) {
  auto& t = go.addComponent<engine::Text>();
  t.text = text;
  t.fontSize = size;
  t.color = color;
  // Keeps captions out of pointer hit tests, so a press on a button's text is left to the image
  // behind it.
  t.raycastTarget = false;
}

// The name doubles as the caption, so renaming the object changes what the user reads. The 740x140
// text sits in a 760x150 face, leaving 10 units at each side and 5 above and below.
engine::Button& button(GameObject& parent, const char* name, Vector2 position, engine::Color color) {
  GameObject& go = child(parent, name);
  place(go, {0.5f, 0.5f}, {760, 150}, position);
  go.addComponent<engine::Image>().color = color;
  GameObject& text = child(go, "Text");
  place(text, {0.5f, 0.5f}, {740, 140});
  label(text, name, 52, engine::Color::white());
  return go.addComponent<engine::Button>();
}

}  // namespace

engine::Ref<GameObject> ConsentFormPanel::open(std::function<void(bool consented)> onChoice) {
  engine::World* world = engine::World::current();
  if (!world) return {};
  GameObject& root = world->createObject("Consent Form");
  root.addComponent<engine::Canvas>().sortingOrder = kFormOrder;
  auto& full = root.addComponent<engine::RectTransform>();
  full.anchorMin = {0, 0};
  full.anchorMax = {1, 1};
  full.sizeDelta = {0, 0};
  world->dontDestroyOnLoad(root);

  GameObject& card = child(root, "Card");
  place(card, {0.5f, 0.5f}, {960, 1100});
  card.addComponent<engine::Image>().color = {0.12f, 0.13f, 0.18f, 0.97f};
  GameObject& title = child(card, "Title");
  place(title, {0.5f, 0.5f}, {900, 300}, {0, 330});
  label(title, engine::appConfig().productName + " asks for your consent", 56, engine::Color::white());
  GameObject& body = child(card, "Body");
  place(body, {0.5f, 0.5f}, {880, 300}, {0, 80});
  label(body, "We and our partners use data to show ads that suit you. You can also say no.", 40,
        {0.85f, 0.85f, 0.9f, 1});

  // One answer only: the first press takes the panel down and reports.
  auto answer = std::make_shared<std::function<void(bool)>>(std::move(onChoice));
  engine::Ref<GameObject> self = root.ref();
  auto choose = [answer, self](bool consented) {
    if (!*answer) return;
    // The slot is emptied explicitly after the move because a moved-from std::function need not be
    // empty, and the test above relies on it.
    auto report = std::move(*answer);
    *answer = nullptr;
    // The root may already be gone by other means; the answer is reported all the same.
    if (GameObject* go = self.get()) go->world().destroy(*go);
    report(consented);
  };
  button(card, "Consent", {0, -200}, {0.16f, 0.55f, 0.32f, 1}).onClick.addListener([choose] { choose(true); });
  button(card, "Do Not Consent", {0, -380}, {0.35f, 0.36f, 0.42f, 1}).onClick.addListener([choose] { choose(false); });
  return self;
}

}  // namespace sdk
