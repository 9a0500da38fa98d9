/*
 * Holds the GLSL text of the renderer's vertex and fragment stages as raw string constants, along
 * with two shared pieces that are not whole shaders. kFog and kSunlight declare their own uniforms
 * and define fogged() and sunlit(), so they must come before any fragment code that calls those
 * functions. A vertex stage hands data on through outputs that the paired fragment stage must
 * declare with the same name and type; kMeshVertex and kBakedVertex both feed kMeshFragment, so a
 * changed varying has to change in all three. Attribute locations are fixed in the text, and the
 * vertex layouts set up on the C++ side must agree with them.
 */
#pragma once

// GLSL shared by desktop GL 3.3 and GLES 3.0: no implicit int/float conversions, explicit
// fragment outputs, texture() only. ShaderProgram puts the #version line in front.
namespace engine::shaders {

// The model matrix arrives as four column attributes, so it can change within one draw. For
// rotation and scale without shear, dividing each column by its squared length gives the inverse
// transpose that normals need under uneven scale: a column (2, 0, 0) becomes (0.5, 0, 0). The 1e-6
// floor keeps a flattened axis from dividing by zero. With an extent of 0.5 and a scale of 10,
// vLocal runs from 0 to 10 across the shape and vSize is 10. vFaceNormal stays unrotated, because
// the surface patterns pick their faces in the object's own axes.
inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iParams;
uniform mat4 uViewProj;
uniform vec3 uExtent;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vLocal;
out vec3 vFaceNormal;
out vec3 vSize;
out float vKind;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPos, 1.0);
  vec3 scale = vec3(length(model[0].xyz), length(model[1].xyz), length(model[2].xyz));
  scale = max(scale, vec3(1e-6));
  mat3 normalMatrix = mat3(model[0].xyz / (scale.x * scale.x), model[1].xyz / (scale.y * scale.y),
                           model[2].xyz / (scale.z * scale.z));
  vNormal = normalize(normalMatrix * aNormal);
  vWorld = world.xyz;
  vColor = iColor;
  // Position from the shape's lower corner, at world scale: floors and road marks keep
  // their real size however the object is stretched.
  vLocal = (aPos + uExtent) * scale;
  vSize = 2.0 * uExtent * scale;
  vFaceNormal = aNormal;
  vKind = iParams.x;
  gl_Position = uViewProj * world;
}
)";

// Already placed geometry (batches of buildings, stickmen): the same outputs as kMeshVertex.
inline constexpr const char* kBakedVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aLocal;
layout(location = 4) in vec3 aFaceNormal;
layout(location = 5) in vec3 aSize;
layout(location = 6) in float aSurface;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vLocal;
out vec3 vFaceNormal;
out vec3 vSize;
out float vKind;
void main() {
  vWorld = aPos;
  vNormal = aNormal;
  vColor = aColor;
  vLocal = aLocal;
  vFaceNormal = aFaceNormal;
  vSize = aSize;
  vKind = aSurface;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Pieces fragment shaders put in front of their own code (SceneRenderer joins them).
// Haze towards the horizon colour with distance from the camera; uFog is (start, end, on).
inline constexpr const char* kFog = R"(
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
vec3 fogged(vec3 c, vec3 world) {
  float fog = uFog.z * clamp((length(world - uCamPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  return mix(c, uFogColor, fog);
}
)";

// The sun and the sky's light on a surface of colour base with normal n, from either side.
inline constexpr const char* kSunlight = R"(
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uGround;
vec3 sunlit(vec3 base, vec3 n) {
  if (!gl_FrontFacing) n = -n;
  float diffuse = max(dot(n, -uSunDir), 0.0);
  vec3 ambient = mix(uGround, uAmbient, n.y * 0.5 + 0.5);
  return base * (ambient + uSunColor * diffuse);
}
)";

// After kFog and kSunlight.
inline constexpr const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vLocal;
in vec3 vFaceNormal;
in vec3 vSize;
in float vKind;
out vec4 fragColor;

float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }

// Smooth value noise: soft patches, never hard-edged cells that shimmer as pixels.
float vnoise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float a = hash(i), b = hash(i + vec2(1.0, 0.0)), c = hash(i + vec2(0.0, 1.0)), d = hash(i + vec2(1.0, 1.0));
  return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

// 1 where a pattern of unit cells at p is several pixels wide, falling to 0 where a cell
// shrinks to a pixel or less: fine detail fades out with distance instead of turning to noise.
float detail(vec2 p) {
  vec2 w = fwidth(p);
  return clamp(1.5 - 4.0 * max(w.x, w.y), 0.0, 1.0);
}

vec3 windows(vec3 base) {
  if (abs(vFaceNormal.y) > 0.5) return base * 0.8;
  float along = abs(vFaceNormal.x) > 0.5 ? vLocal.z : vLocal.x;
  vec2 cell = vec2(along / 2.6, (vLocal.y - 1.2) / 3.1);
  vec2 f = fract(cell);
  float inside = step(0.22, f.x) * step(f.x, 0.78) * step(0.25, f.y) * step(f.y, 0.8) * step(0.0, cell.y);
  float lit = hash(floor(cell) + vec2(0.0, floor(vSize.y + 0.5) * 0.37));
  vec3 glass = mix(vec3(0.16, 0.2, 0.27), vec3(0.62, 0.72, 0.82), lit * lit);
  return mix(base, glass, inside);
}

vec3 road(vec3 base) {
  if (vFaceNormal.y < 0.5) return base * 0.85;
  float across = vLocal.x / max(vSize.x, 0.01);
  float edge = step(abs(across - 0.06), 0.012) + step(abs(across - 0.94), 0.012);
  float dash = step(abs(across - 0.5), 0.012) * step(0.55, fract(vLocal.z / 6.0));
  // Worn patches a few metres across and a faint fine grain up close.
  vec2 fine = vLocal.xz * 0.8;
  float grain = (vnoise(vLocal.xz * 0.09) - 0.5) * 0.06 + (vnoise(fine) - 0.5) * 0.04 * detail(fine);
  return mix(base * (1.0 + grain), vec3(0.93, 0.92, 0.85), clamp(edge + dash, 0.0, 1.0));
}

vec3 grass(vec3 base) {
  vec2 fine = vLocal.xz * 1.2;
  float n = (vnoise(vLocal.xz * 0.15) - 0.5) * 0.16 + (vnoise(fine) - 0.5) * 0.08 * detail(fine);
  return base * (1.0 + n);
}

// Paving slabs of 1.5 m: soft joints that fade with distance, a slight tone per slab.
vec3 paving(vec3 base) {
  if (vFaceNormal.y < 0.5) return base * 0.9;
  vec2 c = vLocal.xz / 1.5;
  vec2 f = abs(fract(c) - 0.5);
  float joint = smoothstep(0.44, 0.5, max(f.x, f.y)) * detail(c * 8.0);
  float tone = (hash(floor(c)) - 0.5) * 0.05 * detail(c);
  return base * (1.0 - 0.14 * joint + tone);
}

vec3 checker(vec3 base) {
  vec3 c = floor(vLocal + vec3(0.001));
  float odd = mod(c.x + c.y + c.z, 2.0);
  return base * (0.8 + 0.2 * odd);
}

void main() {
  vec3 base = vColor.rgb;
  int kind = int(vKind + 0.5);
  if (kind == 1) base = windows(base);
  else if (kind == 2) base = road(base);
  else if (kind == 3) base = grass(base);
  else if (kind == 4) base = checker(base);
  else if (kind == 5) base = paving(base);
  fragColor = vec4(fogged(sunlit(base, normalize(vNormal)), vWorld), vColor.a);
}
)";

