/*
 * Sends each log line to stderr, if echo is on for its level, and then to the registered sinks in
 * the order they were added. Sinks and echo flags sit in one process-wide table, and its mutex is
 * held through the whole delivery, so lines from different threads don't interleave. LogCapture is
 * itself just a sink that stores what it receives.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct SinkTable {
  std::mutex mutex;
  std::vector<std::pair<int, Debug::Sink>> sinks;
  int nextId = 1;
  bool echoNormal = false;
  bool echoProblems = true;
};

// Built on first call, so code running in static initialisers can already log.
SinkTable& table() {
  static SinkTable t;
  return t;
}

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
    default:
      return "";
  }
}

}  // namespace

void Debug::Log(std::string_view text) { write(LogLevel::Normal, text); }
void Debug::LogWarning(std::string_view text) { write(LogLevel::Warning, text); }
void Debug::LogWarning(std::string_view text, std::string_view context) { write(LogLevel::Warning, text, context); }
void Debug::LogError(std::string_view text) { write(LogLevel::Error, text); }

void Debug::write(LogLevel level, std::string_view text, std::string_view context) {
  auto& t = table();
  // Copies the views into owned strings before locking; the "%s" output needs the terminating null
  // that a string_view may lack.
  LogEntry entry{level, std::string(text), std::string(context)};
  std::lock_guard lock(t.mutex);
  bool echo = level == LogLevel::Normal ? t.echoNormal : t.echoProblems;
  if (echo && entry.context.empty()) std::fprintf(stderr, "%s%s\n", prefix(level), entry.text.c_str());
  if (echo && !entry.context.empty())
    std::fprintf(stderr, "%s%s (%s)\n", prefix(level), entry.text.c_str(), entry.context.c_str());
  // Sinks run with the mutex held, so a sink must not log or add or remove sinks. They get the
  // text without the prefix: stderr shows "warning: low (Car)", a sink sees "low" and "Car"
  // separately.
  for (auto& [id, sink] : t.sinks) sink(entry);
}

int Debug::addSink(Sink sink) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  int id = t.nextId++;
  t.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Debug::removeSink(int id) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  std::erase_if(t.sinks, [id](auto& s) { return s.first == id; });
}

void Debug::setEcho(bool normal, bool problems) {
  auto& t = table();
  std::lock_guard lock(t.mutex);
  t.echoNormal = normal;
  t.echoProblems = problems;
}

LogCapture::LogCapture() {
  sinkId_ = Debug::addSink([this](const LogEntry& e) { entries_.push_back(e); });
}

// The sink holds this, so it must go before entries_ is destroyed; removal waits on the mutex for
// a delivery in progress.
LogCapture::~LogCapture() { Debug::removeSink(sinkId_); }

bool LogCapture::has(std::string_view text) const { return count(text) > 0; }

bool LogCapture::contains(std::string_view fragment) const {
  for (auto& e : entries_)
    if (e.text.find(fragment) != std::string::npos) return true;
  return false;
}

int LogCapture::count(std::string_view text) const {
  int n = 0;
  for (auto& e : entries_)
    if (e.text == text) ++n;
  return n;
}

}  // namespace engine
