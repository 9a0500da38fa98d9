/*
 * Turns points between world, viewport and screen, and builds the matrices and the CameraView used
 * to decide what is visible. The conversions rest on the transform and on pixelRect, and each
 * direction undoes the other. Viewport coordinates run from 0 to 1 with y pointing down, and z
 * carries the distance in front of the camera. While enabled, a camera is registered with its
 * world's RenderScene. The end of the file tells the serializer how to read and write its fields.
 */
#include "engine/render/Camera.h"

#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Searches on every call and returns the first active, enabled camera on an object tagged
// MainCamera; nullptr without a world or such a camera.
Camera* Camera::main() {
  World* world = World::current();
  if (!world) return nullptr;
  for (GameObject* go : world->findGameObjectsWithTag("MainCamera"))
    for (Camera* c : go->getComponents<Camera>())
      if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

Rect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // A camera drawing to a texture measures in the texture's pixels, whatever the window's size.
  if (drawsToTexture()) w = targetSize.x, h = targetSize.y;
  float x0 = mathf::clamp01(rect.x), y0 = mathf::clamp01(rect.y);
  // Clamps the far edges rather than the width, so a part hanging outside is cut off: x = -0.5
  // with width 1 on 800 pixels gives edges 0 and 0.5, a 400 pixel wide area.
  float x1 = mathf::clamp01(rect.x + rect.width), y1 = mathf::clamp01(rect.y + rect.height);
  return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

float Camera::aspect() const {
  Rect r = pixelRect();
  // An area without height gives 1 instead of a division by zero.
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4 Camera::worldToCameraMatrix() const {
  // Our world looks down +z; OpenGL's eye space looks down -z, hence the mirrored z.
  Matrix4 camera = Matrix4::trs(transform().position(), transform().rotation(), {1, 1, -1});
  // A point 5 units straight ahead of the camera comes out at z = -5.
  return camera.inverse();
}

Matrix4 Camera::projectionMatrix() const {
  float a = aspect();
  if (orthographic) {
    // orthographicSize is half the height: 5 at aspect 2 shows 20 by 10 units.
    float h = orthographicSize, w = h * a;
    return Matrix4::orthographic(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Matrix4::perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Vector3 Camera::worldToViewportPoint(Vector3 world) const {
  // Moves the point into the camera's own axes, so local.z is its depth along the view direction.
  Vector3 local = transform().rotation().inverse() * (world - transform().position());
  float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * kDeg2Rad * 0.5f) * local.z;
  float halfW = halfH * aspect();
  // Behind a perspective camera the projection flips, as it does on any engine's screen.
  float nx = std::fabs(halfW) > 1e-12f ? local.x / halfW : 0.0f;
  // With a 90 degree view, a point 5 up at depth 10 has halfH = 10 and ny = 0.5, giving viewport y
  // = 0.25. At depth 0 halfH vanishes, and the guard puts the point in the middle instead of
  // dividing by zero.
  float ny = std::fabs(halfH) > 1e-12f ? local.y / halfH : 0.0f;
  return {(nx + 1) * 0.5f, (1 - ny) * 0.5f, local.z};
}

// Undoes worldToViewportPoint, so viewport.z must hold the wanted depth. In perspective a z of 0
// gives the camera's position for any x and y.
Vector3 Camera::viewportToWorldPoint(Vector3 viewport) const {
  float nx = viewport.x * 2 - 1, ny = 1 - viewport.y * 2;
  float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * kDeg2Rad * 0.5f) * viewport.z;
  Vector3 local{nx * halfH * aspect(), ny * halfH, viewport.z};
  return transform().position() + transform().rotation() * local;
}

Vector3 Camera::screenToViewportPoint(Vector3 screen) const {
  Rect r = pixelRect();
  // The area's corner is subtracted first, so pixels count from the whole screen or texture, not
  // from this camera's part. An empty area gives 0.
  return {r.width > 0 ? (screen.x - r.x) / r.width : 0, r.height > 0 ? (screen.y - r.y) / r.height : 0, screen.z};
}

Vector3 Camera::viewportToScreenPoint(Vector3 viewport) const {
  Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }

Vector3 Camera::screenToWorldPoint(Vector3 screen) const { return viewportToWorldPoint(screenToViewportPoint(screen)); }

void Camera::screenPointToRay(Vector2 screen, Vector3& origin, Vector3& direction) const {
  // The ray starts on the near plane, not at the camera. Going through a second point at the far
  // plane serves both projections: perspective rays spread out, orthographic ones run parallel.
  origin = screenToWorldPoint({screen.x, screen.y, nearClipPlane});
  Vector3 far = screenToWorldPoint({screen.x, screen.y, farClipPlane});
  direction = (far - origin).normalized();
}

CameraView Camera::view() const {
  // Asked every frame by the visibility pass; a camera standing still with the same settings
  // gives the same view, so the trigonometry is done again only after a change.
  const ViewInputs in{transform().version(), aspect(),      orthographic, fieldOfView,
                      orthographicSize,      nearClipPlane, farClipPlane, cullingMask};
  // The transform's version stands for position and rotation. Whatever makeView reads must also be
  // part of ViewInputs, or a change to it would keep returning the old view.
  if (viewKnown_ && in == viewInputs_) return view_;
  viewInputs_ = in;
  viewKnown_ = true;
  view_ = makeView(in.aspect);
  return view_;
}

CameraView Camera::makeView(float a) const {
  CameraView v;
  // The inverse rotation as a matrix: a third of the work of a quaternion per point.
  Quaternion toLocal = transform().rotation().inverse();
  Vector3 cx = toLocal * Vector3{1, 0, 0}, cy = toLocal * Vector3{0, 1, 0}, cz = toLocal * Vector3{0, 0, 1};
  // cx, cy and cz are the columns of the inverse rotation; these are its rows, so the dot product
  // of toLocalX with (point - eye) is the point's local x.
  v.toLocalX = {cx.x, cy.x, cz.x};
  v.toLocalY = {cx.y, cy.y, cz.y};
  v.toLocalZ = {cx.z, cy.z, cz.z};
  v.eye = transform().position();
  v.nearClip = nearClipPlane;
  v.farClip = farClipPlane;
  v.orthographic = orthographic;
  v.cullingMask = cullingMask;
  // The orthographic half sizes and the perspective tangents are both filled in; v.orthographic
  // tells which pair applies.
  v.halfHeight = orthographicSize;
  v.halfWidth = orthographicSize * a;
  v.tanY = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  v.tanX = v.tanY * a;
  // Length of the side plane's normal (1, 0, -tanX). Dividing x - tanX * z by it gives a true
  // distance; at tanX = 1 it is about 1.414.
  v.lenX = std::sqrt(1 + v.tanX * v.tanX);
  v.lenY = std::sqrt(1 + v.tanY * v.tanY);
  return v;
}

// Tests the box against one side of the view at a time. False is certain; true may also come back
// for a box just outside an edge, whose corners are not all beyond one same side.
bool Camera::seesBox(Vector3 lo, Vector3 hi) const {
  Quaternion toLocal = transform().rotation().inverse();
  Vector3 eye = transform().position();
  std::array<Vector3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    // Each bit of i picks low or high on one axis: i = 5 (binary 101) gives hi.x, lo.y, hi.z.
    Vector3 p{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
    corners[static_cast<size_t>(i)] = toLocal * (p - eye);
  }
  float a = aspect(), ty = std::tan(fieldOfView * kDeg2Rad * 0.5f), tx = ty * a;
  float h = orthographicSize, w = h * a;
  // Each side as "how far outside" a local point is; the box is out when every corner is.
  auto allOutside = [&](auto&& beyond) {
    // One corner inside or exactly on the side is enough to keep the box.
    for (const Vector3& c : corners)
      if (beyond(c) <= 0) return false;
    return true;
  };
  if (allOutside([&](Vector3 c) { return nearClipPlane - c.z; })) return false;
  if (allOutside([&](Vector3 c) { return c.z - farClipPlane; })) return false;
  // The sign mirrors each test, so one formula covers right and left, top and bottom.
  for (float sign : {1.0f, -1.0f}) {
    if (orthographic) {
      if (allOutside([&](Vector3 c) { return sign * c.x - w; })) return false;
      if (allOutside([&](Vector3 c) { return sign * c.y - h; })) return false;
    } else {
      // With tx = 1, a corner at x = 12 and depth 10 is 2 outside. Comparing with tx * z instead
      // of dividing by z keeps the test valid for corners at or behind the camera.
      if (allOutside([&](Vector3 c) { return sign * c.x - tx * c.z; })) return false;
      if (allOutside([&](Vector3 c) { return sign * c.y - ty * c.z; })) return false;
    }
  }
  return true;
}

void Camera::OnEnable() { gameObject().world().service<RenderScene>().addCamera(*this); }

void Camera::OnDisable() {
  // The world may have no RenderScene at this point; then there is nothing to leave.
  if (auto* scene = gameObject().world().findService<RenderScene>()) scene->removeCamera(*this);
}

// A viewport rectangle is written [x, y, width, height]. It lives here because cameras are the
// only component with a rectangle field.
template <>
struct FieldCodec<Rect> {
  static constexpr FieldKind kind = FieldKind::List;
  static constexpr FieldKind elementKind = FieldKind::Float;
  static void read(Rect& v, const nlohmann::json& j, SerializationContext& ctx) {
    float f[4];
    // v is assigned only when the four numbers were read; otherwise it keeps its value.
    if (codec_detail::readFloats(j, f, 4, 4, ctx, "[x, y, width, height]")) v = {f[0], f[1], f[2], f[3]};
  }
  static nlohmann::json write(const Rect& v, SerializationContext&) { return {v.x, v.y, v.width, v.height}; }
};

}  // namespace engine

using namespace engine;

// Must stay below the Rect codec: a specialization has to be declared before the rect field first
// uses it. The cached view is left out because it is rebuilt from these fields and the transform.
SC_COMPONENT(Camera) {
  t.field("orthographic", &Camera::orthographic);
  t.field("fieldOfView", &Camera::fieldOfView);
  t.field("orthographicSize", &Camera::orthographicSize);
  t.field("nearClipPlane", &Camera::nearClipPlane);
  t.field("farClipPlane", &Camera::farClipPlane);
  t.field("depth", &Camera::depth);
  t.field("rect", &Camera::rect);
  t.field("clearFlags", &Camera::clearFlags);
  t.field("backgroundColor", &Camera::backgroundColor);
  t.field("cullingMask", &Camera::cullingMask);
  t.field("targetTexture", &Camera::targetTexture);
  t.field("targetSize", &Camera::targetSize);
  t.field("targetInterval", &Camera::targetInterval);
}
