/*
 * Draws one camera's view at a time from shape buffers made once, baked batches kept on the GPU
 * between frames, and vertices streamed for each draw. init must succeed first; beginFrame then
 * runs before a frame's first draw, rewinding the stream buffers and sending the batch slots whose
 * version changed. draw sets the viewport, clears as the camera asks, fills list_ and works
 * through it: opaque shapes with depth writes, then blended and glowing ones without. The helpers
 * share the sun, fog and look taken at the start of each draw.
 */
#include "engine/render/SceneRenderer.h"

#include <cstddef>
#include <string>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderScene.h"
#include "engine/render/ShaderSources.h"

namespace engine {

namespace {
void uniform3(GLint loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }
void uniform3(GLint loc, Vector3 v) { glUniform3f(loc, v.x, v.y, v.z); }

// Reads from the buffer bound to GL_ARRAY_BUFFER and is recorded in the bound vertex array, so
// both must be bound before the call; offset is in bytes.
void attribute(GLuint index, GLint size, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}

// Points the bound mesh's per-instance inputs at buffer (a model matrix, a colour, params).
void bindInstances(GLuint buffer) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const GLsizei stride = sizeof(MeshInstance);
  // A matrix input takes four locations, one per column of four floats: column 2 goes to location
  // 5, 32 bytes into the model. A divisor of 1 moves an input on once per instance instead of once
  // per vertex.
  for (GLuint col = 0; col < 4; ++col) {
    attribute(3 + col, 4, stride, offsetof(MeshInstance, model) + col * 4 * sizeof(float));
    glVertexAttribDivisor(3 + col, 1);
  }
  attribute(7, 4, stride, offsetof(MeshInstance, color));
  glVertexAttribDivisor(7, 1);
  attribute(8, 4, stride, offsetof(MeshInstance, params));
  glVertexAttribDivisor(8, 1);
}

// Points the bound vertex array at a buffer of baked vertices.
void bindBakedVertices(GLuint buffer) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const GLsizei stride = sizeof(BakedVertex);
  attribute(0, 3, stride, offsetof(BakedVertex, position));
  attribute(1, 3, stride, offsetof(BakedVertex, normal));
  attribute(2, 4, stride, offsetof(BakedVertex, color));
  attribute(3, 3, stride, offsetof(BakedVertex, local));
  attribute(4, 3, stride, offsetof(BakedVertex, faceNormal));
  attribute(5, 3, stride, offsetof(BakedVertex, size));
  attribute(6, 1, stride, offsetof(BakedVertex, surface));
}

// Flat-coloured placed vertices: position, normal, colour bytes.
void bindPlainVertices(GLuint buffer) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const GLsizei stride = sizeof(PlainVertex);
  attribute(0, 3, stride, offsetof(PlainVertex, position));
  attribute(1, 3, stride, offsetof(PlainVertex, normal));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(PlainVertex, color)));
}

template <class T>
void upload(GLenum target, const std::vector<T>& data, GLenum usage = GL_STREAM_DRAW) {
  glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(), usage);
}

void bindEffectVertices(GLuint buffer) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const GLsizei stride = sizeof(EffectVertex);
  attribute(0, 3, stride, offsetof(EffectVertex, position));
  attribute(1, 4, stride, offsetof(EffectVertex, color));
  attribute(2, 2, stride, offsetof(EffectVertex, uv));
}
}  // namespace

// Hands out the pool in order and adds a buffer when all are used, so the pool grows to what the
// busiest frame needed. A reused buffer still holds older data, which callers replace with
// glBufferData.
GLuint StreamBuffers::next() {
  if (used_ == buffers_.size()) buffers_.push_back(makeBuffer());
  return buffers_[used_++].id();
}

