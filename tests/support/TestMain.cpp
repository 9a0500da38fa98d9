#include <gtest/gtest.h>

#include "engine/core/Debug.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Expected error lines are captured by the tests that look for them, not printed.
  engine::Debug::setEcho(false, false);
  return RUN_ALL_TESTS();
}
