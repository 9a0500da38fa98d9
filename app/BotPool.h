#pragma once

#include <vector>

#include "game/bot/BotRun.h"

namespace app {

/// Plays every job with the bot, `workers` at a time, each worker a process of its own (a launch
/// of the game is process-wide: its statics, its input); results come back in job order. One
/// worker plays them here, one after another. A worker that dies leaves its jobs reported as
/// "worker lost".
std::vector<BotResult> playAll(const std::vector<BotJob>& jobs, int workers, float fps = 60);

}  // namespace app
