#include "engine/core/LaunchValue.h"

#include <vector>

namespace engine {
namespace {

// A function-local list: LaunchValues are static initialisers in many files, in no set order.
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> list;
  return list;
}

}  // namespace

LaunchValue::LaunchValue(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void LaunchValue::resetAll() {
  for (auto& reset : resets()) reset();
}

}  // namespace engine
