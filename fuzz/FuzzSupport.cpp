/*
 * Keeps one scratch folder per process and writes fuzz inputs into it, replacing an earlier file
 * of the same name.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace fuzzsupport {

namespace {

struct Scratch {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("stickcity-fuzz-" + std::to_string(getpid()));
  Scratch() { std::filesystem::create_directories(path); }
  ~Scratch() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path, ec);
  }
};

}  // namespace

const std::filesystem::path& scratchDir() {
  static Scratch scratch;
  return scratch.path;
}

std::filesystem::path writeScratch(const std::string& name, const std::string& bytes) {
  std::filesystem::path file = scratchDir() / name;
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  return file;
}

}  // namespace fuzzsupport
