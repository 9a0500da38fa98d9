// The ad behaviour file.
#include "fuzz/FuzzDriver.h"
#include "fuzz/FuzzSupport.h"
#include "sdk/ads/AdsScript.h"

// The loader takes a path, so each input overwrites the same scratch file before it is loaded.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  sdk::loadAdsScript(fuzzsupport::writeScratch("ads.json", fuzzsupport::text(data, size)), error);
  return 0;
}
