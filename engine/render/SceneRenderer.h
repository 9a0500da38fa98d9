#pragma once

#include <array>
#include <map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/GlObjects.h"
#include "engine/render/Light.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/StaticBatches.h"

namespace engine {

class DebugDraw;

class Camera;
class RenderScene;

/// Counts of one frame's drawing.
struct RenderStats {
  int drawCalls = 0;
  int cameras = 0;
  size_t instances = 0;
  size_t effectTriangles = 0;
  size_t uiQuads = 0;
  double cpuMilliseconds = 0;         // time spent building and submitting the frame (not the GPU's)
  int viewWidth = 0, viewHeight = 0;  // pixels the screen's cameras drew into (the render scale's)
};

/// Vertex buffers each written once per frame. Rewriting a buffer that an earlier draw of
/// the same frame reads makes some drivers (software ones above all) finish that draw first.
class StreamBuffers {
 public:
  /// A buffer not yet written this frame.
  GLuint next();
  /// Starts a frame: every buffer may be written again.
  void rewind() { used_ = 0; }

 private:
  std::vector<GlBuffer> buffers_;
  size_t used_ = 0;
};

/// Draws the 3D world for one camera at a time: sky, lit instanced shapes with fog, shadows
/// under stickmen, then blended and glowing effects. Needs a current GL context.
class SceneRenderer {
 public:
  /// Builds shaders and shape buffers; false (logged) when the driver refuses them.
  bool init(GlslDialect dialect);
  /// Starts a frame (before the first camera): uploads the batches that changed.
  void beginFrame(const StaticBatches& batches);
  /// Draws camera's view into its viewport of a screen of the given pixel size.
  void draw(const Camera& camera, const RenderScene& scene, const StaticBatches& batches, int screenWidth,
            int screenHeight, RenderStats& stats, const DebugDraw* overlay = nullptr);
  /// The render scale the cameras that draw to the screen are drawn at (their rectangles are
  /// in screen points, the framebuffer then has this share of the pixels along each side).
  void setViewScale(float scale) { viewScale_ = scale; }

 private:
  struct GpuMesh {
    GlVertexArray vao;
    GlBuffer vertices, indices;
    GLsizei indexCount = 0;
    Vector3 extent;
  };
  void uploadMesh(GpuMesh& gpu, size_t slot);
  float viewScale_ = 1;
  void setFrameUniforms(const Camera& camera, const RenderScene& scene);
  void drawSky(const Camera& camera, RenderStats& stats);
  void drawMeshes(std::array<std::vector<MeshInstance>, kMeshSlots>& lists, RenderStats& stats);
  void drawEffects(const std::vector<EffectVertex>& vertices, RenderStats& stats);
  void drawBatches(const Camera& camera, const StaticBatches& batches, RenderStats& stats);
  void drawFigures(const PlainGeometry& figures, RenderStats& stats);
  /// Where a lit (or only fogged) program reads the camera, the sun and the fog; -1 for what it
  /// does not use, which GL ignores. Looked up once, when the program is built.
  struct LitUniforms {
    GLint viewProj = -1, sunDir = -1, sunColor = -1, ambient = -1, ground = -1, camPos = -1, fogColor = -1, fog = -1;
    void find(const ShaderProgram& program);
  };
  struct SkyUniforms {
    GLint invViewProj = -1, camPos = -1, zenith = -1, horizon = -1, ground = -1, sunDir = -1, sunColor = -1;
    void find(const ShaderProgram& program);
  };
  void setLighting(const ShaderProgram& program, const LitUniforms& at, const Camera& camera, Vector3 fog);
  /// The lit programs. Each is given the camera, the sun and the fog when it first draws for a
  /// camera, so one with nothing to draw costs no switch and no uniforms.
  enum LitProgram { kMeshProgram, kBakedProgram, kPlainProgram, kEffectProgram, kLitPrograms };
  void useLit(LitProgram which);
  void useProgram(const ShaderProgram& program);

  /// Every batch's slot in one vertex and one index buffer (see StaticBatches).
  struct GpuBatches {
    GlVertexArray vao;
    GlBuffer vertices, indices;
    uint64_t layout = 0, content = 0;
    std::map<StaticBatches::Key, uint64_t> versions;  // what each slot holds
    std::vector<uint32_t> scratch;                    // a slot's indices as written
  };
  void uploadSlot(const StaticBatches::Batch& batch);

  struct Lit {
    ShaderProgram program;
    LitUniforms at;
    bool ready = false;  // given camera_, the sun and the fog
  };
  std::array<Lit, kLitPrograms> lit_;  // by LitProgram
  ShaderProgram sky_;
  SkyUniforms skyAt_;
  GLint meshExtentAt_ = -1;
  std::array<GpuMesh, kMeshSlots> meshes_;
  GlVertexArray skyVao_, effectVao_, figuresVao_;
  GpuBatches gpuBatches_;
  std::vector<StaticBatches::Run> runs_;
  StreamBuffers stream_;
  // Index buffers apart: WebGL never lets a buffer that held indices hold vertices, or back.
  StreamBuffers streamIndices_;
  DrawList list_;
  Vector3 sunDir_;
  Color sunColor_;
  RenderSettings look_;             // the drawn world's, taken at the start of each camera's frame
  const Camera* camera_ = nullptr;  // the camera being drawn
  Vector3 fog_;
  GLuint inUse_ = 0;  // the program last used while drawing camera_
};

}  // namespace engine
