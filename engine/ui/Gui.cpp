/*
 * Records box and label calls as a list of draw commands, each stamped with the matrix in force at
 * that moment. The list and the matrix live in one service of the current Runtime. A rotation
 * therefore affects only commands recorded after it, until the matrix is reset. A pass begins by
 * clearing both, or the last pass's commands would stay in the list.
 */
#include "engine/ui/Gui.h"

#include <cmath>
#include <cstring>

#include "engine/core/Runtime.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// The launch's pass: what was drawn so far and the matrix the next command is drawn with.
struct GuiState {
  std::vector<GuiDrawCommand> commands;
  float matrix[6] = {1, 0, 0, 1, 0, 0};
};
GuiState& state() { return Runtime::current().service<GuiState>(); }
}  // namespace

// Reads the angle from where the x axis lands, so it stays within -180 to 180: a turn of 270 comes
// back as -90.
float GuiDrawCommand::rotation() const { return std::atan2(matrix[1], matrix[0]) * kRad2Deg; }

Vector2 GuiDrawCommand::apply(Vector2 p) const {
  return {matrix[0] * p.x + matrix[2] * p.y + matrix[4], matrix[1] * p.x + matrix[3] * p.y + matrix[5]};
}

std::vector<GuiDrawCommand>& Gui::list() { return state().commands; }

void Gui::record(GuiDrawCommand command) {
  GuiState& s = state();
  std::memcpy(command.matrix, s.matrix, sizeof s.matrix);
  s.commands.push_back(std::move(command));
}

void Gui::box(Rect rect, const std::string& texture, const std::string& style) {
  GuiDrawCommand c;
  c.kind = GuiDrawCommand::Kind::Box;
  c.rect = rect;
  c.texture = texture;
  c.style = style;
  record(std::move(c));
}

void Gui::label(Rect rect, const std::string& text, const std::string& style) {
  GuiDrawCommand c;
  c.kind = GuiDrawCommand::Kind::Label;
  c.rect = rect;
  c.text = text;
  c.style = style;
  record(std::move(c));
}

void Gui::rotateAroundPivot(float angle, Vector2 pivot) {
  // New matrix = T(pivot) * R(angle) * T(-pivot) * current. Screen y points down, so a positive
  // angle turns clockwise on screen, as players see GUI rotations.
  float r = angle * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
  // The last two entries are the pivot less its rotated self, which keeps the pivot in place: 90
  // degrees about (10, 0) gives (10, -10), and (10, 0) maps to (10, 0).
  float rot[6] = {cs, sn, -sn, cs, pivot.x - cs * pivot.x + sn * pivot.y, pivot.y - sn * pivot.x - cs * pivot.y};
  // Built aside because later entries still need the old values of m.
  float out[6];
  float* m = state().matrix;
  out[0] = rot[0] * m[0] + rot[2] * m[1];
  out[1] = rot[1] * m[0] + rot[3] * m[1];
  out[2] = rot[0] * m[2] + rot[2] * m[3];
  out[3] = rot[1] * m[2] + rot[3] * m[3];
  out[4] = rot[0] * m[4] + rot[2] * m[5] + rot[4];
  out[5] = rot[1] * m[4] + rot[3] * m[5] + rot[5];
  std::memcpy(m, out, sizeof out);
}

void Gui::resetMatrix() {
  const float identity[6] = {1, 0, 0, 1, 0, 0};
  std::memcpy(state().matrix, identity, sizeof identity);
}

const std::vector<GuiDrawCommand>& Gui::commands() { return list(); }

void Gui::beginPass() {
  list().clear();
  resetMatrix();
}

void Gui::runPass(World& world) {
  beginPass();
  world.runGuiPass([] { resetMatrix(); });
}

}  // namespace engine
