#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fuzzsupport {

/// The input as text.
inline std::string text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

/// A folder of this process under the system temp folder, made on first use and kept for the
/// run (targets that read files write each input there).
const std::filesystem::path& scratchDir();

/// Writes the input to name inside scratchDir and returns the path.
std::filesystem::path writeScratch(const std::string& name, const std::string& bytes);

}  // namespace fuzzsupport
