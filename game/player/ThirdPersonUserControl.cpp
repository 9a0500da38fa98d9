#include "game/player/ThirdPersonUserControl.h"

#include "engine/core/Debug.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/player/ThirdPersonCharacter.h"

using namespace engine;

void ThirdPersonUserControl::Start() {
  if (auto* cam = Camera::main()) {
    m_Cam = &cam->gameObject();
  } else {
    Debug::LogWarning(
        "Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", for "
        "camera-relative controls.",
        gameObject().name());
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
    const Vector3 f = t.forward();
    m_CamForward = Vector3{f.x, 0, f.z}.normalized();
    // The right vector goes in as it is, not flattened.
    m_Move = m_CamForward * v + t.right() * h;
  } else {
    m_Move = Vector3::forward() * v + Vector3::right() * h;
  }
  if (auto* character = m_Character.get()) character->Move(m_Move, crouch, m_Jump);
  m_Jump = false;
}

SC_COMPONENT(ThirdPersonUserControl) {}
