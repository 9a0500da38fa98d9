/*
 * Draws a UiDrawList with a single shader program and a single vertex buffer. init() uploads the
 * atlas and the optional sheet and records the vertex layout; draw() then refills the buffer with
 * the whole list and issues one call per batch that has a texture. init() must have succeeded
 * before draw() is called.
 */
#include "engine/render/UiRenderer.h"

#include <cstddef>

#include "engine/render/RenderTargets.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ShaderSources.h"

namespace engine {

namespace {

// Works on the texture currently bound, and only after its pixels are uploaded, since the mipmaps
// are computed from them.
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
  wholeColourAt_ = program_.uniform("uWholeColour");
  program_.use();
  glUniform1i(program_.uniform("uAtlas"), 0);  // the atlas is always on texture unit 0
  atlas_ = makeTexture();
  glBindTexture(GL_TEXTURE_2D, atlas_.id());
  // The one-byte pixels are packed without padding. GL's default alignment of 4 would misread rows
  // whose width is not a multiple of four.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, UiAtlas::kSize, UiAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.pixels().data());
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
  // glVertexAttribPointer remembers the buffer bound at the time of the call, so this binding must
  // come before the attributes. Their offsets follow UiVertex, and their indices must match the
  // vertex shader's inputs.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
  const GLsizei stride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);
  return true;
}

void UiRenderer::draw(const UiDrawList& list, const RenderTargets& targets, int screenWidth, int screenHeight,
                      RenderStats& stats) {
  const std::vector<UiVertex>& vertices = list.vertices();
  if (vertices.empty()) return;
  glViewport(0, 0, screenWidth, screenHeight);
  // Painting order alone decides what covers what, so depth is not tested. Culling is off because
  // a GUI matrix that mirrors would reverse the winding and make its quads vanish.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  program_.use();
  glUniform2f(screenAt_, static_cast<float>(screenWidth), static_cast<float>(screenHeight));
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_.id());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(), GL_STREAM_DRAW);
  for (const UiBatch& batch : list.batches()) {
    const bool atlas = batch.texture.empty() && !batch.sprites;
    // The sprites flag is checked first because a sheet batch has an empty texture name too, just
    // like an atlas batch.
    const GLuint texture = batch.sprites ? sheet_.id() : atlas ? atlas_.id() : targets.texture(batch.texture);
    // The skipped batch makes no draw call, but its vertices still count in uiQuads below.
    if (texture == 0) continue;
    glBindTexture(GL_TEXTURE_2D, texture);
    // The mode is 0 for the atlas, 1 for a render texture and 2 for the sheet; the fragment shader
    // has to use the same numbers.
    glUniform1i(wholeColourAt_, batch.sprites ? 2 : atlas ? 0 : 1);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  stats.uiQuads += vertices.size() / 6;
}

}  // namespace engine
