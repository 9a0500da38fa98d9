#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

/// Shows `Arrow` while its object is on screen and, while it is not, an icon on an ellipse near
/// the screen edge, on the side where the object is, pointing at it.
///
/// Screen convention: GUI pixels, origin top left, y down. The object's direction is taken in
/// the main camera's own frame (right, up), so the side is right for any camera heading, and
/// flattened onto the screen plane: d = (right, up) / |(right, up)|; an object dead ahead or
/// dead behind (no sideways part) counts as below. The icon's centre is
///   sx = indRange.x * d.x + W div 2,   sy = H div 2 - d.y * indRange.y,
/// so "up" in the camera is towards the top of the screen. The icon is drawn upright pointing up
/// and turned clockwise by atan2(d.x, d.y) degrees about its centre: 0 points up, 90 right,
/// -90 left, 180 down.
class ScreenIndicator : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Arrow;
  /// The edge icon's texture name.
  std::string icon;
  float iconSize = 50;
  /// The GUI style the box is drawn in.
  std::string gooey;

  void Awake() override;
  void Start() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  void OnGUI() override;

  /// Where the icon goes for a world position and the angle it is turned by; false without a camera.
  bool edgePoint(engine::Vector3 world, engine::Vector2& centre, float& angleDegrees) const;

  float iconScale() const { return scaleRes; }
  engine::Vector2 range() const { return indRange; }
  bool onScreen() const { return visible; }
  /// The normal text colour of `gooey` (the box shows only its icon).
  engine::Color styleTextColor() const { return gooeyTextColor; }

 private:
  engine::Vector2 indRange;
  float scaleRes = 0;
  engine::Ref<engine::Camera> cam;
  bool visible = true;
  engine::Color gooeyTextColor = engine::Color::black();
};
