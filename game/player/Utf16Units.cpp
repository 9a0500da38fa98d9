/*
 * Decodes UTF-8 into UTF-16 units and encodes such units back one at a time, with U+FFFD standing
 * in for bad input on both ways. appendUnit keeps its state in the caller's pendingHigh, which
 * must start at 0 and be passed again for each unit of the same text.
 */
#include "game/player/Utf16Units.h"

namespace utf16 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void putUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool isHigh(char16_t u) { return u >= 0xD800 && u < 0xDC00; }
bool isLow(char16_t u) { return u >= 0xDC00 && u < 0xE000; }

}  // namespace

std::u16string fromUtf8(const std::string& text) {
  std::u16string out;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the number of continuation bytes: 0xC3 starts with 110, so one
    // follows, while a stray 0x80 gives -1.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    char32_t cp = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
    // Tested before the loop so that a sequence cut off by the end of the text is not read past
    // it.
    bool ok = extra >= 0 && i + static_cast<size_t>(extra) < text.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (next & 0x3F);
    }
    if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) {
      out += static_cast<char16_t>(kReplacement);
      // Only the lead byte is skipped, so decoding resumes at the next one: a final E2 82 gives
      // two U+FFFD.
      ++i;
      continue;
    }
    i += static_cast<size_t>(extra) + 1;
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600 here, which splits into 0xD83D and 0xDE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string appendUnit(char16_t& pendingHigh, char16_t unit) {
  std::string out;
  // A held half without its partner is shown before the new unit: a high half, then "A", returns
  // U+FFFD and "A" together.
  if (pendingHigh && !isLow(unit)) {
    putUtf8(out, kReplacement);
    pendingHigh = 0;
  }
  if (isHigh(unit)) {
    pendingHigh = unit;
  } else if (isLow(unit)) {
    if (pendingHigh)
      putUtf8(out, 0x10000 + ((char32_t(pendingHigh) - 0xD800) << 10) + (char32_t(unit) - 0xDC00));
    else
      putUtf8(out, kReplacement);
    pendingHigh = 0;
  } else {
    putUtf8(out, unit);
  }
  return out;
}

}  // namespace utf16
