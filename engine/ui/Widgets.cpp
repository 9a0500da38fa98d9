/*
 * Works out where interface elements sit on screen and keeps the state of sliders and buttons.
 * RectTransform climbs its parents to build a pixel rectangle from anchors, offsets and the
 * canvas's scale, which comes from the stored screen size; nothing is cached, so a new size shows
 * at the next query. Buttons carry a pressed flag that pairs each down event with one up event.
 * The registrations at the end tie field names to members.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {
// The launch's screen: a phone held upright until the window says otherwise.
struct ScreenSize {
  int width = 1080;
  int height = 1920;
};
ScreenSize& screen() { return Runtime::current().service<ScreenSize>(); }
}  // namespace

int Screen::width() { return screen().width; }
int Screen::height() { return screen().height; }
void Screen::setSize(int width, int height) {
  // At least one pixel each way, so the ratios in Canvas::scaleFactor stay above zero, where their
  // logarithms exist.
  screen().width = std::max(1, width);
  screen().height = std::max(1, height);
}

float Canvas::scaleFactor() const {
  // Logarithmic blend of the width and height ratios, so portrait and landscape both fit.
  float w = static_cast<float>(Screen::width()) / std::max(1.0f, referenceResolution.x);
  float h = static_cast<float>(Screen::height()) / std::max(1.0f, referenceResolution.y);
  // The smaller ratio keeps the whole reference area on screen, with room to spare along the other
  // side.
  if (expand) return std::min(w, h);
  float t = mathf::clamp01(matchWidthOrHeight);
  // Ratios 2 and 0.5 at t = 0.5 have logarithms 1 and -1, which cancel to a scale of 1; a plain
  // average would give 1.25.
  return std::pow(2.0f, std::log2(w) * (1 - t) + std::log2(h) * t);
}

void Canvas::OnEnable() { gameObject().world().service<CanvasRegistry>().add(*this); }

void Canvas::OnDisable() {
  // Only looks the registry up: if the world has none, there is nothing to leave.
  if (auto* registry = gameObject().world().findService<CanvasRegistry>()) registry->remove(*this);
}

Rect Canvas::screenRect() const {
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float RectTransform::scaleFactor() const {
  auto* canvas = gameObject().getComponentInParent<Canvas>();
  return canvas ? canvas->scaleFactor() : 1.0f;
}

Rect RectTransform::screenRect() const {
  Transform* parentT = transform().parent();
  Rect parent{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  RectTransform* parentRect = parentT ? parentT->gameObject().getComponent<RectTransform>() : nullptr;
  // The climb ends at a canvas, which fills the screen even when nested, or at a parent without a
  // RectTransform, which counts as the whole screen.
  if (parentRect && !gameObject().getComponent<Canvas>()) parent = parentRect->screenRect();
  if (gameObject().getComponent<Canvas>()) return parent;
  float s = scaleFactor();
  // Screen y grows downwards; anchors and offsets are given with y up, as layouts are written.
  float left = parent.x + anchorMin.x * parent.width;
  float right = parent.x + anchorMax.x * parent.width;
  float bottom = parent.y + (1 - anchorMin.y) * parent.height;
  float top = parent.y + (1 - anchorMax.y) * parent.height;
  // sizeDelta is added to the span between the anchors. Anchors at one point have no span, so it
  // is the size itself; anchors at 0 and 1 span the parent, and -20 then leaves the element 20
  // units narrower.
  float width = (right - left) + sizeDelta.x * s;
  float height = (bottom - top) + sizeDelta.y * s;
  float anchorX = left + (right - left) * pivot.x;
  float anchorY = bottom - (bottom - top) * pivot.y;
  float pivotX = anchorX + anchoredPosition.x * s;
  float pivotY = anchorY - anchoredPosition.y * s;
  // In a 1000 by 1000 parent at 0, 0 and scale 1, anchors and pivot (0.5, 0), position (0, 50) and
  // size (200, 100) put the pivot at 500, 950 and the rectangle at 400, 850.
  return {pivotX - width * pivot.x, pivotY - height * (1 - pivot.y), width, height};
}

// Passing through setValue brings the starting value into range, and raises the event if it
// differs from value_.
void Slider::Awake() { setValue(initialValue); }

void Slider::setValue(float v) {
  // The ends may be given in either order, but std::clamp needs the lower one first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  // Compared after clamping and rounding, so a request that lands on the present value raises no
  // event, and a listener that sets the same value again does not loop.
  if (v == value_) return;
  value_ = v;
  if (auto* f = fill.get()) f->setFillAmount(normalizedValue());
  onValueChanged.invoke();
}

float Slider::normalizedValue() const {
  float range = maxValue - minValue;
  // Reversed ends work too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25. Ends that meet
  // give 0 instead of a division by zero.
  return std::fabs(range) < 1e-9f ? 0.0f : mathf::clamp01((value_ - minValue) / range);
}

bool Button::canPress() const { return interactable && isActiveAndEnabled(); }

void Button::pointerDown() {
  if (!canPress() || pressed_) return;
  pressed_ = true;
  onPointerDown.invoke();
}

void Button::pointerUp(bool overButton) {
  if (!pressed_) return;
  // Cleared before the event, so a handler that disables the button cannot make OnDisable send a
  // second up.
  pressed_ = false;
  onPointerUp.invoke();
  // Asked again here, since the onPointerUp handler may have switched the button off.
  if (overButton && canPress()) onClick.invoke();
}

void Button::click() {
  if (!canPress()) return;
  pointerDown();
  pointerUp(true);
}

void Button::OnDisable() {
  // A button hidden while held lets go, so a held punch never sticks.
  if (pressed_) {
    pressed_ = false;
    onPointerUp.invoke();
  }
}

}  // namespace engine

using namespace engine;

SC_COMPONENT(RectTransform) {
  t.field("anchorMin", &RectTransform::anchorMin);
  t.field("anchorMax", &RectTransform::anchorMax);
  t.field("pivot", &RectTransform::pivot);
  t.field("anchoredPosition", &RectTransform::anchoredPosition);
  t.field("sizeDelta", &RectTransform::sizeDelta);
}

SC_COMPONENT(Canvas) {
  t.field("sortingOrder", &Canvas::sortingOrder);
  t.field("referenceResolution", &Canvas::referenceResolution);
  t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.field("expand", &Canvas::expand);
}

SC_COMPONENT(Graphic) {
  t.field("color", &Graphic::color);
  t.field("raycastTarget", &Graphic::raycastTarget);
}

SC_COMPONENT_BASED(Text, Graphic) {
  t.field("text", &Text::text);
  t.field("fontSize", &Text::fontSize);
  t.field("alignment", &Text::alignment);
  t.field("bold", &Text::bold);
}

SC_COMPONENT_BASED(Image, Graphic) {
  t.field("sprite", &Image::sprite);
  t.field("type", &Image::type);
  t.field("fillMethod", &Image::fillMethod);
  t.field("fillAmount", &Image::fillAmount);
  t.field("preserveAspect", &Image::preserveAspect);
}

SC_COMPONENT_BASED(RawImage, Graphic) { t.field("texture", &RawImage::texture); }

SC_COMPONENT(Slider) {
  t.field("minValue", &Slider::minValue);
  t.field("maxValue", &Slider::maxValue);
  t.field("wholeNumbers", &Slider::wholeNumbers);
  t.field("interactable", &Slider::interactable);
  t.field("fill", &Slider::fill);
  // The field called "value" fills initialValue; it reaches value_ when Awake runs.
  t.field("value", &Slider::initialValue);
  t.field("onValueChanged", &Slider::onValueChanged);
}

SC_COMPONENT(Button) {
  t.field("interactable", &Button::interactable);
  t.field("onClick", &Button::onClick);
  t.field("onPointerDown", &Button::onPointerDown);
  t.field("onPointerUp", &Button::onPointerUp);
}
