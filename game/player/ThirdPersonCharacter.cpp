#include "game/player/ThirdPersonCharacter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/combat/Health.h"
#include "game/player/AimAssist.h"
#include "game/player/PlayerHealht.h"

using namespace engine;

namespace {
constexpr float kRisingSpeed = 0.1f;  // metres per second upwards that count as still rising

void setActive(const Ref<GameObject>& object, bool active) {
  if (auto* go = object.get()) go->setActive(active);
}
}  // namespace

void ThirdPersonCharacter::Start() {
  // The tornado waits, idle, where it will rise.
  if (auto* effect = Tornado.get()) {
    if (auto* at = target.get()) effect->transform().setPosition(at->transform().position());
    effect->stop();
  }
  // The tornado spins where it rose and races along the heading it was sent on; carried under the
  // hero it would turn and walk with every step the hero takes, so it leaves the hero for the
  // scene, where it stands, before the first frame.
  if (auto* body = Tornado_Object.get())
    if (body->transform().parent()) body->transform().setParent(nullptr, true);
  m_Animator = gameObject().getComponent<Animator>();
  m_Health = gameObject().getComponent<PlayerHealht>();
  m_Rigidbody = gameObject().getComponent<RigidBody>();
  m_Capsule = gameObject().getComponent<CapsuleCollider>();
  if (auto* capsule = m_Capsule.get()) {
    m_CapsuleHeight = capsule->height();
    m_CapsuleCenter = capsule->center();
  }
  // Only the controller turns the hero; physics never tips it over.
  if (auto* body = m_Rigidbody.get()) body->setFreezeRotation(true);
  m_OrigGroundCheckDistance = m_GroundCheckDistance;
}

void ThirdPersonCharacter::Move(Vector3 move, bool crouch, bool jump) {
  // Only longer inputs are shortened, so a direction of length 0.5 still means half speed.
  if (move.magnitude() > 1) move = move.normalized();
  // From here on x is sideways and z is ahead of the hero, which the turn and forward amounts
  // below depend on.
  move = transform().inverseTransformDirection(move);
  // Has to come before the projection, which uses the ground normal found here.
  checkGroundStatus();
  move = Vector3::projectOnPlane(move, m_GroundNormal);
  // In radians: 0 is straight ahead, and a move fully to the right (x 1, z 0) gives about 1.57.
  m_TurnAmount = std::atan2(move.x, move.z);
  m_ForwardAmount = move.z;
  applyExtraTurnRotation();
  if (m_IsGrounded) {
    handleGroundedMovement(crouch, jump);
  } else {
    handleAirborneMovement();
  }
  scaleCapsuleForCrouching(crouch);
  preventStandingInLowHeadroom();
  updateAnimator(move);
}

void ThirdPersonCharacter::checkGroundStatus() {
  RaycastHit hit;
  const Vector3 origin = transform().position() + Vector3::up() * 0.1f;
  if (Physics::raycast(origin, Vector3::down(), hit, m_GroundCheckDistance)) {
    if (const Transform* under = hit.transform(); under && under->gameObject().compareTag("Target")) {
      slideOff(under->position());
      m_IsGrounded = false;
      m_GroundNormal = Vector3::up();
      return;
    }
    m_GroundNormal = hit.normal;
    m_IsGrounded = true;
    if (auto* animator = m_Animator.get()) animator->applyRootMotion = true;
  } else {
    m_IsGrounded = false;
    m_GroundNormal = Vector3::up();
  }
}

// An enemy's head is no floor: a hero who lands on one (jumping out of a car's way, say) would
// stand there out of its blows' reach while it punches back. It slides off, away from its middle.
void ThirdPersonCharacter::slideOff(Vector3 enemyAt) {
  constexpr float kSlideOffSpeed = 3;
  auto* body = m_Rigidbody.get();
  if (!body) return;
  Vector3 away = transform().position() - enemyAt;
  away.y = 0;
  if (away.sqrMagnitude() < 1e-6f) away = -transform().forward();
  away.y = 0;
  if (away.sqrMagnitude() < 1e-6f) return;
  Vector3 v = away.normalized() * kSlideOffSpeed;
  v.y = body->velocity().y;
  body->setVelocity(v);
}

// Comes on top of whatever turning the animation itself contains.
void ThirdPersonCharacter::applyExtraTurnRotation() {
  // Blends from the stationary speed at forward 0 to the moving speed at 1, so 0.5 gives their
  // midpoint. A target behind the hero makes the forward amount negative, which clamps to the
  // stationary speed.
  const float turnSpeed =
      mathf::lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, std::clamp(m_ForwardAmount, 0.0f, 1.0f));
  // For example, a turn amount of 0.5 at speed 180 over 0.02 s turns the hero by 1.8 degrees.
  transform().rotate({0, m_TurnAmount * turnSpeed * Time::deltaTime(), 0});
}

