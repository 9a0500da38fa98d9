/*
 * Puts the dialect's prefix before each source, compiles both stages, links them and logs the
 * driver's message on failure. A ShaderProgram takes over the new program only once linking has
 * succeeded.
 */
#include "engine/render/ShaderProgram.h"

#include <vector>

#include "engine/core/Debug.h"

namespace engine {

std::string glslPrefix(GlslDialect dialect) {
  // GLSL wants #version ahead of all other code, and ES fragment shaders have no default float
  // precision, so it is set here.
  if (dialect == GlslDialect::Es300) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  return "#version 330 core\n";
}

namespace {

std::string infoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed character, so an object without a log yields an empty string.
  std::vector<char> text(static_cast<size_t>(std::max(1, length)));
  if (program) glGetProgramInfoLog(object, length, nullptr, text.data());
  else glGetShaderInfoLog(object, length, nullptr, text.data());
  return std::string(text.data());
}

GlShader compile(std::string_view name, GLenum stage, const std::string& source) {
  GlShader shader(glCreateShader(stage));
  const char* text = source.c_str();
  glShaderSource(shader.id(), 1, &text, nullptr);
  glCompileShader(shader.id());
  GLint ok = 0;
  glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
  if (!ok) {
    Debug::LogError("Render: " + std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                    " shader of '" + std::string(name) + "' failed to compile: " + infoLog(shader.id(), false));
    return GlShader();
  }
  return shader;
}

}  // namespace

bool ShaderProgram::build(std::string_view name, GlslDialect dialect, std::string_view vertex,
                          std::string_view fragment) {
  std::string prefix = glslPrefix(dialect);
  GlShader vs = compile(name, GL_VERTEX_SHADER, prefix + std::string(vertex));
  GlShader fs = compile(name, GL_FRAGMENT_SHADER, prefix + std::string(fragment));
  // Checked after both compiles, so one run reports the errors of both stages.
  if (!vs || !fs) return false;
  GlProgram program(glCreateProgram());
  glAttachShader(program.id(), vs.id());
  glAttachShader(program.id(), fs.id());
  glLinkProgram(program.id());
  GLint ok = 0;
  glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
  if (!ok) {
    Debug::LogError("Render: shader program '" + std::string(name) + "' failed to link: " + infoLog(program.id(), true));
    return false;
  }
  // Every failure returns before this, so a failed rebuild leaves the earlier program in place.
  // After a successful one, uniform locations must be looked up again.
  program_ = std::move(program);
  return true;
}

}  // namespace engine
