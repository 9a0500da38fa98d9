#pragma once

namespace engine {

/// Gives SQLite mutexes that spin for a few microseconds before they sleep. The game's writer and
/// the checkpoint thread share the journal index's mutex, which each holds for microseconds; a
/// writer that slept on it instead waits for the scheduler to give its processor back, which on
/// a busy phone takes milliseconds, inside a frame. Called before the first connection opens;
/// does nothing once SQLite has started (another part of the program opened a database first).
void installSpinningSqliteMutexes();

}  // namespace engine
