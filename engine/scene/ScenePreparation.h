#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/FileReader.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

struct FieldSpec;
class PrefabLibrary;

/// What prepareScene does, in parts: reading and parsing, checking, then making the values that
/// cost time (a few each step). A platform without loading threads runs one step a frame, so no
/// frame carries a whole big scene; prepareScene runs them back to back. Runs on any thread.
class ScenePreparation {
 public:
  /// Each step making values stops after this long (and makes at least one).
  static constexpr double kValueSliceMs = 8;

  /// prefabs must outlive this. onProgress as for prepareScene.
  ScenePreparation(std::filesystem::path file, std::string display, FileReader reader, PrefabLibrary& prefabs,
                   std::function<void(float)> onProgress = {});

  /// Makes the values on a thread of their own instead of in steps: the preparation is done
  /// without waiting for them (result().warming says when they are). Needs threads.
  void makeValuesBeside() { valuesBeside_ = true; }

  /// Does the next part; true once there is nothing left (result() is then final).
  bool step();
  bool done() const { return stage_ == Stage::Done; }
  /// The document or the errors; complete once done().
  PreparedScene& result() { return out_; }

 private:
  enum class Stage { Read, Check, Warm, Done };
  void read();
  void check();
  void warm();
  void findWarmValues();
  void report(float p) const;

  std::filesystem::path file_;
  std::string display_;
  FileReader reader_;
  PrefabLibrary& prefabs_;
  std::function<void(float)> onProgress_;
  Stage stage_ = Stage::Read;
  std::optional<SceneFile> parsed_;
  std::vector<const FieldSpec*> toWarm_;
  size_t warmed_ = 0;
  bool valuesBeside_ = false;
  PreparedScene out_;
};

}  // namespace engine
