#pragma once

#include <filesystem>
#include <ostream>

namespace app {

/// Reads every file under root/animators and the three files of root/config the way the game
/// does, writing one line per problem and then "validate: N animators and M configuration files
/// checked, ...". Returns 0 when all of them read, 1 otherwise.
int checkAnimatorsAndConfig(const std::filesystem::path& root, std::ostream& out);

}  // namespace app
