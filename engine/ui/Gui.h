#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// How a box or label of the immediate-mode GUI is drawn: a style's name and the colour of the
/// words it shows.
struct GuiStyle {
  std::string name;
  Color textColor = Color::white();
};

/// One draw call of the immediate-mode GUI pass, in screen pixels (origin top left).
struct GuiDrawCommand {
  enum class Kind { Box, Label };
  Kind kind = Kind::Box;
  Rect rect;
  std::string texture;
  std::string style;
  std::string text;
  Color color = Color::white();
  /// The style's text colour: what a label's words are drawn in.
  Color textColor = Color::white();
  /// The GUI matrix when drawn: screen = (m[0]x + m[2]y + m[4], m[1]x + m[3]y + m[5]).
  float matrix[6] = {1, 0, 0, 1, 0, 0};
  /// The matrix's rotation in degrees.
  float rotation() const;
  Vector2 apply(Vector2 p) const;
};

/// The immediate-mode GUI: behaviours draw from OnGUI; the commands are recorded for the
/// renderer to draw and for tests to read. The rotation resets before each behaviour's OnGUI.
class Gui {
 public:
  static void box(Rect rect, const std::string& texture, const std::string& style = {});
  static void box(Rect rect, const std::string& texture, const GuiStyle& style);
  static void label(Rect rect, const std::string& text, const std::string& style = {});
  static void label(Rect rect, const std::string& text, const GuiStyle& style);
  /// Turns what is drawn next by angle degrees about pivot, on top of the rotation so far.
  static void rotateAroundPivot(float angle, Vector2 pivot);
  static void resetMatrix();
  /// Records the GUI pass of a world: clears the list, then runs every OnGUI.
  static void runPass(class World& world);

  /// The commands of the current pass; the renderer clears them when it begins a pass.
  static const std::vector<GuiDrawCommand>& commands();
  static void beginPass();

 private:
  static std::vector<GuiDrawCommand>& list();
  /// Stamps the current matrix on a command and keeps it.
  static void record(GuiDrawCommand command);
};

}  // namespace engine
