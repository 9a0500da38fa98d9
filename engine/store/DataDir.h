#pragma once

#include <filesystem>

namespace engine {

/// The game's data folder: $XDG_DATA_HOME/stickcity, else $HOME/.local/share/stickcity (a relative
/// or empty XDG_DATA_HOME is ignored, as the XDG rules ask). Not created here.
std::filesystem::path defaultDataDir();

/// The settings store's file inside a data folder; SqliteSettingsStore::open creates the folder.
std::filesystem::path settingsFilePath(const std::filesystem::path& dataDir);

}  // namespace engine