bool SceneRenderer::init(GlslDialect dialect) {
  const std::string lit = std::string(shaders::kFog) + shaders::kSunlight;
  const std::string meshFragment = lit + shaders::kMeshFragment, plainFragment = lit + shaders::kPlainFragment,
                    effectFragment = std::string(shaders::kFog) + shaders::kEffectFragment;
  if (!lit_[kMeshProgram].program.build("mesh", dialect, shaders::kMeshVertex, meshFragment) ||
      !lit_[kBakedProgram].program.build("baked", dialect, shaders::kBakedVertex, meshFragment) ||
      !lit_[kPlainProgram].program.build("plain", dialect, shaders::kPlainVertex, plainFragment) ||
      !sky_.build("sky", dialect, shaders::kSkyVertex, shaders::kSkyFragment) ||
      !lit_[kEffectProgram].program.build("effect", dialect, shaders::kEffectVertex, effectFragment))
    return false;
  for (Lit& each : lit_) each.at.find(each.program);  // the effect program has fog only: its sun's are -1
  skyAt_.find(sky_);
  meshExtentAt_ = lit_[kMeshProgram].program.uniform("uExtent");
  for (size_t i = 0; i < kMeshSlots; ++i) uploadMesh(meshes_[i], i);
  skyVao_ = makeVertexArray();
  effectVao_ = makeVertexArray();
  figuresVao_ = makeVertexArray();
  return true;
}

void SceneRenderer::uploadMesh(GpuMesh& gpu, size_t slot) {
  MeshData data = MeshBuilder::buildSlot(slot);
  gpu.extent = MeshBuilder::slotExtents(slot);
  gpu.indexCount = static_cast<GLsizei>(data.indices.size());
  gpu.vao = makeVertexArray();
  gpu.vertices = makeBuffer();
  gpu.indices = makeBuffer();
  glBindVertexArray(gpu.vao.id());
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(MeshVertex);
  attribute(0, 3, stride, offsetof(MeshVertex, position));
  attribute(1, 3, stride, offsetof(MeshVertex, normal));
  // The bound vertex array remembers this binding, so drawMeshes gets the indices by binding the
  // array alone. It is also why the array is unbound at the end: an index buffer bound later would
  // replace this one.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
}

void SceneRenderer::LitUniforms::find(const ShaderProgram& program) {
  viewProj = program.uniform("uViewProj");
  sunDir = program.uniform("uSunDir");
  sunColor = program.uniform("uSunColor");
  ambient = program.uniform("uAmbient");
  ground = program.uniform("uGround");
  camPos = program.uniform("uCamPos");
  fogColor = program.uniform("uFogColor");
  fog = program.uniform("uFog");
}

void SceneRenderer::SkyUniforms::find(const ShaderProgram& program) {
  invViewProj = program.uniform("uInvViewProj");
  camPos = program.uniform("uCamPos");
  zenith = program.uniform("uZenith");
  horizon = program.uniform("uHorizon");
  ground = program.uniform("uGround");
  sunDir = program.uniform("uSunDir");
  sunColor = program.uniform("uSunColor");
}

// glUniform calls write to the program in use, so program.use() comes first. It goes around
// useProgram, which is why useLit sets inUse_ itself afterwards.
void SceneRenderer::setLighting(const ShaderProgram& program, const LitUniforms& at, const Camera& camera,
                                Vector3 fog) {
  program.use();
  glUniformMatrix4fv(at.viewProj, 1, GL_FALSE, camera.viewProjection().m);
  uniform3(at.sunDir, sunDir_);
  uniform3(at.sunColor, sunColor_);
  uniform3(at.ambient, look_.ambientLight);
  uniform3(at.ground, look_.groundColor);
  uniform3(at.camPos, camera.transform().position());
  uniform3(at.fogColor, look_.skyHorizon);
  uniform3(at.fog, fog);
}

