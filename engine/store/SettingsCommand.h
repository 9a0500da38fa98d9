#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

/// Longest key the command accepts; the game's own keys are a few words.
inline constexpr std::size_t kMaxSettingsKeyBytes = 256;

/// Why key cannot be a settings key given from outside (empty, longer than kMaxSettingsKeyBytes,
/// holding '=' or control characters, which would make `settings list` lines ambiguous), or
/// nullopt when it can.
std::optional<std::string> settingsKeyProblem(const std::string& key);

/// Exit codes of runSettingsCommand.
enum SettingsCommandResult { kSettingsOk = 0, kSettingsStoreFailed = 1, kSettingsUsage = 2 };

/// The `settings` subcommand on the store in dataDir. args are what follows "settings":
/// {"list"}, {"get", KEY} or {"set", KEY, VALUE}. Results go to out, problems to err. Returns 0,
/// 2 for a wrong command, a key that is empty, too long or holds '=' or control characters, or a
/// value that is not a whole number; 1 when the store cannot save or cannot be read. list and
/// get only read: they never move, repair or create a file.
int runSettingsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir, std::ostream& out,
                       std::ostream& err);

}  // namespace engine
