#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimatorController.h"

namespace engine {

/// Animator controllers by asset name ("hero" is <directory>/hero.json), each loaded once and
/// shared. One per Runtime, so each launch reads the folder it was pointed at.
class AnimatorControllerLibrary {
 public:
  /// The current Runtime's library.
  static AnimatorControllerLibrary& instance();

  /// Where named controllers are read from. Default: $SC_ASSET_DIR/animators when that is set,
  /// else assets/animators under the working folder.
  void setDirectory(std::filesystem::path dir);
  const std::filesystem::path& directory() const { return dir_; }

  /// The controller named name, loading it on first use; nullptr with the reason in error when it
  /// is missing or invalid (the failure is remembered, so a broken file is read once).
  std::shared_ptr<const AnimatorController> get(std::string_view name, std::string& error);
  /// Makes a controller available under name without a file (tools and tests).
  void add(std::string name, std::shared_ptr<const AnimatorController> controller);
  /// Forgets every loaded controller and failure.
  void clear();

 private:
  friend class Runtime;
  AnimatorControllerLibrary();
  struct Entry {
    std::shared_ptr<const AnimatorController> controller;
    std::string error;
    bool fromFile = false;
  };
  std::filesystem::path dir_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace engine
