#include "engine/store/SettingsCommand.h"

#include <charconv>
#include <optional>

#include "engine/store/DataDir.h"
#include "engine/store/SqliteSettingsStore.h"

namespace engine {
namespace {

const char* const kUsage = "usage: settings list | settings get KEY | settings set KEY VALUE\n";

std::optional<int> parseInt(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [last, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || last != end || text.empty()) return std::nullopt;
  return value;
}

// list and get would print nothing but zeros for a store that could not be read.
bool readable(const SqliteSettingsStore& store, std::ostream& err) {
  if (store.isPersistent()) return true;
  err << "settings: cannot read the store at " << store.file().string() << "\n";
  return false;
}

int list(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  auto store = SqliteSettingsStore::open(file);
  if (!readable(*store, err)) return kSettingsStoreFailed;
  for (const auto& [key, value] : store->all()) out << key << "=" << value << "\n";
  return kSettingsOk;
}

int get(const std::filesystem::path& file, const std::string& key, std::ostream& out,
        std::ostream& err) {
  auto store = SqliteSettingsStore::open(file);
  if (!readable(*store, err)) return kSettingsStoreFailed;
  // An absent key prints 0: that is what the game reads for a key it never wrote.
  out << store->getInt(key, 0) << "\n";
  return kSettingsOk;
}

int set(const std::filesystem::path& file, const std::string& key, const std::string& text,
        std::ostream& err) {
  std::optional<int> value = parseInt(text);
  if (!value) {
    err << "settings: \"" << text << "\" is not a whole number from -2147483648 to 2147483647; "
        << key << " is unchanged\n";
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

int runSettingsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                       std::ostream& out, std::ostream& err) {
  std::filesystem::path file = settingsFilePath(dataDir);
  if (args.size() == 1 && args[0] == "list") return list(file, out, err);
  if (args.size() == 2 && args[0] == "get") return get(file, args[1], out, err);
  if (args.size() == 3 && args[0] == "set") return set(file, args[1], args[2], err);
  err << kUsage;
  return kSettingsUsage;
}

}  // namespace engine
