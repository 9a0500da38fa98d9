/*
 * Checks how JSON text from outside is read through parseOutsideJson and how values are quoted in
 * short excerpts. Bad input must come back as an empty optional with a short reason in `error`,
 * while input exactly at the bounds must still parse. The excerpt tests hold the same line on
 * size: long values are cut and end in "...", short ones come back whole.
 */
#include <gtest/gtest.h>

#include "engine/core/OutsideJson.h"

namespace engine {
namespace {

struct Refused {
  const char* name;
  std::string text;
  const char* says;
};

// Builds `inside` wrapped in `depth` brackets on each side: nested(2, '[', ']') gives [[1]].
std::string nested(int depth, char open, char close, const std::string& inside = "1") {
  return std::string(static_cast<size_t>(depth), open) + inside +
         std::string(static_cast<size_t>(depth), close);
}

TEST(OutsideJson, BadDocumentsGiveAShortReasonAndNeverThrow) {
  const Refused cases[] = {
      {"number no double holds", R"({"CappingTime": 1e999})", "number overflow"},
      {"negative overflow", R"([-1e999])", "number overflow"},
      {"syntax", R"({"a": })", "syntax error"},
      {"empty", "", "syntax error"},
      {"lists nested too deep", nested(100000, '[', ']'), "100000 levels deep"},
      {"objects nested too deep", nested(kMaxJsonDepth + 1, '[', ']'), "more than the 64"},
      {"too large", "[" + std::string(kMaxJsonBytes, ' ') + "]", "bytes, more than"},
  };
  for (const Refused& c : cases) {
    std::string error;
    std::optional<nlohmann::json> parsed;
    EXPECT_NO_THROW(parsed = parseOutsideJson(c.text, error)) << c.name;
    EXPECT_FALSE(parsed.has_value()) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    // The reason must stay short even when the input is megabytes of text.
    EXPECT_LE(error.size(), 210u) << c.name;
  }
}

TEST(OutsideJson, DocumentsWithinTheBoundsParse) {
  std::string error;
  auto deepest = parseOutsideJson(nested(kMaxJsonDepth, '[', ']'), error);
  ASSERT_TRUE(deepest.has_value()) << error;
  EXPECT_TRUE(error.empty());
  // Brackets inside strings, escaped quotes included, are no nesting.
  auto text = parseOutsideJson(R"({"a": "[[[[\"[[[[", "b": [1e308]})", error);
  ASSERT_TRUE(text.has_value()) << error;
  EXPECT_EQ((*text)["a"], "[[[[\"[[[[");
  // The object and the two lists around 2 make 3; the eight brackets in the string add nothing.
  EXPECT_EQ(jsonNestingDepth(R"({"a": "[[[[\"[[[[", "b": [[2]]})"), 3);
}

TEST(OutsideJson, ExcerptsAreShortWhateverTheValue) {
  nlohmann::json big = nlohmann::json::array();
  for (int i = 0; i < 300000; ++i) big.push_back(i);
  std::string excerpt = jsonExcerpt(big);
  // The 3 extra characters are the "..." put after the cut.
  EXPECT_LE(excerpt.size(), kMaxExcerptChars + 3);
  EXPECT_TRUE(excerpt.starts_with("[0,1,2,3")) << excerpt;
  EXPECT_TRUE(excerpt.ends_with("...")) << excerpt;
  EXPECT_EQ(jsonExcerpt(nlohmann::json::parse("[1,2]")), "[1,2]");
  EXPECT_EQ(jsonExcerpt(nlohmann::json::parse(R"({"id":7})")), R"({"id":7})");
  // A cut never splits a character in two.
  std::string cut = textExcerpt(std::string(79, 'a') + "ключ", 80);
  // Each Cyrillic letter takes two bytes in UTF-8, so the limit of 80 falls inside the first one
  // and the whole letter is dropped.
  EXPECT_EQ(cut, std::string(79, 'a') + "...");
}

}  // namespace
}  // namespace engine
