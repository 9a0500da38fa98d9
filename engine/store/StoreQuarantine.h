#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Moves a store file that cannot be used, with its -wal and -shm files, to
/// "<file>.corrupt-<UTC yyyymmdd-hhmmss>" (a "-2", "-3"... suffix when that name is taken), never
/// replacing an existing file. Returns where file went, or nullopt with the reason in error, in
/// which case everything is left where it was.
std::optional<std::filesystem::path> moveStoreAside(const std::filesystem::path& file,
                                                    std::string& error);

}  // namespace engine