void SceneRenderer::setFrameUniforms(const Camera& camera, const RenderScene& scene) {
  look_ = scene.settings;
  const Light* sun = scene.sun();
  // Without a light, an afternoon sun from behind the left shoulder.
  sunDir_ = sun ? sun->transform().forward() : Quaternion::euler(50, -30, 0) * Vector3::forward();
  sunColor_ =
      sun ? Color{sun->color.r * sun->intensity, sun->color.g * sun->intensity, sun->color.b * sun->intensity, 1}
          : Color{0.85f, 0.82f, 0.75f, 1};
  // x and y are where the fog starts and ends; z is 1 when it is on and 0 when off, so the
  // orthographic case below clears z alone.
  fog_ = {look_.fogStart, look_.fogEnd, look_.fog ? 1.0f : 0.0f};
  if (camera.orthographic) fog_.z = 0;  // a map from above is not hazy
  camera_ = &camera;
  for (Lit& lit : lit_) lit.ready = false;
  inUse_ = 0;  // the interface or another camera may have used any program since
}

void SceneRenderer::useProgram(const ShaderProgram& program) {
  if (inUse_ == program.id()) return;
  program.use();
  inUse_ = program.id();
}

// The first use for a camera sends the shared uniforms; later uses only switch, since a program
// keeps its uniforms while another is in use. The transparent shapes, for example, find the mesh
// program ready if the opaque pass used it, whatever was drawn in between.
void SceneRenderer::useLit(LitProgram which) {
  Lit& lit = lit_[which];
  if (lit.ready) return useProgram(lit.program);
  setLighting(lit.program, lit.at, *camera_, fog_);
  inUse_ = lit.program.id();
  lit.ready = true;
}

// Writes into the buffers beginFrame has bound, at the batch's own place in them. The geometry's
// indices must number at most indexRoom, the size out is given.
void SceneRenderer::uploadSlot(const StaticBatches::Batch& batch) {
  const BakedGeometry& g = batch.geometry;
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(batch.firstVertex * sizeof(BakedVertex)),
                  static_cast<GLsizeiptr>(g.vertices.size() * sizeof(BakedVertex)), g.vertices.data());
  // The room the geometry leaves is filled with empty triangles, which a range drawn through
  // the slot passes over.
  std::vector<uint32_t>& out = gpuBatches_.scratch;
  // The geometry's indices count from its own first vertex, so firstVertex is added to each. With
  // firstVertex 100, indexRoom 6 and indices 0, 1, 2, out becomes 100, 101, 102, 100, 100, 100;
  // the last triangle has no area and draws nothing.
  out.assign(batch.indexRoom, static_cast<uint32_t>(batch.firstVertex));
  for (size_t i = 0; i < g.indices.size(); ++i) out[i] = g.indices[i] + static_cast<uint32_t>(batch.firstVertex);
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(batch.firstIndex * sizeof(uint32_t)),
                  static_cast<GLsizeiptr>(out.size() * sizeof(uint32_t)), out.data());
  gpuBatches_.versions[batch.key] = batch.version;
}

void SceneRenderer::beginFrame(const StaticBatches& batches) {
  stream_.rewind();
  streamIndices_.rewind();
  GpuBatches& gpu = gpuBatches_;
  const bool relaid = gpu.layout != batches.layoutVersion();
  // With both versions unchanged the GPU already holds the batches, so a frame in which none
  // changed ends here, after the streams are rewound.
  if (!relaid && gpu.content == batches.contentVersion()) return;
  gpu.content = batches.contentVersion();
  if (!gpu.vao) {
    gpu.vao = makeVertexArray();
    gpu.vertices = makeBuffer();
    gpu.indices = makeBuffer();
  }
  glBindVertexArray(gpu.vao.id());
  bindBakedVertices(gpu.vertices.id());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.id());
  if (relaid) {
    gpu.layout = batches.layoutVersion();
    // The new storage has no defined contents, so forgetting the versions makes both loops below
    // write every slot again, the emptied ones included.
    gpu.versions.clear();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batches.vertexCapacity() * sizeof(BakedVertex)), nullptr,
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batches.indexCapacity() * sizeof(uint32_t)), nullptr,
                 GL_STATIC_DRAW);
  }
  for (const auto& [key, batch] : batches.batches()) {
    auto it = gpu.versions.find(key);
    if (it == gpu.versions.end() || it->second != batch.version) uploadSlot(batch);
  }
  // An emptied slot becomes empty triangles: a range drawn through it must not show what it held.
  for (const auto& [key, slot] : batches.freed()) {
    auto it = gpu.versions.find(key);
    if (it != gpu.versions.end() && it->second == slot.version) continue;
    gpu.scratch.assign(slot.indexRoom, static_cast<uint32_t>(slot.firstVertex));
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(slot.firstIndex * sizeof(uint32_t)),
                    static_cast<GLsizeiptr>(slot.indexRoom * sizeof(uint32_t)), gpu.scratch.data());
    gpu.versions[key] = slot.version;
  }
  glBindVertexArray(0);
}

