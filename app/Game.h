#pragma once

#include "app/AppOptions.h"

namespace app {

/// The whole executable: parses the command line and runs the subcommand or the game.
int run(int argc, const char* const* argv);

/// Runs the game with parsed options; returns the exit code.
int play(const AppOptions& options);

}  // namespace app
