#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

/// What the build vouches for: the content files (scenes, prefabs) that passed the whole check of
/// `validate`, each as its path inside the assets folder and a hash of its text, written beside the
/// baked navigation meshes. A file whose text still has its recorded hash is loaded without being
/// checked again; any other file (edited, added, outside the assets folder) is checked as always.
/// A record written by a program whose registered types differ vouches for nothing.
class ValidatedContent {
 public:
  static constexpr const char* kFileName = "validated-content.txt";

  /// The record next to the program (navmesh/validated-content.txt), unless a platform placed
  /// it elsewhere (setDefaultFile); empty when there is no program path.
  static std::filesystem::path defaultFile();
  /// Where every assets folder opened afterwards looks (the browser's packaged copy); empty
  /// goes back to the place next to the program.
  static void setDefaultFile(std::filesystem::path file);

  /// The record in file; a missing, unreadable or foreign record vouches for nothing, and one
  /// that is malformed says so in error.
  static ValidatedContent read(const std::filesystem::path& file, std::string* error = nullptr);
  /// Writes a record of these files (path inside the assets folder, text hash); false with a
  /// reason when it cannot.
  static bool write(const std::filesystem::path& file, const std::vector<std::pair<std::string, uint64_t>>& entries,
                    std::string& error);

  /// True when relative (inside the assets folder, "scenes/level.json") is recorded with the
  /// hash of this text.
  bool vouchesFor(const std::string& relative, std::string_view text) const;
  size_t size() const { return hashes_.size(); }

  /// A 64-bit hash of a file's text (not a defence against a forged file: it tells an edited
  /// file from the one the build checked).
  static uint64_t hashText(std::string_view text);
  /// A hash of every registered component type, its fields and its methods: what a check
  /// depends on besides the files themselves.
  static uint64_t typesFingerprint();

 private:
  std::unordered_map<std::string, uint64_t> hashes_;
};

}  // namespace engine
