/*
 * Builds scene objects straight into a World the caller owns and mostly hands back a reference to
 * what was made, so a test can go on adjusting it. The 3D helpers create an object, place it and
 * add its component; city lays out ground, roads and buildings through shape. The UI helpers
 * stack: canvas makes a root, uiElement hangs a rectangle under a given parent, and label, button
 * and heroCanvas build on that, so a parent must exist before its elements. Nothing is random: the
 * same arguments give the same scene.
 */
#pragma once

// Small scenes built in code for the window tests and the render benchmark: a street of
// buildings with a road, a few stickmen, a minimap camera and a hero canvas.

#include <string>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/StickmanRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchJoystick.h"

namespace cityscene {

using namespace engine;

// Returns the renderer rather than the object, which lets a caller reach on to its transform, as
// city does to turn its roads.
inline MeshRenderer& shape(World& world, const std::string& name, PrimitiveMesh mesh, Vector3 position, Vector3 scale,
                           Color color, SurfaceTexture texture = SurfaceTexture::Flat) {
  auto& go = world.createObject(name);
  go.transform().setPosition(position);
  go.transform().setLocalScale(scale);
  auto& r = go.addComponent<MeshRenderer>();
  r.setMesh(mesh);
  r.setColor(color);
  r.setTexture(texture);
  return r;
}

inline Camera& mainCamera(World& world, Vector3 position, Vector3 lookAt) {
  auto& go = world.createObject("Main Camera");
  go.setTag("MainCamera");
  go.transform().setPosition(position);
  // The position has to be set first, because the direction to the target depends on where the
  // camera stands.
  go.transform().lookAt(lookAt);
  auto& cam = go.addComponent<Camera>();
  cam.farClipPlane = 600;
  return cam;
}

inline Camera& minimapCamera(World& world, Rect viewport, Color clear) {
  auto& go = world.createObject("MiniMapCamera");
  go.transform().setPosition({0, 120, 0});
  // A quarter turn of pitch points the camera straight down from its height of 120.
  go.transform().setEulerAngles({90, 0, 0});
  auto& cam = go.addComponent<Camera>();
  cam.orthographic = true;
  cam.orthographicSize = 60;
  cam.depth = 1;
  cam.rect = viewport;
  // The solid clear is what brings backgroundColor into use for this camera's part of the screen.
  cam.clearFlags = CameraClearFlags::SolidColor;
  cam.backgroundColor = clear;
  return cam;
}

inline StickmanRenderer& stickman(World& world, Vector3 position, float yaw, Color color) {
  auto& go = world.createObject("Stickman");
  go.transform().setPosition(position);
  go.transform().setEulerAngles({0, yaw, 0});
  auto& s = go.addComponent<StickmanRenderer>();
  s.color = color;
  return s;
}

/// A grid of city blocks: rows x cols buildings either side of roads, ground, a sun.
/// Returns the number of mesh renderers made.
/// Blocks of buildings along roads, centred on origin; the first city of a world also makes
/// the sun (withSun), later ones are more of the same elsewhere.
inline int city(World& world, int rows, int cols, bool withGround = true, Vector3 origin = {}, bool withSun = true) {
  if (withSun) {
    auto& sun = world.createObject("Sun");
    sun.transform().setEulerAngles({50, -30, 0});
    sun.addComponent<Light>();
  }
  int made = 0;
  if (withGround) {
    // The ground keeps this one size whatever rows and cols are.
    shape(world, "Ground", PrimitiveMesh::Plane, origin, {60, 1, 60}, {0.33f, 0.52f, 0.3f, 1}, SurfaceTexture::Grass);
    ++made;
  }
  const float spacing = 18;
  for (int r = 0; r < rows; ++r) {
    // Dividing as floats keeps odd counts centred too. With 4 rows the buildings stand at z -36,
    // -18, 0 and 18, and the roads half a spacing further on, at -27, -9, 9 and 27.
    float z = (static_cast<float>(r) - static_cast<float>(rows) / 2) * spacing;
    // The length is laid along z and then turned onto x. Buildings 9 deep at a spacing of 18 leave
    // a gap of 9, so a road 8 wide has 0.5 to spare on each side. Raised by half its thickness,
    // its top lies 0.04 above the ground plane and does not coincide with it.
    shape(world, "Road", PrimitiveMesh::Box, origin + Vector3{0, 0.02f, z + spacing / 2},
          {8, 0.04f, static_cast<float>(cols) * spacing}, {0.22f, 0.22f, 0.24f, 1}, SurfaceTexture::Road)
        .transform()
        .setEulerAngles({0, 90, 0});
    ++made;
    for (int c = 0; c < cols; ++c) {
      float x = (static_cast<float>(c) - static_cast<float>(cols) / 2) * spacing;
      // The remainder is 0 to 8, so heights run from 8 to 40 in steps of 4, varied but repeatable.
      // Row 1, column 2 gives 33 % 9 = 6 and a height of 32; its centre is then put at 16 so that
      // the base rests on the ground.
      float h = 8 + static_cast<float>((r * 7 + c * 13) % 9) * 4;
      float tint = 0.55f + 0.08f * static_cast<float>((r + c * 3) % 5);
      shape(world, "Building", PrimitiveMesh::Box, origin + Vector3{x, h / 2, z}, {9, h, 9},
            {tint, tint * 0.95f, tint * 0.88f, 1}, SurfaceTexture::Windows);
      ++made;
    }
  }
  // A 4 by 5 city with ground gives 20 + 4 + 1 = 25. The sun is not counted, as it has no mesh
  // renderer.
  return made;
}

inline GameObject& uiElement(World& world, const std::string& name, Transform& parent, Vector2 anchor, Vector2 position,
                             Vector2 size) {
  auto& go = world.createObject(name);
  go.transform().setParent(&parent, false);
  auto& rt = go.addComponent<RectTransform>();
  // With both anchors on one point the element does not stretch with its parent, so sizeDelta is
  // its whole size.
  rt.anchorMin = rt.anchorMax = anchor;
  rt.anchoredPosition = position;
  rt.sizeDelta = size;
  return go;
}

inline Canvas& canvas(World& world, const std::string& name, int order = 0) {
  auto& go = world.createObject(name);
  go.addComponent<RectTransform>();
  auto& c = go.addComponent<Canvas>();
  c.sortingOrder = order;
  return c;
}

inline Text& label(World& world, Transform& parent, const std::string& text, Vector2 anchor, Vector2 position,
                   Vector2 size, int fontSize, Color color) {
  // Labels all share this object name, so keep the returned reference to tell them apart.
  auto& go = uiElement(world, "Label", parent, anchor, position, size);
  auto& t = go.addComponent<Text>();
  t.text = text;
  t.fontSize = fontSize;
  t.color = color;
  return t;
}

inline Button& button(World& world, Transform& parent, const std::string& name, Vector2 anchor, Vector2 position,
                      Vector2 size, Color color, const std::string& caption) {
  auto& go = uiElement(world, name, parent, anchor, position, size);
  go.addComponent<Image>().color = color;
  auto& b = go.addComponent<Button>();
  // The caption is a child object of the button's own size, centred on it, so it moves with the
  // button.
  auto& text = uiElement(world, name + " Text", go.transform(), {0.5f, 0.5f}, {0, 0}, size);
  auto& t = text.addComponent<Text>();
  t.text = caption;
  // The caption scales with the button's height and is cut to a whole number: a height of 230
  // gives 64, and 180 gives 50.
  t.fontSize = static_cast<int>(size.y * 0.28f);
  t.color = Color::white();
  t.bold = true;
  return b;
}

/// The hero's canvas: coin counter, health bar, stick and action buttons.
inline Canvas& heroCanvas(World& world) {
  Canvas& c = canvas(world, "PlayerCanvas");
  Transform& root = c.transform();
  auto& coinPanel = uiElement(world, "CoinPanel", root, {0, 1}, {230, -90}, {400, 110});
  coinPanel.addComponent<Image>().color = {0, 0, 0, 0.55f};
  label(world, coinPanel.transform(), "Coins 1250", {0.5f, 0.5f}, {0, 0}, {380, 100}, 56, {1, 0.85f, 0.1f, 1});
  auto& barBack = uiElement(world, "HealthBack", root, {1, 1}, {-250, -90}, {420, 44});
  barBack.addComponent<Image>().color = {0.15f, 0.15f, 0.15f, 0.8f};
  // Centred in the 420 by 44 backing, this leaves a border of 5 on every side.
  auto& bar = uiElement(world, "Health", barBack.transform(), {0.5f, 0.5f}, {0, 0}, {410, 34});
  auto& fill = bar.addComponent<Image>();
  fill.color = {0.85f, 0.1f, 0.1f, 1};
  fill.type = ImageType::Filled;
  fill.fillAmount = 0.7f;
  auto& stick = uiElement(world, "Joystick", root, {0, 0}, {260, 300}, {380, 380});
  stick.addComponent<TouchJoystick>();
  button(world, root, "Punch", {1, 0}, {-200, 260}, {230, 230}, {0.8f, 0.2f, 0.15f, 0.85f}, "PUNCH");
  button(world, root, "Jump", {1, 0}, {-430, 160}, {180, 180}, {0.15f, 0.45f, 0.85f, 0.85f}, "JUMP");
  return c;
}

}  // namespace cityscene
