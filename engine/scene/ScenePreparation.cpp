#include "engine/scene/ScenePreparation.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <unordered_set>

#include "engine/core/Reflection.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/SceneValidator.h"

namespace engine {
namespace {

// Reading fills 0 to 0.5, parsing jumps to 0.6 and checking fills the rest up to 0.9; warming
// reports nothing. A check that is halfway gives 0.6 + 0.3 * 0.5 = 0.75.
constexpr float kRead = 0.5f;
constexpr float kParsed = 0.6f;
constexpr float kChecked = 0.9f;

// Prefabs shared by many objects are visited once.
void collectWarmValues(const SceneDocument& doc, std::unordered_set<const SceneDocument*>& seen,
                       std::vector<const FieldSpec*>& out) {
  if (!seen.insert(&doc).second) return;
  for (const ObjectSpec& object : doc.objects) {
    if (object.prefab) collectWarmValues(*object.prefab, seen, out);
    for (const ComponentSpec& component : object.components)
      for (const FieldSpec& f : component.fields)
        if (f.field->warm) out.push_back(&f);
  }
}

}  // namespace

ScenePreparation::ScenePreparation(std::filesystem::path file, std::string display, FileReader reader,
                                   PrefabLibrary& prefabs, std::function<void(float)> onProgress)
    : file_(std::move(file)),
      display_(std::move(display)),
      reader_(reader ? std::move(reader) : FileReader(readFileInChunks)),
      prefabs_(prefabs),
      onProgress_(std::move(onProgress)) {}

void ScenePreparation::report(float p) const {
  if (onProgress_) onProgress_(p);
}

bool ScenePreparation::step() {
  switch (stage_) {
    case Stage::Read:
      read();
      break;
    case Stage::Check:
      check();
      break;
    case Stage::Warm:
      warm();
      break;
    case Stage::Done:
      break;
  }
  return done();
}

void ScenePreparation::read() {
  auto text = reader_(file_, [this](double f) { report(kRead * static_cast<float>(std::clamp(f, 0.0, 1.0))); });
  if (!text) {
    out_.errors.push_back({display_, "", "cannot read the scene file"});
    stage_ = Stage::Done;
    return;
  }
  report(kRead);
  if (prefabs_.vouchesFor(file_, *text)) {
    out_.document = SceneValidator(prefabs_).prepareVouched(*text, display_, out_.errors);
    if (out_.document) {
      out_.vouched = true;
      report(kChecked);
      findWarmValues();
      return;
    }
  }
  parsed_ = SceneFile::parse(*text, display_);
  report(kParsed);
  stage_ = Stage::Check;
}

void ScenePreparation::findWarmValues() {
  if (out_.document) {
    std::unordered_set<const SceneDocument*> seen;
    collectWarmValues(*out_.document, seen, toWarm_);
  }
  stage_ = toWarm_.empty() ? Stage::Done : Stage::Warm;
}

void ScenePreparation::check() {
  SceneValidator validator(prefabs_);
  out_.document = validator.prepare(std::move(*parsed_), out_.errors, [this](double f) {
    report(kParsed + (kChecked - kParsed) * static_cast<float>(f));
  });
  parsed_.reset();
  findWarmValues();
}

// What costs time to make for a value (a synthesised clip) is made here, before the switch,
// which sets every field in one frame and then only picks it up.
void ScenePreparation::warm() {
  if (valuesBeside_) {
    // On a thread of their own: the scene is ready without waiting for its music, and the
    // switch, which sets the values, waits only for what is not made by then.
    auto values = std::move(toWarm_);
    out_.warming.push_back(std::async(std::launch::async, [values, doc = out_.document] {
                             for (const FieldSpec* f : values) f->field->warm(f->value);
                           }).share());
    stage_ = Stage::Done;
    return;
  }
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::duration<double, std::milli>(kValueSliceMs);
  do {
    const FieldSpec& f = *toWarm_[warmed_++];
    f.field->warm(f.value);
  } while (warmed_ < toWarm_.size() && Clock::now() < until);
  if (warmed_ == toWarm_.size()) stage_ = Stage::Done;
}

}  // namespace engine