void ThirdPersonCharacter::handleGroundedMovement(bool crouch, bool jump) {
  auto* animator = m_Animator.get();
  auto* body = m_Rigidbody.get();
  // A crouching hero does not jump, and the request is dropped, not kept for later.
  if (!jump || crouch || !animator || !body) return;
  // The name must match the animator's state: a jump starts only while layer 0 is in it.
  if (!animator->getCurrentAnimatorStateInfo(0).isName("Grounded")) return;
  const Vector3 v = body->velocity();
  // The sideways speed carries into the jump. The vertical speed is replaced, not added to, so an
  // earlier rise or fall does not change the take-off.
  body->setVelocity({v.x, m_JumpPower, v.z});
  m_IsGrounded = false;
  // Stays off until checkGroundStatus finds ground again.
  animator->applyRootMotion = false;
  // The ray starts 0.1 up, so this length ends it at the hero's own position.
  m_GroundCheckDistance = 0.1f;
}

void ThirdPersonCharacter::handleAirborneMovement() {
  auto* body = m_Rigidbody.get();
  if (!body) return;
  // An acceleration, so the hero falls with m_GravityMultiplier times gravity whatever its mass.
  const Vector3 g = Physics::gravity();
  // Physics already applies gravity once, so only the difference is added: a multiplier of 2 adds
  // one more g, and 1 adds nothing.
  body->addForce(g * m_GravityMultiplier - g, ForceMode::Acceleration);
  // While rising the probe stays short, so the ground just left is not found again at once. A
  // hero at rest can be left with a hair of upward speed by the contact solver; counting that as
  // rising would keep the probe short and the hero airborne for good.
  m_GroundCheckDistance = body->velocity().y < kRisingSpeed ? m_OrigGroundCheckDistance : 0.01f;
}

// Tells whether something blocks the space the standing hero needs. It sweeps a sphere narrower
// than the capsule upwards from the feet, using the stored standing height and not the present
// one, so a crouched hero is tested for its full size. Triggers do not count, and a missing
// capsule or body reads as not blocked.
bool ThirdPersonCharacter::headroomBlocked() const {
  auto* capsule = m_Capsule.get();
  auto* body = m_Rigidbody.get();
  if (!capsule || !body) return false;
  const float r = capsule->radius() * k_Half;
  RaycastHit hit;
  return Physics::sphereCast(body->position() + Vector3::up() * r, r, Vector3::up(), hit, m_CapsuleHeight - r,
                             PhysicsLayers::kAll, QueryTriggerInteraction::Ignore);
}

void ThirdPersonCharacter::scaleCapsuleForCrouching(bool crouch) {
  auto* capsule = m_Capsule.get();
  if (!capsule) return;
  if (m_IsGrounded && crouch) {
    // Crouch may be held over many calls; without this return a capsule of height 2 would go to 1,
    // then 0.5 and on.
    if (m_Crouching) return;
    capsule->setHeight(capsule->height() * k_Half);
    capsule->setCenter(capsule->center() * k_Half);
    m_Crouching = true;
    return;
  }
  // Letting go of crouch under a low ceiling keeps the hero down until a later call finds room.
  if (headroomBlocked()) {
    m_Crouching = true;
    return;
  }
  // Set from the stored size instead of scaling back up, so repeated calls while standing change
  // nothing.
  capsule->setHeight(m_CapsuleHeight);
  capsule->setCenter(m_CapsuleCenter);
  m_Crouching = false;
}

// Only the flag: the capsule keeps whatever size it has.
void ThirdPersonCharacter::preventStandingInLowHeadroom() {
  if (!m_Crouching && headroomBlocked()) m_Crouching = true;
}

void ThirdPersonCharacter::updateAnimator(Vector3 move) {
  auto* animator = m_Animator.get();
  if (!animator) return;
  const float dt = Time::deltaTime();
  animator->setFloat("Forward", m_ForwardAmount, 0.1f, dt);
  animator->setFloat("Turn", m_TurnAmount, 0.1f, dt);
  animator->setBool("Crouch", m_Crouching);
  animator->setBool("OnGround", m_IsGrounded);
  // On the ground Jump is not written and keeps its last airborne value.
  if (!m_IsGrounded) {
    if (auto* body = m_Rigidbody.get()) animator->setFloat("Jump", body->velocity().y);
  }
  // The clips' legs pass each other at normalised times 0 and 0.5; the offset tells which trails.
  const float cycle = std::fmod(animator->getCurrentAnimatorStateInfo(0).normalizedTime + m_RunCycleLegOffset, 1.0f);
  // fmod keeps the sign of its argument, so a sum of -0.2 is shifted to 0.8 to stay within one
  // cycle.
  const float runCycle = cycle < 0 ? cycle + 1 : cycle;
  // The sign picks the leg and the forward amount scales it: cycle 0.7 with forward 0.5 gives
  // -0.5.
  const float jumpLeg = (runCycle < k_Half ? 1.0f : -1.0f) * m_ForwardAmount;
  if (m_IsGrounded) animator->setFloat("JumpLeg", jumpLeg);
  // Standing and airborne clips play at normal rate; the multiplier is for moving on the ground.
  animator->speed = m_IsGrounded && move.magnitude() > 0 ? m_AnimSpeedMultiplier : 1.0f;
}

