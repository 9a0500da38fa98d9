/*
 * Ties the lifetime of each OpenGL object to a C++ value that can be moved but not copied, so each
 * name has one owner. The delete function is a template argument, which makes a buffer and a
 * texture different types that cannot be mixed up. The make functions need a current context and
 * return a freshly generated name already owned.
 */
#pragma once

#include <utility>

#include "engine/render/GlHeaders.h"

namespace engine {

/// Owns one OpenGL object name and deletes it with the given function. Deleting with no
/// current context is harmless (the calls go nowhere), so destruction order is free.
template <void (*Delete)(GLuint)>
class GlName {
 public:
  GlName() = default;
  // Takes ownership: the caller must not delete id itself or wrap it a second time.
  explicit GlName(GLuint id) : id_(id) {}
  ~GlName() { reset(); }
  GlName(const GlName&) = delete;
  GlName& operator=(const GlName&) = delete;
  // The source is left at 0, so its destructor deletes nothing.
  GlName(GlName&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
  GlName& operator=(GlName&& o) noexcept {
    // Without this test, moving an object onto itself would delete the name it is meant to keep.
    if (this != &o) {
      reset();
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  GLuint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void reset() {
    // 0 stands for no object, so a second reset does nothing.
    if (id_) Delete(id_);
    id_ = 0;
  }

 private:
  GLuint id_ = 0;
};

namespace gl_detail {
inline void deleteBuffer(GLuint id) { glDeleteBuffers(1, &id); }
inline void deleteVertexArray(GLuint id) { glDeleteVertexArrays(1, &id); }
inline void deleteTexture(GLuint id) { glDeleteTextures(1, &id); }
inline void deleteProgram(GLuint id) { glDeleteProgram(id); }
inline void deleteShader(GLuint id) { glDeleteShader(id); }
inline void deleteFramebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
inline void deleteRenderbuffer(GLuint id) { glDeleteRenderbuffers(1, &id); }
}  // namespace gl_detail

using GlBuffer = GlName<gl_detail::deleteBuffer>;
using GlVertexArray = GlName<gl_detail::deleteVertexArray>;
using GlTexture = GlName<gl_detail::deleteTexture>;
using GlProgram = GlName<gl_detail::deleteProgram>;
using GlShader = GlName<gl_detail::deleteShader>;
using GlFramebuffer = GlName<gl_detail::deleteFramebuffer>;
using GlRenderbuffer = GlName<gl_detail::deleteRenderbuffer>;

inline GlBuffer makeBuffer() {
  GLuint id = 0;
  glGenBuffers(1, &id);
  return GlBuffer(id);
}
inline GlVertexArray makeVertexArray() {
  GLuint id = 0;
  glGenVertexArrays(1, &id);
  return GlVertexArray(id);
}
inline GlTexture makeTexture() {
  GLuint id = 0;
  glGenTextures(1, &id);
  return GlTexture(id);
}

}  // namespace engine
