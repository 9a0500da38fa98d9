// Scripted input files (--input).
#include "engine/input/InputSystem.h"
#include "fuzz/FuzzDriver.h"
#include "fuzz/FuzzSupport.h"

// Parses each input into a fresh step list; the steps are parsed but not played.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<engine::ScriptedInput> steps;
  engine::InputSystem::parse(fuzzsupport::text(data, size), steps);
  return 0;
}
