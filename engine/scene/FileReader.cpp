/*
 * Reads a file into a string sized up front, giving up with nullopt if a chunk comes up short.
 */
#include "engine/scene/FileReader.h"

#include <fstream>

namespace engine {

std::optional<std::string> readFileInChunks(const std::filesystem::path& file,
                                            const std::function<void(double)>& onProgress) {
  constexpr size_t kChunk = 64 * 1024;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  auto end = in.tellg();
  if (end < 0) return std::nullopt;
  size_t total = static_cast<size_t>(end);
  in.seekg(0, std::ios::beg);
  std::string text(total, '\0');
  size_t done = 0;
  while (done < total) {
    size_t n = std::min(kChunk, total - done);
    if (!in.read(text.data() + done, static_cast<std::streamsize>(n))) return std::nullopt;
    done += n;
    // A file of 160 KiB reports 0.4, 0.8 and 1.
    if (onProgress) onProgress(static_cast<double>(done) / static_cast<double>(total));
  }
  // The loop never runs for an empty file, so completion is reported here.
  if (onProgress && total == 0) onProgress(1.0);
  return text;
}

}  // namespace engine
