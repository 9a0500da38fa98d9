/*
 * Builds a bar from up to two coloured rectangles spanned by the camera's right and up vectors,
 * appended to the blended list. The backing is added whenever appendDraws runs, while the filled
 * part needs an active Image, which supplies its amount and colour.
 */
#include "engine/render/WorldBar.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// A flat rectangle: appendQuad's corners would fade it into a round blob.
void appendFlat(std::vector<EffectVertex>& out, Vector3 centre, Vector3 right, Vector3 up, Color c) {
  const Vector2 flat{-1, 0};
  Vector3 a = centre - right - up, b = centre + right - up, d = centre - right + up, e = centre + right + up;
  // Two triangles, a-b-e and a-e-d, share the diagonal from a to e.
  out.insert(out.end(), {{a, c, flat}, {b, c, flat}, {e, c, flat}, {a, c, flat}, {e, c, flat}, {d, c, flat}});
}

}  // namespace

WorldBarFill WorldBar::fillOf(Vector3 centre, Vector3 right, float width, float fill) {
  // The centre moves left by half the missing width, which pins the left end. With width 2 and
  // fill 0.25 it moves 0.75 and the part is 0.5 wide, covering -1 to -0.5.
  const float f = mathf::clamp01(fill);
  return {centre - right * (width * (1 - f) * 0.5f), width * f};
}

void WorldBar::Awake() {
  if (!image) image = gameObject().getComponent<Image>();
}

void WorldBar::worldBounds(Vector3& centre, float& radius) const {
  centre = cachedPosition();
  radius = (width + height) * 0.5f + border;
}

void WorldBar::appendDraws(DrawList& out, const Camera& camera) const {
  const Vector3 centre = transform().position();
  const Vector3 right = camera.transform().right(), up = camera.transform().up();
  // Both rectangles lie in one plane, so depth cannot separate them; the backing goes first and
  // the fill follows.
  appendFlat(out.blended, centre, right * (width * 0.5f + border), up * (height * 0.5f + border), backColor);
  const Image* shown = image.get();
  if (!shown || !shown->isActiveAndEnabled()) return;
  const WorldBarFill fill = fillOf(centre, right, width, shown->fillAmount);
  if (fill.width <= 0) return;
  appendFlat(out.blended, fill.centre, right * (fill.width * 0.5f), up * (height * 0.5f), shown->color);
}

}  // namespace engine

using namespace engine;

SC_COMPONENT(WorldBar) {
  t.field("image", &WorldBar::image);
  t.field("width", &WorldBar::width);
  t.field("height", &WorldBar::height);
  t.field("border", &WorldBar::border);
  t.field("backColor", &WorldBar::backColor);
}
