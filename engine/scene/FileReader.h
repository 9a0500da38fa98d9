#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

/// Reads a whole content file, calling onProgress with the fraction read so far (0 to 1) as it
/// goes; nullopt when the file cannot be read. May run on a worker thread.
using FileReader = std::function<std::optional<std::string>(const std::filesystem::path& file,
                                                            const std::function<void(double)>& onProgress)>;

/// The default reader: the file system, in chunks, so that large scenes report their progress.
std::optional<std::string> readFileInChunks(const std::filesystem::path& file,
                                            const std::function<void(double)>& onProgress);

}  // namespace engine
