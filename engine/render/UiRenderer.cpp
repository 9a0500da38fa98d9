/*
 * Uploads the interface's textures and vertex layout once in init, then in draw streams a frame's
 * vertices into one buffer and issues one draw call for each batch. Program, textures, vertex
 * array and buffer are shared between the two, so init must have returned true before draw runs.
 * Batches differ in the render texture they sample, and draw remembers the last texture and
 * visibility it set so that unchanged state is not sent again. Draw ends with blending, depth
 * testing and face culling off, so a later pass that needs them must enable them itself.
 */
#include "engine/render/UiRenderer.h"

#include <cstddef>

#include "engine/render/RenderTargets.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ShaderSources.h"

namespace engine {

namespace {

// init writes these numbers into the sampler uniforms once, so draw must bind each texture to the
// same unit.
constexpr GLint kAtlasUnit = 0, kSheetUnit = 1, kViewUnit = 2;

// Acts on whatever is bound to GL_TEXTURE_2D, and builds the mipmaps from level 0, so the caller
// must bind and upload first.
void smoothAndClamped() {
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

bool UiRenderer::init(GlslDialect dialect, const UiAtlas& atlas, const SpriteSheet* sheet) {
  if (!program_.build("ui", dialect, shaders::kUiVertex, shaders::kUiFragment)) return false;
  screenAt_ = program_.uniform("uScreen");
  viewShownAt_ = program_.uniform("uViewShown");
  // glUniform1i writes to the program in use, so this has to precede the sampler assignments.
  program_.use();
  glUniform1i(program_.uniform("uAtlas"), kAtlasUnit);
  glUniform1i(program_.uniform("uSheet"), kSheetUnit);
  glUniform1i(program_.uniform("uView"), kViewUnit);
  atlas_ = makeTexture();
  glBindTexture(GL_TEXTURE_2D, atlas_.id());
  // Atlas rows are tightly packed single bytes; the default alignment of 4 expects padding
  // whenever a row's length is not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, UiAtlas::kSize, UiAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               atlas.pixels().data());
  smoothAndClamped();
  if (sheet && !sheet->empty()) {
    sheet_ = makeTexture();
    glBindTexture(GL_TEXTURE_2D, sheet_.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sheet->width(), sheet->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 sheet->pixels().data());
    smoothAndClamped();
  }
  vao_ = makeVertexArray();
  buffer_ = makeBuffer();
  glBindVertexArray(vao_.id());
  // glVertexAttribPointer records the buffer bound at that moment, so the binding must come before
  // the attribute setup.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
  const GLsizei stride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
  static_assert(sizeof(UiSource) == sizeof(GLint));
  glEnableVertexAttribArray(3);
  // The integer variant hands the shader a true int; glVertexAttribPointer would convert it to
  // float.
  glVertexAttribIPointer(3, 1, GL_INT, stride, reinterpret_cast<void*>(offsetof(UiVertex, source)));
  glBindVertexArray(0);
  return true;
}

void UiRenderer::draw(const UiDrawList& list, const RenderTargets& targets, int screenWidth, int screenHeight,
                      RenderStats& stats) {
  const std::vector<UiVertex>& vertices = list.vertices();
  if (vertices.empty()) return;
  glViewport(0, 0, screenWidth, screenHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  program_.use();
  glUniform2f(screenAt_, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  // With no pictures the sheet's unit holds the atlas: nothing samples it, but every sampler
  // then reads a complete texture.
  glActiveTexture(GL_TEXTURE0 + kSheetUnit);
  glBindTexture(GL_TEXTURE_2D, sheet_ ? sheet_.id() : atlas_.id());
  glActiveTexture(GL_TEXTURE0 + kAtlasUnit);
  glBindTexture(GL_TEXTURE_2D, atlas_.id());
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
               GL_STREAM_DRAW);
  // Mirrors the uniform, which keeps its value between frames and so is set to 1 here to make the
  // two agree.
  bool shown = true;
  glUniform1i(viewShownAt_, 1);
  GLuint bound = 0;
  for (const UiBatch& batch : list.batches()) {
    // Zero covers two cases: a batch that uses no render texture, and one whose texture is
    // unavailable. Only the second is hidden.
    const GLuint view = batch.texture.empty() ? 0 : targets.texture(batch.texture);
    if (view != 0 && view != bound) {
      glActiveTexture(GL_TEXTURE0 + kViewUnit);
      glBindTexture(GL_TEXTURE_2D, view);
      bound = view;
    }
    // For batches using no texture, a missing one, then a live one, the flag goes 1, 0, 1: two
    // writes after the initial one.
    if (const bool show = batch.texture.empty() || view != 0; show != shown) {
      glUniform1i(viewShownAt_, show ? 1 : 0);
      shown = show;
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
    ++stats.drawCalls;
  }
  // A render texture left bound would sit on a sampler while a camera draws into it next frame,
  // which WebGL refuses as a feedback loop.
  if (bound != 0) {
    glActiveTexture(GL_TEXTURE0 + kViewUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // A quad is two triangles of three vertices, so 12 vertices count as 2 quads.
  stats.uiQuads += vertices.size() / 6;
}

}  // namespace engine
