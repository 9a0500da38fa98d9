#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/input/Input.h"

namespace engine {

/// One scripted input event. Times are seconds of real time since start.
struct ScriptedInput {
  enum class Action { Click, Press, Release, Axis, KeyDown, KeyUp, Key };
  double time = 0;
  Action action = Action::Click;
  std::string name;  // button object name, button name or axis name
  KeyCode key = KeyCode::None;
  float value = 0;
};

/// Starts each frame of input (presses seen last frame stop being "down") and plays a script of
/// clicks on named buttons, button presses, axes and keys at given times.
class InputSystem : public WorldSystem {
 public:
  explicit InputSystem(World&) {}

  /// Parses a script; problems are returned as messages naming the line, nothing is kept then.
  /// Format, one event a line ("#" starts a comment):
  ///   <seconds> click <object name>      click the active button on that object
  ///   <seconds> press|release <button>   hold or let go of a named button ("Jump")
  ///   <seconds> axis <name> <value>      set an axis ("Horizontal" 1, "Look X" -0.5)
  ///   <seconds> keydown|keyup|key <key>  hold, let go, or tap a key ("Space", "C", "Escape")
  static std::vector<std::string> parse(const std::string& text, std::vector<ScriptedInput>& out);
  /// Loads a script file; false (with messages logged) when it cannot be read or parsed.
  bool loadScript(const std::filesystem::path& file);
  void setScript(std::vector<ScriptedInput> events);
  bool scriptFinished() const { return next_ >= script_.size(); }

  void beginFrame(World& world) override;

 private:
  void apply(World& world, const ScriptedInput& e);

  std::vector<ScriptedInput> script_;
  size_t next_ = 0;
  std::vector<KeyCode> tapsToRelease_;
};

}  // namespace engine
