#pragma once

#include <filesystem>
#include <fstream>

namespace app {

/// Writes every debug-log line to a file, one line per entry, exactly as the game wrote it.
class LogFile {
 public:
  /// Opens (truncating) the file; false when it cannot be written.
  bool open(const std::filesystem::path& file);
  ~LogFile();

 private:
  std::ofstream out_;
  int sinkId_ = 0;
};

}  // namespace app
