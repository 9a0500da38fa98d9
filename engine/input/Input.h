#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class KeyCode { None, Space, C, Escape, W, A, S, D, Up, Down, Left, Right, LeftShift, Return, E, F, Q, R,
                     T, G, J, K };

/// The game reads input here by name: axes "Horizontal" and "Vertical" (-1..1), buttons such as
/// "Jump", and keys. Devices and scripts feed it through InputState; a press seen in a frame
/// stays "down" for that whole frame even when released within it.
class Input {
 public:
  static float getAxis(std::string_view name);
  static bool getButton(std::string_view name);
  static bool getButtonDown(std::string_view name);
  static bool getButtonUp(std::string_view name);
  static bool getKey(KeyCode key);
  static bool getKeyDown(KeyCode key);
  static bool getKeyUp(KeyCode key);
};

/// Where input comes from. Every source sets its own values; the game sees the strongest axis
/// value and a button held by any source.
enum class InputSource { Keyboard, Gamepad, Touch, Script, Count };

class InputState {
 public:
  static void setAxis(InputSource source, std::string_view name, float value);
  static void setButton(InputSource source, std::string_view name, bool held);
  static void setKey(InputSource source, KeyCode key, bool held);
  /// Starts a frame: presses and releases of the last frame stop being "down"/"up".
  static void beginFrame();
  /// Forgets every value now (a new Runtime starts without any of the last one's).
  static void reset();
  /// Parses a key name such as "Space", "C", "Escape"; None when unknown.
  static KeyCode keyFromName(std::string_view name);
};

}  // namespace engine
