#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

/// One thing a stand-in network was asked to do or raised, stamped with the real time it happened.
struct JournalEntry {
  double time = 0;
  /// "initialize", "init complete", "load Interstitial <unit>", "event Interstitial closed", ...
  std::string text;
  /// Which show an event belongs to (0 when none).
  uint64_t show = 0;
};

/// What a stand-in network did, in order, so tests can check calls, their times and their events.
/// Only the most recent entries are kept (tens of thousands), so a long session does not grow it
/// without end.
class Journal {
 public:
  void add(double time, std::string text, uint64_t show = 0);
  const std::vector<JournalEntry>& entries() const { return entries_; }
  /// Entries whose text starts with prefix.
  std::vector<JournalEntry> find(std::string_view prefix) const;
  /// Number of entries whose text starts with prefix.
  int count(std::string_view prefix) const;
  /// Time of the first entry starting with prefix, or -1.
  double firstTime(std::string_view prefix) const;
  /// Called with every entry as it is added (the property tests watch shows and rewards).
  void setObserver(std::function<void(const JournalEntry&)> observer) { observer_ = std::move(observer); }
  void clear();

 private:
  std::vector<JournalEntry> entries_;
  std::function<void(const JournalEntry&)> observer_;
};

}  // namespace sdk
