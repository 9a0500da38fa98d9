#include "game/player/ScreenIndicator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {
constexpr float kDegrees = 57.29578f;
// Below this sideways share of the direction the object is taken as dead ahead or behind.
constexpr float kNoSideways = 1e-4f;

void setShown(const Ref<GameObject>& object, bool shown) {
  if (auto* go = object.get()) go->setActive(shown);
}
}  // namespace

void ScreenIndicator::Awake() {
  // Both operands are whole numbers, so the scale moves in whole steps: a width of 1080 gives 2,
  // and an icon size of 50 is drawn 100 pixels wide.
  scaleRes = static_cast<float>(Screen::width() / 500);
  visible = true;
}

void ScreenIndicator::Start() {
  Debug::Log("workings");
  auto* sprite = getComponent<Renderer>();
  visible = sprite ? sprite->isVisible() : true;
  cam = Camera::main();
  const int w = Screen::width(), h = Screen::height();
  indRange = {static_cast<float>(w - w / 6) * 0.5f, static_cast<float>(h - h / 7) * 0.5f};
  style = {gooey, {0, 0, 0, 0}};
}

void ScreenIndicator::OnBecameVisible() {
  visible = true;
  setShown(Arrow, true);
}

void ScreenIndicator::OnBecameInvisible() {
  visible = false;
  setShown(Arrow, false);
}

bool ScreenIndicator::edgePoint(Vector3 world, Vector2& centre, float& angleDegrees) const {
  auto* camera = cam.get();
  if (!camera) return false;
  const Transform& view = camera->transform();
  const Vector3 to = (world - view.position()).normalized();
  Vector2 d{Vector3::dot(to, view.right()), Vector3::dot(to, view.up())};
  const float side = d.magnitude();
  d = side < kNoSideways ? Vector2{0, -1} : d * (1 / side);
  angleDegrees = std::atan2(d.x, d.y) * kDegrees;
  if (const auto* frame = safeFrame.get(); frame && frame->activeInHierarchy()) {
    if (const auto* rt = frame->getComponent<RectTransform>()) {
      const Rect r = rt->screenRect();
      // Turned about its centre, the icon's corners reach out to half its diagonal.
      const float half = scaleRes * iconSize * 0.7072f;
      const Vector2 range{std::max(0.0f, r.width / 2 - half), std::max(0.0f, r.height / 2 - half)};
      centre = {r.x + r.width / 2 + range.x * d.x, r.y + r.height / 2 - range.y * d.y};
      return true;
    }
  }
  const int w = Screen::width(), h = Screen::height();
  centre = {indRange.x * d.x + static_cast<float>(w / 2), static_cast<float>(h / 2) - d.y * indRange.y};
  return true;
}

bool ScreenIndicator::drawsEdgeIcon() const {
  if (visible) return false;
  const Camera* camera = cam.get();
  // Switched off (the hero in a car or on the bike) its view is stale: no icon rather than one
  // pointing where the hero no longer looks.
  if (!camera || !camera->isActiveAndEnabled()) return false;
  for (const Camera* other : gameObject().world().service<RenderScene>().cameras())
    if (other != camera && !other->drawsToTexture() && other->depth > camera->depth && other->isActiveAndEnabled() &&
        other->rect.width >= 1 && other->rect.height >= 1)
      return false;
  return true;
}

void ScreenIndicator::OnGUI() {
  if (!drawsEdgeIcon()) return;
  Vector2 at;
  float angle = 0;
  if (!edgePoint(transform().position(), at, angle)) return;
  const float side = scaleRes * iconSize;
  Gui::rotateAroundPivot(angle, at);
  Gui::box({at.x - side / 2, at.y - side / 2, side, side}, icon, style);
  // Undo the turn so later boxes in this pass are drawn upright.
  Gui::rotateAroundPivot(-angle, at);
}

SC_COMPONENT(ScreenIndicator) {
  t.field("Arrow", &ScreenIndicator::Arrow);
  t.field("icon", &ScreenIndicator::icon);
  t.field("iconSize", &ScreenIndicator::iconSize);
  t.field("gooey", &ScreenIndicator::gooey);
  t.field("safeFrame", &ScreenIndicator::safeFrame);
}