void SceneRenderer::drawBatches(const Camera& camera, const StaticBatches& batches, RenderStats& stats) {
  batches.runsFor(camera, runs_);
  if (runs_.empty() || !gpuBatches_.vao) return;
  useLit(kBakedProgram);
  glBindVertexArray(gpuBatches_.vao.id());
  for (const StaticBatches::Run& run : runs_) {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(run.firstIndex * sizeof(uint32_t)));
    ++stats.drawCalls;
    stats.instances += run.members;
  }
}

void SceneRenderer::drawFigures(const PlainGeometry& figures, RenderStats& stats) {
  if (figures.empty()) return;
  useLit(kPlainProgram);
  glBindVertexArray(figuresVao_.id());
  // next() gives a different buffer for each draw of a frame, and a vertex array remembers the
  // buffer its inputs were pointed at, so they are pointed again every time.
  bindPlainVertices(stream_.next());
  upload(GL_ARRAY_BUFFER, figures.vertices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIndices_.next());
  upload(GL_ELEMENT_ARRAY_BUFFER, figures.indices);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(figures.indices.size()), GL_UNSIGNED_INT, nullptr);
  ++stats.drawCalls;
}

void SceneRenderer::drawSky(const Camera& camera, RenderStats& stats) {
  // The sky is drawn before the shapes with the depth test and depth writes off, so it leaves the
  // depth buffer as it was and cannot hide anything drawn later.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  useProgram(sky_);
  Matrix4 inv = camera.viewProjection().inverse();
  glUniformMatrix4fv(skyAt_.invViewProj, 1, GL_FALSE, inv.m);
  uniform3(skyAt_.camPos, camera.transform().position());
  uniform3(skyAt_.zenith, look_.skyZenith);
  uniform3(skyAt_.horizon, look_.skyHorizon);
  uniform3(skyAt_.ground, look_.groundColor);
  uniform3(skyAt_.sunDir, sunDir_);
  uniform3(skyAt_.sunColor, sunColor_);
  glBindVertexArray(skyVao_.id());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
}

void SceneRenderer::drawMeshes(std::array<std::vector<MeshInstance>, kMeshSlots>& lists, RenderStats& stats) {
  for (size_t i = 0; i < kMeshSlots; ++i) {
    auto& list = lists[i];
    if (list.empty()) continue;
    useLit(kMeshProgram);
    GpuMesh& gpu = meshes_[i];
    // Flat shapes are seen from both sides; closed ones only from outside.
    bool flat = i == static_cast<size_t>(PrimitiveMesh::Plane) || i == static_cast<size_t>(PrimitiveMesh::Quad);
    if (flat) glDisable(GL_CULL_FACE);
    // The extent is the mesh program's own uniform, not among those useLit sends, and it changes
    // with the shape, so it is set for each draw once the program is in use.
    uniform3(meshExtentAt_, gpu.extent);
    glBindVertexArray(gpu.vao.id());
    // Inputs refer to the buffer object and not to its current storage, so they may be pointed at
    // it before glBufferData fills it.
    bindInstances(stream_.next());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(MeshInstance)), list.data(),
                 GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(list.size()));
    // Culling is turned on here whatever it was before, so callers should have it on already; draw
    // enables it before both of its calls.
    if (flat) glEnable(GL_CULL_FACE);
    ++stats.drawCalls;
    stats.instances += list.size();
  }
}

