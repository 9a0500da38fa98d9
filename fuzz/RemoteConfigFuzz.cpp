// The remote configuration: fetched from a file, kept in the cache and read back, as a launch
// does.
#include "fuzz/FuzzDriver.h"
#include "fuzz/FuzzSupport.h"
#include "sdk/remoteconfig/ConfigFetch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes = fuzzsupport::text(data, size);
  auto file = fuzzsupport::writeScratch("remote-config.json", bytes);
  sdk::FetchResult fetched = sdk::fetchDocument("file:" + file.string());
  auto cache = fuzzsupport::scratchDir() / "kept.json";
  if (fetched.ok) sdk::writeCache(cache, fetched.document);
  std::string problem;
  sdk::readCache(fuzzsupport::writeScratch("kept-raw.json", bytes), problem);
  return 0;
}