void ThirdPersonCharacter::OnAnimatorMove() {
  const float dt = Time::deltaTime();
  auto* animator = m_Animator.get();
  auto* body = m_Rigidbody.get();
  // The time step is a divisor below, so a frame in which no time passes must stop here.
  if (!m_IsGrounded || dt <= 0 || !animator || !body) return;
  // Displacement over time is velocity: 0.1 units in 0.02 s is 5 units per second, or 10 with the
  // boost of 2.
  Vector3 v = animator->deltaPosition() * m_MoveSpeedMultiplier / dt;
  // Keeps the body's own vertical speed, so the animation does not cancel gravity.
  v.y = body->velocity().y;
  body->setVelocity(v);
}

void ThirdPersonCharacter::Update() {
  showRopeCount();
  // A fallen hero throws no more blows: the fight it lost is not won behind the "Wasted" panel.
  if (const PlayerHealht* health = m_Health.get(); health && health->dying()) punch = kick = false;
  if (auto* animator = m_Animator.get()) animator->setBool("kick1", kick);
  setActive(legSword, kick);
  setActive(sword, punch);
  if (auto* animator = m_Animator.get()) animator->setBool("punch", punch);
  // A held attack throws its blows at the rhythm of its animation: a hit volume that stays shown
  // would touch an enemy once, however long the button is held.
  const float dt = Time::deltaTime();
  if (punch && (punchClock_ += dt) >= punchInterval) {
    punchClock_ -= punchInterval;
    startBlow(sword);
  }
  if (kick && (kickClock_ += dt) >= kickInterval) {
    kickClock_ -= kickInterval;
    startBlow(legSword);
  }
  turnTowardsAim();
}

void ThirdPersonCharacter::startBlow(const Ref<GameObject>& volume) {
  if (auto* go = volume.get(); go && go->activeSelf()) {
    go->setActive(false);
    go->setActive(true);
  }
  aimAtNearestEnemy();
}

void ThirdPersonCharacter::aimAtNearestEnemy() {
  if (!aimAssist) return;
  // Once per blow, not per frame: the tag lookup is indexed and the list short.
  std::vector<GameObject*> targets = GameObject::findGameObjectsWithTag("Target");
  std::vector<Vector3> at;
  std::vector<GameObject*> alive;
  at.reserve(targets.size());
  alive.reserve(targets.size());
  for (GameObject* go : targets) {
    const Health* health = go->getComponent<Health>();
    if (!health || !health->alive()) continue;
    at.push_back(go->transform().position());
    alive.push_back(go);
  }
  const int pick = pickAimTarget(transform().position(), transform().forward(), at,
                                 AimCone{aimAssistRange, aimAssistAngle, 2, aimAssistCloseRange});
  if (pick < 0) return;
  Vector3 to = at[static_cast<size_t>(pick)] - transform().position();
  to.y = 0;
  if (to.sqrMagnitude() < 1e-6f) return;
  aimRotation_ = Quaternion::lookRotation(to.normalized(), Vector3::up());
  aimTurnLeft_ = std::max(aimAssistTurnTime, 1e-3f);
}

void ThirdPersonCharacter::turnTowardsAim() {
  if (aimTurnLeft_ <= 0) return;
  const float dt = Time::deltaTime();
  const float share = dt >= aimTurnLeft_ ? 1.0f : dt / aimTurnLeft_;
  aimTurnLeft_ -= dt;
  transform().setRotation(Quaternion::slerp(transform().rotation(), aimRotation_, share));
}

// Reads the store every frame, so a changed count shows without anyone notifying the label.
void ThirdPersonCharacter::showRopeCount() {
  auto* label = RopeCount.get();
  if (!label) return;
  // Short decimal texts stay inside the string's own buffer: no allocation per frame.
  label->text = std::to_string(settings().getInt("RopeCount", 0));
}

void ThirdPersonCharacter::PunchButtonDown() {
  if (!punch) {
    punchClock_ = 0;
    aimAtNearestEnemy();
  }
  punch = true;
}
void ThirdPersonCharacter::PunchButtonUp() { punch = false; }
void ThirdPersonCharacter::kickButtonDown() {
  if (!kick) {
    kickClock_ = 0;
    aimAtNearestEnemy();
  }
  kick = true;
}
// The kick outlasts the button by half a second; a pending clear is never called off.
void ThirdPersonCharacter::kickBUttonUP() { Invoke("delaybtn", 0.5f); }
void ThirdPersonCharacter::delaybtn() { kick = false; }

