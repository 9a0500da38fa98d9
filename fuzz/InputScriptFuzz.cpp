// Scripted input files (--input), read from disk as a launch reads them.
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "fuzz/FuzzDriver.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static engine::World world;
  static engine::InputSystem input(world);
  input.loadScript(fuzzsupport::writeScratch("input.txt", fuzzsupport::text(data, size)));
  return 0;
}
