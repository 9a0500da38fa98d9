#include "engine/scene/SceneFile.h"

#include "engine/core/OutsideJson.h"

namespace engine {
namespace {

// nlohmann reports the byte it stopped at; people want the line and column of their editor.
std::string lineAndColumn(const std::string& text, size_t byte) {
  size_t line = 1, column = 1;
  size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Keeps the reason ("syntax error while parsing value - ...") and drops nlohmann's own prefix.
std::string reason(const std::string& what) {
  size_t at = what.find("column ");
  size_t colon = at == std::string::npos ? std::string::npos : what.find(": ", at);
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

SceneFile SceneFile::parse(const std::string& text, std::string file) {
  SceneFile out;
  out.file = std::move(file);
  if (std::string problem = jsonBoundsProblem(text); !problem.empty()) {
    out.errors.push_back({out.file, "", "not read: " + problem});
    return out;
  }
  try {
    out.json = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    out.errors.push_back({out.file, "", lineAndColumn(text, e.byte) + ": malformed JSON: " + reason(e.what())});
  } catch (const std::exception& e) {
    out.errors.push_back({out.file, "", std::string("malformed JSON: ") + e.what()});
  }
  return out;
}

}  // namespace engine
