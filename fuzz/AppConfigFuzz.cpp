// The app configuration file.
#include "engine/platform/AppConfig.h"
#include "fuzz/FuzzDriver.h"
#include "fuzz/FuzzSupport.h"

// A fresh config for each input keeps values of one run out of the next; the load error is
// discarded.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::AppConfig config;
  std::string error;
  engine::loadAppConfig(fuzzsupport::writeScratch("app.json", fuzzsupport::text(data, size)),
                        config, error);
  return 0;
}
