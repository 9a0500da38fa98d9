#include "game/player/ThirdPersonUserControl.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/player/ThirdPersonCharacter.h"

using namespace engine;

namespace {

// Straight down, the top of the screen is the way ahead.
Vector3 groundForward(const Transform& t) {
  const Vector3 f = t.forward();
  Vector3 ahead{f.x, 0, f.z};
  if (ahead.sqrMagnitude() < 1e-8f) {
    const Vector3 u = t.up();
    ahead = {u.x, 0, u.z};
  }
  return ahead.normalized();
}

// A level camera's right lies on the ground and goes in as it is. A rolled camera's would
// lift part of a sideways push off the ground (all of it at a quarter turn), so it is put back
// square to the way ahead, on the side the screen's right is.
Vector3 groundRight(const Transform& t, Vector3 ahead) {
  const Vector3 r = t.right();
  if (std::fabs(r.y) < 1e-4f) return r;
  const Vector3 square = Vector3::cross(Vector3::up(), ahead);
  return Vector3::dot(square, r) < 0 ? -square : square;
}

}  // namespace

void ThirdPersonUserControl::Start() {
  if (auto* cam = Camera::main()) {
    m_Cam = &cam->gameObject();
  } else {
    Debug::LogWarning(
        "Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", for "
        "camera-relative controls.");
  }
  m_Character = gameObject().getComponent<ThirdPersonCharacter>();
}

// Sampled per frame so that a press between two physics steps is not lost.
void ThirdPersonUserControl::Update() {
  if (!m_Jump) m_Jump = Input::getButtonDown("Jump");
}

void ThirdPersonUserControl::FixedUpdate() {
  const float h = Input::getAxis("Horizontal");
  const float v = Input::getAxis("Vertical");
  const bool crouch = Input::getKey(KeyCode::C);
  if (auto* cam = m_Cam.get()) {
    const Transform& t = cam->transform();
    m_CamForward = groundForward(t);
    m_Move = m_CamForward * v + groundRight(t, m_CamForward) * h;
  } else {
    m_Move = Vector3::forward() * v + Vector3::right() * h;
  }
  if (auto* character = m_Character.get()) character->Move(m_Move, crouch, m_Jump);
  m_Jump = false;
}

SC_COMPONENT(ThirdPersonUserControl) {}
