#pragma once

#include <functional>
#include <utility>

namespace engine {

/// Declares the launch value of a process-wide variable, next to its definition:
///   static const engine::LaunchValue kLevelNum(menuMangaer::LevelNum, 0);
/// Every new Runtime sets the variable back to value, so a fresh Runtime is a fresh launch and no
/// hand-kept reset list can miss a static. Define it at namespace scope (a static initialiser).
/// The engine and the SDK keep what a launch changes in Runtime services instead (a struct in the
/// file that uses it, reached with Runtime::current().service<T>()); scripts/check_launch_statics.sh
/// fails the build's tests on any other writable static of theirs not listed there as process-wide.
class LaunchValue {
 public:
  template <class T, class V>
  LaunchValue(T& variable, V value) : LaunchValue(std::function<void()>([&variable, value] { variable = value; })) {}
  /// For values that need more than an assignment (a holder's reset).
  explicit LaunchValue(std::function<void()> reset);

  /// Runs every declared reset, in declaration order (Runtime does, when it starts).
  static void resetAll();
};

}  // namespace engine
