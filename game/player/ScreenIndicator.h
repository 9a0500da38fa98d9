#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Gui.h"

namespace engine {
class Camera;
}

/// Shows `Arrow` while its object is on screen and, while it is not, an icon on an ellipse near
/// the screen edge, on the side where the object is, pointing at it.
///
/// Screen convention: GUI pixels, origin top left, y down. The object's direction is taken in
/// the main camera's own frame (right, up), so the side is right for any camera heading, and
/// flattened onto the screen plane: d = (right, up) / |(right, up)|. The icon's centre is
///   sx = indRange.x * d.x + W div 2,   sy = H div 2 - d.y * indRange.y,
/// so "up" in the camera is towards the top of the screen. The icon is drawn upright pointing up
/// and turned clockwise by atan2(d.x, d.y) degrees about its centre: 0 points up, 90 right,
/// -90 left, 180 down.
///
/// An object dead ahead or dead behind the camera has no sideways part, so the flattened
/// direction is undefined there. Such an object is nearly always behind (one dead ahead is on
/// screen, and the icon is not drawn), and the hero's follow camera looks down on the street,
/// so behind the camera is below the bottom of the view: the icon goes to the bottom of the
/// ellipse pointing down, d = (0, -1), where the player turns round to find it.
///
/// With a `safeFrame` (a rectangle of the HUD kept clear of the controls and the HUD's own
/// read-outs), the ellipse is the one inscribed in that rectangle, less the turned icon's reach, instead
/// of the whole screen's: on a phone the screen's edges are where the thumbs' buttons are.
///
/// While the main camera is switched off (driving, riding) or another camera draws over its
/// view (the hero's flight camera), no icon is drawn: placed by a view the player does not see,
/// it would point the wrong way from the middle of the screen.
class ScreenIndicator : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> Arrow;
  /// The edge icon's texture name.
  std::string icon;
  float iconSize = 50;
  /// The GUI style the box is drawn in.
  std::string gooey;
  /// The rectangle the icon stays inside; the whole screen when empty or switched off.
  engine::Ref<engine::GameObject> safeFrame;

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
  /// Whether the edge icon is drawn this frame: off screen, and the main camera's view is the
  /// one on the screen.
  bool drawsEdgeIcon() const;
  /// The normal text colour of `gooey` (the box shows only its icon).
  engine::Color styleTextColor() const { return style.textColor; }

 private:
  engine::Vector2 indRange;
  float scaleRes = 0;
  engine::Ref<engine::Camera> cam;
  bool visible = true;
  engine::GuiStyle style;
};
