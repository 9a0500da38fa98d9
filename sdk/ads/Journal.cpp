/*
 * Keeps timed entries in a vector in the order they were added and answers text-prefix queries by
 * scanning from the oldest entry still held.
 */
#include "sdk/ads/Journal.h"

namespace sdk {

namespace {
// A long session keeps only its recent history; observers still see every entry.
constexpr size_t kMaxEntries = 20000;
}  // namespace

void Journal::add(double time, std::string text, uint64_t show) {
  // At 20000 entries the oldest 10000 go in one erase, so the cost of shifting the rest falls on
  // one add in 10000.
  if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin(), entries_.begin() + kMaxEntries / 2);
  entries_.push_back({time, std::move(text), show});
  if (observer_) observer_(entries_.back());
}

std::vector<JournalEntry> Journal::find(std::string_view prefix) const {
  std::vector<JournalEntry> out;
  for (auto& e : entries_)
    if (std::string_view(e.text).starts_with(prefix)) out.push_back(e);
  return out;
}

int Journal::count(std::string_view prefix) const {
  int n = 0;
  for (auto& e : entries_) n += std::string_view(e.text).starts_with(prefix) ? 1 : 0;
  return n;
}

double Journal::firstTime(std::string_view prefix) const {
  for (auto& e : entries_)
    if (std::string_view(e.text).starts_with(prefix)) return e.time;
  return -1;
}

// Drops the observer too, so it has to be set again afterwards.
void Journal::clear() {
  entries_.clear();
  observer_ = nullptr;
}

}  // namespace sdk
