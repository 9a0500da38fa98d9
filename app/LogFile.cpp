#include "app/LogFile.h"

#include "engine/core/Debug.h"

namespace app {

bool LogFile::open(const std::filesystem::path& file) {
  if (file.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
  }
  out_.open(file, std::ios::trunc);
  if (!out_) return false;
  sinkId_ = engine::Debug::addSink([this](const engine::LogEntry& e) {
    out_ << e.text << '\n';
    out_.flush();  // a killed run still leaves every line it wrote
  });
  return true;
}

LogFile::~LogFile() {
  if (sinkId_) engine::Debug::removeSink(sinkId_);
}

}  // namespace app
