// Where trigger callbacks fall in the frame: inside the fixed step that found the contact, after
// that step's FixedUpdate and before the next step and the frame's Update.
#include "tests/physics/PhysicsFixture.h"

using namespace engine;

namespace physicstest {
namespace {

class FrameNotes : public TriggerProbe {
 public:
  void FixedUpdate() override { events.push_back("FixedUpdate"); }
  void Update() override { events.push_back("Update"); }
  void LateUpdate() override { events.push_back("LateUpdate"); }
};

TEST_F(PhysicsTest, TriggerCallbacksComeBetweenTheFixedStepsAndBeforeUpdate) {
  auto& target = object("target");
  box(target, Vector3::one(), true);
  auto& notes = target.addComponent<FrameNotes>();
  auto& mover = object("mover", {-3, 0, 0});
  sphere(mover, 0.25f);
  floatingBody(mover, true);
  steps(1);
  notes.events.clear();
  mover.transform().setPosition({0, 0, 0});
  world.runFrame(2 * kStep);
  EXPECT_EQ(notes.events, (Events{"FixedUpdate", "enter mover", "FixedUpdate", "Update", "LateUpdate"}));
}

}  // namespace
}  // namespace physicstest
