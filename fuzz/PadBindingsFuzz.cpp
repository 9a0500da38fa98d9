// The game controller's bindings file.
#include "engine/window/PadBindings.h"
#include "fuzz/FuzzDriver.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Fresh bindings for each input keep one run's result out of the next; a failed load also
  // returns 0.
  engine::PadBindings bindings;
  std::string error;
  engine::loadPadBindings(fuzzsupport::writeScratch("pad.json", fuzzsupport::text(data, size)), bindings, error);
  return 0;
}
