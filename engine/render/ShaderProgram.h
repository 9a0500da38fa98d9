#pragma once

#include <string>
#include <string_view>

#include "engine/render/GlObjects.h"

namespace engine {

/// Which GLSL dialect the context speaks. Our sources are written to the common subset and
/// get the dialect's first lines put in front.
enum class GlslDialect { Desktop330, Es300 };

/// The lines each shader starts with for a dialect.
std::string glslPrefix(GlslDialect dialect);

/// A linked vertex + fragment program.
class ShaderProgram {
 public:
  /// Compiles and links; false (logged with the driver's message and the program's name)
  /// when either stage or the link fails.
  bool build(std::string_view name, GlslDialect dialect, std::string_view vertex, std::string_view fragment);
  GLuint id() const { return program_.id(); }
  bool valid() const { return static_cast<bool>(program_); }
  void use() const { glUseProgram(program_.id()); }
  /// The uniform's location; -1 (ignored by GL) when the program does not use it. The driver
  /// parses the name, so renderers look locations up once, after building.
  GLint uniform(const char* name) const { return glGetUniformLocation(program_.id(), name); }

 private:
  GlProgram program_;
};

}  // namespace engine