// Vertices come unindexed, three to a triangle. Blending, depth writes and culling are left to the
// caller, which lets draw use this one method for shadows, blended and additive effects.
void SceneRenderer::drawEffects(const std::vector<EffectVertex>& vertices, RenderStats& stats) {
  if (vertices.empty()) return;
  useLit(kEffectProgram);
  glBindVertexArray(effectVao_.id());
  bindEffectVertices(stream_.next());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(EffectVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  ++stats.drawCalls;
  stats.effectTriangles += vertices.size() / 3;
}

void SceneRenderer::draw(const Camera& camera, const RenderScene& scene, const StaticBatches& batches, int,
                         int screenHeight, RenderStats& stats, const DebugDraw* overlay) {
  Rect r = camera.pixelRect();
  if (r.width < 1 || r.height < 1) return;
  // The rectangle is in screen points; a view drawn at a render scale has fewer pixels.
  if (!camera.drawsToTexture() && viewScale_ != 1) {
    // At scale 0.5 an 800 x 600 rectangle becomes 400 x 300. screenHeight is not scaled here, so
    // it must already be in the framebuffer's pixels.
    r = {r.x * viewScale_, r.y * viewScale_, r.width * viewScale_, r.height * viewScale_};
    if (r.width < 1 || r.height < 1) return;
  }
  // Camera rectangles have their origin at the top left; GL's viewport at the bottom left.
  GLint x = static_cast<GLint>(r.x), w = static_cast<GLint>(r.width), h = static_cast<GLint>(r.height);
  // In a framebuffer 600 high, a rectangle at y 0 with height 150 gets GL y 450, its lower edge
  // counted from the bottom.
  GLint y = static_cast<GLint>(static_cast<float>(screenHeight) - r.y - r.height);
  glViewport(x, y, w, h);
  // glClear ignores the viewport but obeys the scissor, so without this a minimap's clear would
  // wipe the main view as well.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glDepthMask(GL_TRUE);
  if (camera.clearFlags == CameraClearFlags::SolidColor) {
    glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clearFlags != CameraClearFlags::Nothing) {
    // A skybox camera needs no colour clear, as drawSky follows. A camera set to Nothing keeps the
    // earlier depth too, so its shapes can be hidden by what an earlier camera drew there.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  setFrameUniforms(camera, scene);
  if (camera.clearFlags == CameraClearFlags::Skybox) drawSky(camera, stats);
  DrawListBuilder::build(camera, scene, list_, &batches);
  if (overlay) overlay->appendDraws(list_.blended, camera);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // our world is left-handed; the view mirrors it into GL's
  glDisable(GL_BLEND);
  drawBatches(camera, batches, stats);
  drawMeshes(list_.opaque, stats);
  drawFigures(list_.figures, stats);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are still hidden by nearer opaque ones, whose depth is already written, but
  // without depth writes they do not cut out one another.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  drawEffects(list_.shadows, stats);
  glEnable(GL_CULL_FACE);
  drawMeshes(list_.transparent, stats);
  glDisable(GL_CULL_FACE);
  drawEffects(list_.blended, stats);
  // Adds colour times alpha to what is there, so these effects only brighten and their order among
  // themselves makes no difference.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  drawEffects(list_.additive, stats);

  // Depth writes must be on again for a later depth clear to work, and a scissor left on would
  // clip whatever is drawn next.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  ++stats.cameras;
}

}  // namespace engine
