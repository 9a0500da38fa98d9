#pragma once

#include <string>

namespace engine {

/// The system clipboard. It exists while a window runs SDL's video; otherwise (headless runs,
/// tests) texts are only recorded.
class Clipboard {
 public:
  /// Puts text on the clipboard; false when there is no system clipboard or it refused. The text
  /// is recorded either way.
  static bool setText(const std::string& text);
  /// The last text given to setText.
  static const std::string& lastText();
};

}  // namespace engine
