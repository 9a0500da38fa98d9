// A settings store as another program or a damaged disk may leave it: the input is the file, or
// the journal beside a good file, read the ways `settings list` and a launch during an outage
// read it.
#include <filesystem>

#include "engine/store/StoreReader.h"
#include "fuzz/FuzzDriver.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  static const fs::path good = [] {
    const char* source = std::getenv("SC_SOURCE_DIR");
    return fs::path(source ? source : ".") / "fuzz" / "seeds" / "store" / "settings.db";
  }();
  std::string bytes = fuzzsupport::text(data, size);
  fs::path folder = fuzzsupport::scratchDir() / "store";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder);
  fs::path file = folder / "settings.db";
  // The input as the store itself.
  fuzzsupport::writeScratch("store/settings.db", bytes);
  engine::readStore(file);
  engine::readStoreInMemory(file);
  // The input as the journal of a good store.
  fs::copy_file(good, file, fs::copy_options::overwrite_existing, ec);
  fuzzsupport::writeScratch("store/settings.db-wal", bytes);
  engine::readStoreInMemory(file);
  engine::readStore(file);
  return 0;
}
