/*
 * Checks that drawn components can be found in the registry by name and that their fields can be
 * set from JSON. The reading tests add components to a World and pass them to readField, which
 * looks up the type and field and runs the field's reader. Bad values show up in the errors of the
 * FieldContext, which build up over a test's calls, so a test checks that list is empty before
 * feeding a bad value.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

// Just enough of a scene reader to feed fields and collect errors.
class FieldContext : public SerializationContext {
 public:
  GameObject* resolveObject(const nlohmann::json&) override { return nullptr; }
  nlohmann::json idOf(const GameObject*) override { return nullptr; }
  void checkPrefab(const std::string&) override {}
  void error(const std::string& message) override { errors.push_back(path + ": " + message); }
  std::vector<std::string> errors;
};

// A failed ASSERT leaves only this helper, not the calling test, and needs it to return void.
void readField(Component& c, const char* field, const nlohmann::json& value, FieldContext& ctx) {
  const TypeInfo* type = Registry::instance().find(c.typeName());
  ASSERT_NE(type, nullptr);
  const FieldInfo* f = type->findField(field);
  ASSERT_NE(f, nullptr) << field;
  // Must live until the read returns, since error() puts the current path before its message.
  PathScope scope(ctx, field);
  f->read(c, value, ctx);
}

TEST(SceneFields, EveryDrawnComponentIsRegistered) {
  for (const char* name : {"Camera", "MeshRenderer", "LineRenderer", "ParticleSystem", "StickmanRenderer", "Light"})
    EXPECT_NE(Registry::instance().find(name), nullptr) << name;
}

TEST(SceneFields, CameraViewportIsReadAsFourNumbers) {
  World world;
  auto& cam = world.createObject("minimap").addComponent<Camera>();
  FieldContext ctx;
  readField(cam, "rect", nlohmann::json::array({0.7, 0, 0.3, 0.2}), ctx);
  readField(cam, "orthographic", true, ctx);
  EXPECT_TRUE(ctx.errors.empty());
  EXPECT_EQ(cam.rect, (Rect{0.7f, 0, 0.3f, 0.2f}));
  EXPECT_TRUE(cam.orthographic);
  // Two numbers instead of four: one error is recorded and the earlier rectangle stays.
  readField(cam, "rect", nlohmann::json::array({1, 2}), ctx);
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_EQ(ctx.errors[0], "/rect: expected [x, y, width, height], found [1,2]");
  EXPECT_EQ(cam.rect, (Rect{0.7f, 0, 0.3f, 0.2f})) << "a bad value leaves the field as it was";
}

TEST(SceneFields, MeshKindsAndLinePointsRead) {
  World world;
  auto& go = world.createObject("building");
  auto& mesh = go.addComponent<MeshRenderer>();
  auto& line = go.addComponent<LineRenderer>();
  FieldContext ctx;
  // Enum fields are fed as their integer values.
  readField(mesh, "mesh", static_cast<int>(PrimitiveMesh::Cylinder), ctx);
  readField(mesh, "texture", static_cast<int>(SurfaceTexture::Windows), ctx);
  readField(mesh, "color", "#336699", ctx);
  readField(line, "positions", nlohmann::json::parse("[[0,0,0],[1,2,3]]"), ctx);
  EXPECT_TRUE(ctx.errors.empty());
  EXPECT_EQ(mesh.mesh(), PrimitiveMesh::Cylinder);
  EXPECT_EQ(mesh.texture(), SurfaceTexture::Windows);
  // Hex 99 is 153, and 153 / 255 = 0.6.
  EXPECT_NEAR(mesh.color().b, 0.6f, 1e-6f);
  EXPECT_EQ(line.getPosition(1), (Vector3{1, 2, 3}));
}

}  // namespace
