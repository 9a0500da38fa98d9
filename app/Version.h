#pragma once

namespace app {
/// The product name shown in the window title and the share text.
const char* productName();
}  // namespace app