// The multiplier acts in OnAnimatorMove, which skips airborne frames, so the boost works on the
// ground only. It is assigned, not multiplied, so repeated calls do not stack.
void ThirdPersonCharacter::runfast() {
  m_MoveSpeedMultiplier = 2;
  setActive(FlashPartical, true);
}

void ThirdPersonCharacter::normalspeed() {
  m_MoveSpeedMultiplier = 1;
  setActive(FlashPartical, false);
}

SC_COMPONENT(ThirdPersonCharacter) {
  t.field("m_MovingTurnSpeed", &ThirdPersonCharacter::m_MovingTurnSpeed);
  t.field("m_StationaryTurnSpeed", &ThirdPersonCharacter::m_StationaryTurnSpeed);
  t.field("m_JumpPower", &ThirdPersonCharacter::m_JumpPower);
  t.field("m_GravityMultiplier", &ThirdPersonCharacter::m_GravityMultiplier);
  t.field("m_RunCycleLegOffset", &ThirdPersonCharacter::m_RunCycleLegOffset);
  t.field("m_MoveSpeedMultiplier", &ThirdPersonCharacter::m_MoveSpeedMultiplier);
  t.field("m_AnimSpeedMultiplier", &ThirdPersonCharacter::m_AnimSpeedMultiplier);
  t.field("m_GroundCheckDistance", &ThirdPersonCharacter::m_GroundCheckDistance);
  t.field("sword", &ThirdPersonCharacter::sword);
  t.field("legSword", &ThirdPersonCharacter::legSword);
  t.field("rope", &ThirdPersonCharacter::rope);
  t.field("m_Speed", &ThirdPersonCharacter::m_Speed);
  t.field("FlyBhuuto", &ThirdPersonCharacter::FlyBhuuto);
  t.field("RopeCount", &ThirdPersonCharacter::RopeCount);
  t.field("Panel", &ThirdPersonCharacter::Panel);
  t.field("NotEnoughCash", &ThirdPersonCharacter::NotEnoughCash);
  t.field("Tornado", &ThirdPersonCharacter::Tornado);
  t.field("Tornado_Object", &ThirdPersonCharacter::Tornado_Object);
  t.field("target", &ThirdPersonCharacter::target);
  t.field("Tornado_rigidbody", &ThirdPersonCharacter::Tornado_rigidbody);
  t.field("FlashPartical", &ThirdPersonCharacter::FlashPartical);
  t.field("aimAssist", &ThirdPersonCharacter::aimAssist);
  t.field("aimAssistRange", &ThirdPersonCharacter::aimAssistRange);
  t.field("aimAssistAngle", &ThirdPersonCharacter::aimAssistAngle);
  t.field("aimAssistCloseRange", &ThirdPersonCharacter::aimAssistCloseRange);
  t.field("aimAssistTurnTime", &ThirdPersonCharacter::aimAssistTurnTime);
  t.field("punchInterval", &ThirdPersonCharacter::punchInterval);
  t.field("kickInterval", &ThirdPersonCharacter::kickInterval);

  t.method("PunchButtonDown", &ThirdPersonCharacter::PunchButtonDown);
  t.method("PunchButtonUp", &ThirdPersonCharacter::PunchButtonUp);
  t.method("kickButtonDown", &ThirdPersonCharacter::kickButtonDown);
  t.method("kickBUttonUP", &ThirdPersonCharacter::kickBUttonUP);
  t.method("delaybtn", &ThirdPersonCharacter::delaybtn);
  t.method("runfast", &ThirdPersonCharacter::runfast);
  t.method("normalspeed", &ThirdPersonCharacter::normalspeed);
  t.method("Rope", &ThirdPersonCharacter::Rope);
  t.method("RopeRest", &ThirdPersonCharacter::RopeRest);
  t.method("ropeHide", &ThirdPersonCharacter::ropeHide);
  t.method("ropeHide1", &ThirdPersonCharacter::ropeHide1);
  t.method("SwingPlus", &ThirdPersonCharacter::SwingPlus);
  t.method("CoinsPurchase", &ThirdPersonCharacter::CoinsPurchase);
  t.method("disableNotEnoughCash", &ThirdPersonCharacter::disableNotEnoughCash);
  t.method("panelSshow", &ThirdPersonCharacter::panelSshow);
  t.method("panelHide", &ThirdPersonCharacter::panelHide);
  t.method("TornadoON", &ThirdPersonCharacter::TornadoON);
  t.method("moveForwards", &ThirdPersonCharacter::moveForwards);
  t.method("TornadoOff", &ThirdPersonCharacter::TornadoOff);
}
