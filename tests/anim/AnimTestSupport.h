/*
 * Gives the animator tests a small world with one animated object, a way to load a controller from
 * JSON text, and frame stepping at a fixed 60 per second.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace animtest {

// The name "test" given here turns up in the animator's warnings. Text that is not valid JSON
// throws from the JSON parser; the error string carries what the controller reader itself objects
// to.
inline std::shared_ptr<const engine::AnimatorController> parse(std::string_view text, std::string* error = nullptr) {
  std::string why;
  auto c = engine::AnimatorController::fromJson(nlohmann::json::parse(text), "test", why);
  if (error) *error = why;
  return c;
}

// One object with an animator driven by a controller written in the test.
struct AnimatorFixture : ::testing::Test {
  static constexpr float kDt = 1.0f / 60;
  engine::LogCapture log;
  engine::World world;
  engine::GameObject& go = world.createObject("Hero");
  engine::Animator& anim = go.addComponent<engine::Animator>();

  // A failed assertion leaves only this helper, so the calling test goes on.
  void use(std::string_view json) {
    std::string error;
    auto c = parse(json, &error);
    ASSERT_TRUE(c) << error;
    anim.setController(c);
  }
  void frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) world.runFrame(dt);
  }
  std::string_view state(int layer = 0) const { return anim.getCurrentAnimatorStateInfo(layer).name; }
};

}  // namespace animtest
