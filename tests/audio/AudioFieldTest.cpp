/*
 * Reads the clip field of an audio source from JSON through the registry's field information, as a
 * table of cases. A name sets the clip, null or an empty string clears it, and anything else is
 * reported to the context and leaves the field alone.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Keeps the reported errors for the test to look at. The object and prefab calls are stubs, since
// a clip field is given by name.
class FieldContext : public SerializationContext {
 public:
  GameObject* resolveObject(const nlohmann::json&) override { return nullptr; }
  nlohmann::json idOf(const GameObject*) override { return nullptr; }
  void checkPrefab(const std::string&) override {}
  void error(const std::string& message) override { errors.push_back(message); }
  std::vector<std::string> errors;
};

struct ClipFieldCase {
  const char* label;
  nlohmann::json value;
  const char* clip;   // expected clip name, nullptr for none
  const char* error;  // expected error, nullptr for none
};

class AudioClipField : public testing::TestWithParam<ClipFieldCase> {};

TEST_P(AudioClipField, ReadsBuiltInNamesAndReportsTheRest) {
  World world;
  auto& source = world.createObject("speaker").addComponent<AudioSource>();
  // A clip is set beforehand, so that clearing the field and leaving it alone can be told apart.
  source.clip = AudioClip::named("hit");
  const FieldInfo* f = Registry::instance().find("AudioSource")->findField("clip");
  ASSERT_NE(f, nullptr);
  FieldContext ctx;
  f->read(source, GetParam().value, ctx);
  // The error cases end here, so the null clip in their rows is not compared.
  if (GetParam().error) {
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_EQ(ctx.errors[0], GetParam().error);
    EXPECT_EQ(source.clip->name(), "hit") << "left as it was";
    return;
  }
  EXPECT_TRUE(ctx.errors.empty());
  if (GetParam().clip) {
    ASSERT_NE(source.clip, nullptr);
    EXPECT_EQ(source.clip->name(), GetParam().clip);
    // Written back only for named clips: null and an empty string both read as no clip, so one
    // written value could not match both.
    EXPECT_EQ(f->write(source, ctx), GetParam().value);
  } else {
    EXPECT_EQ(source.clip, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, AudioClipField,
    testing::Values(ClipFieldCase{"Coin", "coin", "coin", nullptr}, ClipFieldCase{"InCar", "inCar", "inCar", nullptr},
                    ClipFieldCase{"Null", nullptr, nullptr, nullptr}, ClipFieldCase{"Empty", "", nullptr, nullptr},
                    ClipFieldCase{"Unknown", "explosion", nullptr, "unknown audio clip 'explosion'"},
                    ClipFieldCase{"Number", 3, nullptr, "expected an audio clip name, found an integer"}),
    [](const auto& name) { return std::string(name.param.label); });

}  // namespace
