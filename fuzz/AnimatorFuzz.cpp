// Animator controller files, read from disk as the game and `validate` read them.
#include "engine/anim/AnimatorController.h"
#include "fuzz/FuzzDriver.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  engine::AnimatorController::loadFile(fuzzsupport::writeScratch("fuzz.json", fuzzsupport::text(data, size)), error);
  return 0;
}
