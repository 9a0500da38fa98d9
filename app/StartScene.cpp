#include "app/StartScene.h"

namespace app {

// Filled in when the scene layer lands.
bool loadStartScene(engine::World&, const AppOptions&) { return true; }

int validateShippedContent(const AppOptions&, std::ostream& out, std::ostream&) {
  out << "no scenes yet\n";
  return 0;
}

}  // namespace app
