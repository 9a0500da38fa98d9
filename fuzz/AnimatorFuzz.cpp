// Animator controller files.
#include "engine/anim/AnimatorController.h"
#include "engine/core/OutsideJson.h"
#include "fuzz/FuzzDriver.h"
#include "fuzz/FuzzSupport.h"

// Only input that parses as JSON reaches the controller builder; rejected text still returns 0,
// because an error is an ordinary result.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto document = engine::parseOutsideJson(fuzzsupport::text(data, size), error);
  if (document) engine::AnimatorController::fromJson(*document, "fuzz", error);
  return 0;
}
