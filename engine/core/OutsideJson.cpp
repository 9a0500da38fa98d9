#include "engine/core/OutsideJson.h"

#include <exception>

#include "engine/core/BoundedFile.h"

namespace engine {

int jsonNestingDepth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

std::string jsonBoundsProblem(std::string_view text, std::size_t maxBytes) {
  if (text.size() > maxBytes)
    return "it is " + std::to_string(text.size()) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
  // The parser itself copes with any depth, but everything that walks the value afterwards
  // (printing, reading fields, freeing) recurses, so depth is refused before parsing.
  if (int depth = jsonNestingDepth(text); depth > kMaxJsonDepth)
    return "it nests " + std::to_string(depth) + " levels deep, more than the " + std::to_string(kMaxJsonDepth) +
           " allowed";
  return {};
}

std::optional<nlohmann::json> parseOutsideJson(std::string_view text, std::string& error, std::size_t maxBytes) {
  error = jsonBoundsProblem(text, maxBytes);
  if (!error.empty()) return std::nullopt;
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Syntax errors and numbers too large for a double both land here.
    error = textExcerpt(e.what(), 200);
  } catch (const std::exception& e) {
    error = textExcerpt(e.what(), 200);
  }
  return std::nullopt;
}

std::string textExcerpt(std::string_view text, std::size_t maxChars) {
  if (text.size() <= maxChars) return std::string(text);
  std::size_t cut = maxChars;
  // Never split a UTF-8 sequence: step back over continuation bytes.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

std::string jsonExcerpt(const nlohmann::json& value, std::size_t maxChars) {
  // Values big enough to matter are lists and objects; printing only their first members keeps
  // the work as small as the excerpt.
  if (value.is_array() || value.is_object()) {
    std::string text(1, value.is_array() ? '[' : '{');
    bool first = true;
    for (auto it = value.begin(); it != value.end() && text.size() <= maxChars; ++it) {
      if (!first) text += ",";
      first = false;
      if (value.is_object()) text += nlohmann::json(it.key()).dump() + ":";
      text += jsonExcerpt(*it, maxChars);
    }
    text += value.is_array() ? ']' : '}';
    return textExcerpt(text, maxChars);
  }
  return textExcerpt(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), maxChars);
}

std::optional<nlohmann::json> readOutsideJsonObject(const std::filesystem::path& file, std::string& error) {
  std::string why;
  std::optional<std::string> text = readBoundedFile(file, kMaxJsonBytes, why);
  if (!text) {
    error = file.string() + ": " + why;
    return std::nullopt;
  }
  std::optional<nlohmann::json> parsed = parseOutsideJson(*text, why);
  if (!parsed || !parsed->is_object()) {
    error = file.string() + ": not a JSON object" + (why.empty() ? "" : " (" + why + ")");
    return std::nullopt;
  }
  return parsed;
}

}  // namespace engine
