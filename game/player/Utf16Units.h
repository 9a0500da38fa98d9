#pragma once

#include <string>

/// Text as the 16-bit units a typewriter steps through, and back to UTF-8 one unit at a time.
namespace utf16 {

/// The UTF-16 units of UTF-8 text; malformed bytes become U+FFFD.
std::u16string fromUtf8(const std::string& text);
/// The UTF-8 to show for one more unit: a high surrogate is held in `pendingHigh` and shows
/// nothing until its low half comes; a lone half shows as U+FFFD.
std::string appendUnit(char16_t& pendingHigh, char16_t unit);

}  // namespace utf16
