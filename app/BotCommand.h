#pragma once

#include <ostream>

#include "app/AppOptions.h"

namespace app {

/// `stickcity bot`: plays one layout and prints how it ended (exit 0 won, 1 lost, 2 bad options),
/// or with --all plays every layout over the seeds and prints or writes the balance report
/// (exit 0 when it was written, whatever the goals say).
int runBotCommand(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
