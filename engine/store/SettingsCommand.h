#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

/// Exit codes of runSettingsCommand.
enum SettingsCommandResult { kSettingsOk = 0, kSettingsStoreFailed = 1, kSettingsUsage = 2 };

/// The `settings` subcommand on the store in dataDir. args are what follows "settings":
/// {"list"}, {"get", KEY} or {"set", KEY, VALUE}. Results go to out, problems to err. Returns 0,
/// 2 for a wrong command or a value that is not a whole number, 1 when the store cannot save or
/// cannot be read.
int runSettingsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir,
                       std::ostream& out, std::ostream& err);

}  // namespace engine
