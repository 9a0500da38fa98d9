// The settings command: each input line is one argument after "settings", run on a data folder
// kept for the whole run, so later inputs meet what earlier ones stored.
#include <sstream>

#include "engine/store/SettingsCommand.h"
#include "fuzz/FuzzDriver.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  std::string text = fuzzsupport::text(data, size);
  std::size_t from = 0;
  while (from <= text.size() && args.size() < 4) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    args.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  std::ostringstream out, err;
  engine::runSettingsCommand(args, fuzzsupport::scratchDir() / "data", out, err);
  return 0;
}
