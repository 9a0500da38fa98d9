// Built instead of FuzzDriver.cpp when libFuzzer drives the targets (SC_LIBFUZZER).
#include "engine/core/Debug.h"

// Targets report bad input in the log; a line per run would drown libFuzzer's own report.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::setEcho(false, false);
  return 0;
}
