#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

/// What the view-volume test needs of a camera, worked out once per pass so that testing many
/// objects does not redo the rotation's inverse and the field of view's tangent for each one.
struct CameraView {
  Vector3 toLocalX, toLocalY, toLocalZ;  // rows of the inverse rotation, world to camera axes
  Vector3 eye;
  float nearClip = 0;
  float farClip = 0;
  bool orthographic = false;
  float halfWidth = 0, halfHeight = 0;  // orthographic half sizes, world units
  float tanX = 0, tanY = 0;             // perspective side slopes
  float lenX = 1, lenY = 1;             // lengths of the side planes' normals before normalising
  int cullingMask = -1;

  /// Same answer as Camera::seesSphere for the camera this was taken from. Inline: the
  /// visibility pass asks it for every shape on the edge of a view.
  bool seesSphere(Vector3 centre, float radius) const {
    Vector3 d = centre - eye;
    Vector3 local{Vector3::dot(toLocalX, d), Vector3::dot(toLocalY, d), Vector3::dot(toLocalZ, d)};
    if (local.z + radius < nearClip || local.z - radius > farClip) return false;
    if (orthographic) return std::fabs(local.x) <= halfWidth + radius && std::fabs(local.y) <= halfHeight + radius;
    // Side planes through the eye: the sphere is outside when its centre lies further than
    // its radius beyond one of them.
    auto outside = [&](float coord, float t, float len) { return (std::fabs(coord) - t * local.z) / len > radius; };
    return !outside(local.x, tanX, lenX) && !outside(local.y, tanY, lenY);
  }
  bool drawsLayer(int layer) const { return layer < 0 || layer > 31 || (cullingMask >> layer) & 1; }
  /// Field by field: the same view gives the same answer for the same sphere.
  bool operator==(const CameraView&) const = default;
};

/// A view of the world. Screen points are pixels with the origin at the top left of the
/// screen (as user-interface rectangles and touches are) and z the distance in front of the
/// camera in world units; viewport points are the same in 0..1 of the camera's rectangle.
/// The screen size is the platform's (Screen), 1080 x 1920 portrait when headless.
class Camera : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60;      // vertical, degrees
  float orthographicSize = 5;  // half the view height, world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;        // cameras draw in rising depth, so higher ones draw on top
  Rect rect{0, 0, 1, 1};  // viewport in 0..1 of the screen, origin top left
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  int cullingMask = -1;  // layers drawn, one bit per layer
  /// When named, the camera draws into the render texture of that name, targetSize pixels,
  /// instead of the screen (a RawImage shows it); its screen points are then that texture's.
  std::string targetTexture;
  Vector2 targetSize{256, 256};
  /// Frames from one drawing of the render texture to the next (1: every frame); what is
  /// shown between two drawings is the latest one.
  int targetInterval = 1;

  /// Whether this camera draws into a render texture rather than the screen.
  bool drawsToTexture() const { return !targetTexture.empty(); }

  /// The first enabled camera on an active object tagged "MainCamera", or nullptr.
  static Camera* main();

  /// The camera's rectangle in screen pixels (origin top left).
  Rect pixelRect() const;
  float aspect() const;
  /// World to the camera's eye space (OpenGL convention: looking down -z).
  Matrix4 worldToCameraMatrix() const;
  Matrix4 projectionMatrix() const;
  Matrix4 viewProjection() const { return projectionMatrix() * worldToCameraMatrix(); }

  Vector3 worldToViewportPoint(Vector3 world) const;
  Vector3 viewportToWorldPoint(Vector3 viewport) const;
  Vector3 worldToScreenPoint(Vector3 world) const;
  Vector3 screenToWorldPoint(Vector3 screen) const;
  Vector3 screenToViewportPoint(Vector3 screen) const;
  Vector3 viewportToScreenPoint(Vector3 viewport) const;
  /// The world-space ray through a screen point: origin on the near plane, unit direction.
  void screenPointToRay(Vector2 screen, Vector3& origin, Vector3& direction) const;

  /// Whether a sphere is inside the view volume (for visibility and culling).
  bool seesSphere(Vector3 centre, float radius) const { return view().seesSphere(centre, radius); }
  /// The camera as it stands now, for testing many spheres.
  CameraView view() const;
  /// Whether a world-space box (axis aligned, lo..hi) may be inside the view volume: false
  /// only when all its corners lie beyond one side of it.
  bool seesBox(Vector3 lo, Vector3 hi) const;
  bool drawsLayer(int layer) const { return layer < 0 || layer > 31 || (cullingMask >> layer) & 1; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct ViewInputs {
    uint32_t version = 0;
    float aspect = 0;
    bool orthographic = false;
    float fieldOfView = 0, orthographicSize = 0, nearClip = 0, farClip = 0;
    int cullingMask = 0;
    bool operator==(const ViewInputs&) const = default;
  };
  CameraView makeView(float aspect) const;
  mutable ViewInputs viewInputs_;
  mutable CameraView view_;
  mutable bool viewKnown_ = false;
};

}  // namespace engine
