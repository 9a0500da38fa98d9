#include "app/Version.h"

namespace app {
const char* productName() { return "Stick City"; }
}  // namespace app
