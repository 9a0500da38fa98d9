#include "game/vehicles/propsHitting.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"

using namespace engine;

namespace {
constexpr float kLift = 300;  // metres per second of frame time: one step of about 5 m at 60 fps
// The tilt was written as 90, 90, 0 in radians, so it lands at about 116.6 degrees about x and
// y rather than a quarter turn; props have always fallen that way, so it stays.
constexpr float kTiltRadians = 90;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
}  // namespace

void propsHitting::OnTriggerEnter(Collider& other) { onEnter(other.gameObject()); }

void propsHitting::onEnter(GameObject& other) {
  if (!other.compareTag("Props")) return;
  Transform& prop = other.transform();
  // Contacts arrive inside the physics step, where the frame time reads as the fixed step; the
  // lift follows the frame as drawn, so a prop rises about 5 m at 60 frames a second.
  const float frameTime = Time::unscaledDeltaTime() * Time::timeScale();
  prop.translate(Vector3::up() * (kLift * frameTime), false);
  prop.setRotation(Quaternion::euler(kTiltRadians * kRadToDeg, kTiltRadians * kRadToDeg, 0));
  Debug::Log("Props");
}

SC_COMPONENT(propsHitting) {}
