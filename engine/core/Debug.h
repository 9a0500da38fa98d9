#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Normal, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
  /// The name of the object the line is about, when the writer gave one; empty otherwise.
  std::string context = {};
};

/// The debug log. Components write lines exactly as they give them; sinks decide where they go.
class Debug {
 public:
  using Sink = std::function<void(const LogEntry&)>;

  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  /// A warning about one object: the text stays exactly as given, the object's name rides along.
  static void LogWarning(std::string_view text, std::string_view context);
  static void LogError(std::string_view text);
  static void write(LogLevel level, std::string_view text, std::string_view context = {});

  /// Adds a sink; returns an id for removeSink. Sinks are called on the writing thread.
  static int addSink(Sink sink);
  static void removeSink(int id);
  /// Echo to stderr (on by default for warnings and errors; tests turn it off).
  static void setEcho(bool normal, bool problems);
};

/// Collects every line written while it lives; tests read and clear it.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogEntry>& entries() const { return entries_; }
  /// True when some line equals text exactly (at any level).
  bool has(std::string_view text) const;
  /// True when some line contains the fragment.
  bool contains(std::string_view fragment) const;
  int count(std::string_view text) const;
  void clear() { entries_.clear(); }

 private:
  std::vector<LogEntry> entries_;
  int sinkId_;
};

}  // namespace engine
