#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// Reads a file that came from outside the program (a command-line argument, a data folder, a
/// downloaded document) whole, but only when it is a regular file of at most maxBytes. The size is
/// checked before reading and again while reading (a file that grows is cut off at the limit), and
/// opening never waits: a FIFO, a device, a socket or a folder is refused at once. On failure
/// error says why, to follow the file's name: "cannot be read" (with the system's reason unless
/// the file is missing), "is not a regular file (a FIFO)", "is larger than N bytes and was not
/// read".
std::optional<std::string> readBoundedFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& error);

/// Why file cannot be read as an outside file (missing, not a regular file), worded as for
/// readBoundedFile, or "" when it can be opened as one. Looks only at what the name leads to;
/// reads nothing.
std::string regularFileProblem(const std::filesystem::path& file);

}  // namespace engine