// Builds one triangle from gl_VertexID alone and reads no attributes, so the draw must be three
// vertices starting at 0. The corners are (-1, -1), (3, -1) and (-1, 3); the long edge passes
// through (1, 1), so the whole screen is covered with no diagonal seam. Since z equals w, depth
// comes out at 1.0, the far plane under the default depth range. Against a depth buffer cleared to
// 1 that passes GL_LEQUAL but not GL_LESS. With w at 1, vNdc interpolates linearly and is the
// pixel's position in clip space.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  vec4 farPoint = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec4 nearPoint = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
  vec3 sky = mix(uHorizon, uZenith, pow(clamp(dir.y, 0.0, 1.0), 0.55));
  vec3 below = mix(uHorizon, uGround, clamp(-dir.y * 5.0, 0.0, 1.0));
  vec3 c = dir.y >= 0.0 ? sky : below;
  float sun = max(dot(dir, -uSunDir), 0.0);
  c += uSunColor * (pow(sun, 900.0) * 1.5 + pow(sun, 12.0) * 0.12);
  fragColor = vec4(c, 1.0);
}
)";

// Stickmen: placed geometry in one flat colour, lit and fogged as kMeshFragment paints a flat
// surface. It reads only position, normal and colour: figures are rebuilt and sent every
// frame, once per camera, so their vertices are kept small.
inline constexpr const char* kPlainVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
  vWorld = aPos;
  vNormal = aNormal;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// After kFog and kSunlight.
inline constexpr const char* kPlainFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
out vec4 fragColor;
void main() {
  fragColor = vec4(fogged(sunlit(vColor.rgb, normalize(vNormal)), vWorld), vColor.a);
}
)";

// Particles, ropes and ground shadows: coloured triangles, lit by nothing, fogged. A uv with
// x >= 0 shapes a soft round spot; lines pass x < 0.
inline constexpr const char* kEffectVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
void main() {
  vColor = aColor;
  vUv = aUv;
  vWorld = aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// After kFog.
inline constexpr const char* kEffectFragment = R"(
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
out vec4 fragColor;
void main() {
  float a = vColor.a;
  if (vUv.x >= 0.0) a *= 1.0 - smoothstep(0.45, 1.0, length(vUv * 2.0 - 1.0));
  fragColor = vec4(fogged(vColor.rgb, vWorld), a);
}
)";

// Maps positions measured from the top left corner with y downwards to clip space, where y goes
// up. On an 800 by 600 uScreen, (0, 0) becomes (-1, 1) and (400, 150) becomes (0, 0.5). uScreen
// must be in the same units as aPos and never zero. Every vertex gets the same depth, so overlap
// is settled by draw order. aSource is a true integer and has to be fed with
// glVertexAttribIPointer, since the plain call supplies floats; GLSL also demands flat for an
// integer passed to the fragment stage. Its value picks the texture branch in kUiFragment.
inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in int aSource;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out int vSource;
void main() {
  vUv = aUv;
  vColor = aColor;
  vSource = aSource;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The source is the same for every corner of a triangle, so each branch samples with the
// derivatives of its own triangle.
inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in int vSource;
uniform sampler2D uAtlas;  // coverage
uniform sampler2D uSheet;  // pictures with their alpha
uniform sampler2D uView;   // a render target
uniform bool uViewShown;   // false while the run's render target has never been drawn
out vec4 fragColor;
void main() {
  if (vSource == 2) {
    fragColor = texture(uSheet, vUv) * vColor;
  } else if (vSource == 1) {
    fragColor = uViewShown ? vec4(texture(uView, vUv).rgb * vColor.rgb, vColor.a) : vec4(0.0);
  } else {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
  }
}
)";

}  // namespace engine::shaders
