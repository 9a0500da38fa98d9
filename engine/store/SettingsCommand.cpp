/*
 * Runs the settings subcommand: it picks list, get or set by the first word and the number of
 * arguments, and reports the outcome as an exit code. list and get work on a snapshot taken by
 * readStore, while set opens the SQLite store for writing. Keys for get and set pass
 * settingsKeyProblem before the store is touched, so a bad key leaves no trace on disk.
 */
#include "engine/store/SettingsCommand.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/store/DataDir.h"
#include "engine/store/SqliteSettingsStore.h"
#include "engine/store/StoreReader.h"

namespace engine {
namespace {

const char* const kUsage = "usage: settings list | settings get KEY | settings set KEY VALUE\n";

// std::from_chars accepts no leading blank or plus sign and reports overflow, so " 5", "+5" and
// 2147483648 are refused. The test against end refuses leftovers, as in "12x".
std::optional<int> parseInt(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [last, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || last != end || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

// `list` prints KEY=VALUE lines, so a key must not hold what would make them ambiguous.
std::optional<std::string> settingsKeyProblem(const std::string& key) {
  if (key.empty()) return "a key cannot be empty";
  if (key.size() > kMaxSettingsKeyBytes) return "a key is at most " + std::to_string(kMaxSettingsKeyBytes) + " bytes";
  // Read as unsigned, bytes from 0x80 up do not count as control characters, so UTF-8 keys pass.
  for (unsigned char c : key) {
    if (c == '=') return "a key cannot hold '='";
    if (c < 0x20 || c == 0x7f) return "a key cannot hold control characters or line breaks";
  }
  return std::nullopt;
}

namespace {

bool keyAccepted(const std::string& key, std::ostream& err) {
  auto problem = settingsKeyProblem(key);
  if (!problem) return true;
  err << "settings: " << *problem << "\n";
  return false;
}

// Reading never moves, repairs or creates anything, so a look at a damaged store leaves it for
// the game to deal with.
std::optional<StoreSnapshot> read(const std::filesystem::path& file, std::ostream& err) {
  StoreSnapshot snapshot = readStore(file);
  // A store that does not exist yet is not a failure, so list and get still return kSettingsOk.
  if (snapshot.status == StoreSnapshot::Status::Ok || snapshot.status == StoreSnapshot::Status::Missing)
    return snapshot;
  err << "settings: cannot read the store at " << file.string() << " (" << snapshot.reason
      << "); it is left as it is\n";
  return std::nullopt;
}

int list(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  auto snapshot = read(file, err);
  if (!snapshot) return kSettingsStoreFailed;
  auto rows = snapshot->rows;
  // Sorts by byte value, which puts "Zoom" before "apple".
  std::sort(rows.begin(), rows.end());
  for (const auto& [key, value] : rows) out << key << "=" << value << "\n";
  return kSettingsOk;
}

int get(const std::filesystem::path& file, const std::string& key, std::ostream& out, std::ostream& err) {
  if (!keyAccepted(key, err)) return kSettingsUsage;
  auto snapshot = read(file, err);
  if (!snapshot) return kSettingsStoreFailed;
  // An absent key prints 0: that is what the game reads for a key it never wrote.
  int value = 0;
  for (const auto& [name, stored] : snapshot->rows)
    if (name == key) value = stored;
  out << value << "\n";
  return kSettingsOk;
}

int set(const std::filesystem::path& file, const std::string& key, const std::string& text, std::ostream& err) {
  if (!keyAccepted(key, err)) return kSettingsUsage;
  // Parsed before the store is opened, because opening creates the data folder and a mistyped
  // value should change nothing.
  std::optional<int> value = parseInt(text);
  if (!value) {
    err << "settings: \"" << text << "\" is not a whole number from -2147483648 to 2147483647; " << key
        << " is unchanged\n";
    return kSettingsUsage;
  }
  auto store = SqliteSettingsStore::open(file);
  if (!store->write(key, *value)) {
    err << "settings: could not save " << key << " to " << file.string() << "\n";
    return kSettingsStoreFailed;
  }
  return kSettingsOk;
}

}  // namespace

int runSettingsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir, std::ostream& out,
                       std::ostream& err) {
  std::filesystem::path file = settingsFilePath(dataDir);
  // The count must match exactly: "get" without a key, or with two, falls through to the usage
  // text and kSettingsUsage.
  if (args.size() == 1 && args[0] == "list") return list(file, out, err);
  if (args.size() == 2 && args[0] == "get") return get(file, args[1], out, err);
  if (args.size() == 3 && args[0] == "set") return set(file, args[1], args[2], err);
  err << kUsage;
  return kSettingsUsage;
}

}  // namespace engine
