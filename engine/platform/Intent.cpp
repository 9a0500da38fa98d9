/*
 * Fills in an intent step by step, each setter returning the object so calls can be chained, and
 * wraps one intent in another for a chooser.
 */
#include "engine/platform/Intent.h"

namespace engine {

Intent& Intent::setAction(std::string action) {
  action_ = std::move(action);
  return *this;
}

Intent& Intent::putExtra(std::string key, std::string value) {
  extras_[std::move(key)] = std::move(value);
  return *this;
}

Intent& Intent::setType(std::string type) {
  type_ = std::move(type);
  return *this;
}

const std::string& Intent::extra(std::string_view key) const {
  // Static, so the reference returned for an absent key stays valid after the call.
  static const std::string kNone;
  auto it = extras_.find(key);
  return it == extras_.end() ? kNone : it->second;
}

Intent Intent::createChooser(const Intent& target, std::string title) {
  Intent chooser;
  chooser.setAction(ACTION_CHOOSER);
  chooser.putExtra(EXTRA_TITLE, std::move(title));
  // A copy, so later changes to target do not reach the chooser.
  chooser.target_ = std::make_shared<const Intent>(target);
  return chooser;
}

}  // namespace engine
