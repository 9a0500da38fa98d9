#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Deepest nesting a document read from outside may have; the game's own files stay under 10.
inline constexpr int kMaxJsonDepth = 64;
/// Largest document read from outside, in bytes; the biggest scene is well under 1 MB.
inline constexpr std::size_t kMaxJsonBytes = 8u << 20;
/// Longest piece of a value an error line quotes.
inline constexpr std::size_t kMaxExcerptChars = 80;

/// Parses a document that came from outside the program (a file, the network). Never throws:
/// a document over maxBytes, nested deeper than kMaxJsonDepth, holding a number no double can
/// hold, or not JSON at all gives nullopt with a one-line reason in error.
std::optional<nlohmann::json> parseOutsideJson(std::string_view text, std::string& error,
                                               std::size_t maxBytes = kMaxJsonBytes);

/// Reads file through the bounded reader and parses it as a JSON object. On failure gives nullopt
/// with "<file>: <why>" in error (unreadable, not a regular file, too big, not a JSON object).
std::optional<nlohmann::json> readOutsideJsonObject(const std::filesystem::path& file, std::string& error);

/// Why text is too big or too deeply nested to parse, or "" when it is within the bounds.
std::string jsonBoundsProblem(std::string_view text, std::size_t maxBytes = kMaxJsonBytes);

/// How deep text nests arrays and objects, counted without parsing (strings are skipped).
int jsonNestingDepth(std::string_view text);

/// value's JSON text for an error line, cut to about maxChars with "..." when longer.
std::string jsonExcerpt(const nlohmann::json& value, std::size_t maxChars = kMaxExcerptChars);

/// text cut to about maxChars with "..." when longer, for quoting in an error line.
std::string textExcerpt(std::string_view text, std::size_t maxChars = kMaxExcerptChars);

}  // namespace engine
