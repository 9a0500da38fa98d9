#pragma once

#include <memory>
#include <string>

#include "engine/scene/SceneDocument.h"

namespace engine {

/// Reads the text of a file the build checked (ValidatedContent) straight into its document, in
/// one pass and without a tree of the whole file: the same objects, components and field values
/// the check would make, with prefab instances named (prefabPath) but not yet looked up.
/// nullptr when the text is not what a checked file looks like (then it is checked as any other).
std::shared_ptr<SceneDocument> readVouchedDocument(const std::string& text, const std::string& file);

}  // namespace engine
