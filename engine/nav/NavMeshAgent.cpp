/*
 * Ties the component to its world's crowd. OnEnable looks up the NavigationWorld and joins the
 * crowd, OnDisable leaves it, and nav_ is set just between the two; without it the crowd calls are
 * skipped and answer false or zero. Calls that place or steer the agent run ensureMesh first, so
 * the crowd has had its chance at a mesh, while the plain reads and resetPath go straight to the
 * crowd.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/nav/AgentCrowd.h"
#include "engine/nav/NavigationWorld.h"

namespace engine {

SC_COMPONENT(NavMeshAgent) {
  t.field("speed", &NavMeshAgent::speed);
  t.field("angularSpeed", &NavMeshAgent::angularSpeed);
  t.field("acceleration", &NavMeshAgent::acceleration);
  t.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
  t.field("radius", &NavMeshAgent::radius);
  t.field("height", &NavMeshAgent::height);
  t.field("isStopped", &NavMeshAgent::isStopped);
  t.field("updateRotation", &NavMeshAgent::updateRotation);
}

void NavMeshAgent::OnEnable() {
  nav_ = &gameObject().world().service<NavigationWorld>();
  nav_->crowd().add(*this);
}

void NavMeshAgent::OnDisable() {
  // nav_ is null if OnEnable never ran or this already did, so a repeated call does nothing.
  if (nav_) nav_->crowd().remove(*this);
  nav_ = nullptr;
}

bool NavMeshAgent::setDestination(Vector3 target) {
  if (!nav_) return false;
  nav_->ensureMesh();
  return nav_->crowd().setDestination(*this, target);
}

// A flag marks the missing destination, since any vector, the origin included, can be a real one.
Vector3 NavMeshAgent::destination() const { return hasDestination_ ? destination_ : transform().position(); }

void NavMeshAgent::resetPath() {
  if (nav_) nav_->crowd().resetPath(*this);
}

bool NavMeshAgent::hasPath() const { return nav_ && nav_->crowd().hasPath(*this); }

float NavMeshAgent::remainingDistance() const { return nav_ ? nav_->crowd().remainingDistance(*this) : 0; }

Vector3 NavMeshAgent::velocity() const { return nav_ ? nav_->crowd().velocity(*this) : Vector3::zero(); }

void NavMeshAgent::setVelocity(Vector3 v) {
  if (!nav_) return;
  nav_->ensureMesh();
  nav_->crowd().setVelocity(*this, v);
}

bool NavMeshAgent::warp(Vector3 position) {
  if (!nav_) return false;
  nav_->ensureMesh();
  return nav_->crowd().warp(*this, position);
}

bool NavMeshAgent::isOnNavMesh() {
  if (!nav_) return false;
  nav_->ensureMesh();
  return nav_->crowd().place(*this);
}

}  // namespace engine
