#pragma once

#include <string>
#include <string_view>

// The web addresses the game opens, by their keys in assets/config/app.json.
namespace addresses {

inline constexpr const char* kPrivacyPolicy = "privacyPolicy";
inline constexpr const char* kTermsAndConditions = "termsAndConditions";
inline constexpr const char* kPublisherPage = "publisherPage";
inline constexpr const char* kStorePagePrefix = "storePagePrefix";

/// The address under key in the app's config; the shipped assets/config/app.json is installed on
/// first use when the app has installed none. Empty (opens nothing) when the key is not set.
const std::string& lookup(std::string_view key);
/// Opens the address under key. An empty one opens the page the game ships for it (the privacy
/// policy and the terms, from assets/pages) or, for any other key, nothing.
void open(std::string_view key);

}  // namespace addresses
