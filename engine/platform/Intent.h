#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

/// A request to the operating system, as the phone's intent system takes it: an action, extras
/// by key, a content type, and for a chooser the intent it offers. A plain value; starting it is
/// the activity's business.
class Intent {
 public:
  static constexpr const char* kClassName = "android.content.Intent";
  static constexpr const char* ACTION_SEND = "android.intent.action.SEND";
  static constexpr const char* ACTION_CHOOSER = "android.intent.action.CHOOSER";
  static constexpr const char* EXTRA_TEXT = "android.intent.extra.TEXT";
  static constexpr const char* EXTRA_TITLE = "android.intent.extra.TITLE";

  Intent& setAction(std::string action);
  Intent& putExtra(std::string key, std::string value);
  Intent& setType(std::string type);

  const std::string& action() const { return action_; }
  const std::string& type() const { return type_; }
  bool hasExtra(std::string_view key) const { return extras_.find(key) != extras_.end(); }
  /// The extra under key; empty when absent.
  const std::string& extra(std::string_view key) const;

  /// A chooser that lets the user pick the app that handles target, under title.
  static Intent createChooser(const Intent& target, std::string title);
  /// The intent a chooser offers; nullptr for any other intent.
  const Intent* target() const { return target_.get(); }

 private:
  std::string action_;
  std::string type_;
  std::map<std::string, std::string, std::less<>> extras_;
  std::shared_ptr<const Intent> target_;
};

}  // namespace engine
