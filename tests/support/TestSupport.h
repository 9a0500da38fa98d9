#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

/// A fresh empty folder under the system temp folder, removed when this goes out of scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

/// The repository root (for shipped assets), taken from SC_SOURCE_DIR.
std::filesystem::path sourceDir();
/// The build folder (for the stickcity binary), taken from SC_BINARY_DIR.
std::filesystem::path binaryDir();

void writeFile(const std::filesystem::path& path, const std::string& text);
std::string readFile(const std::filesystem::path& path);

/// What a shell command printed (stdout; add 2>&1 to the command for stderr) and its exit code
/// (-1 when it did not exit normally). Commands are built by the tests, never from input.
struct CommandResult {
  int code = -1;
  std::string out;
};
CommandResult runCommand(const std::string& command);

}  // namespace testsupport
