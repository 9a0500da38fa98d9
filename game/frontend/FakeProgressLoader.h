#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/AsyncOperation.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

/// What the four loading screens share: a bar that first fills in fixed fake steps, then loads
/// the next scene asynchronously while the bar shows the real progress in its upper half.
class FakeProgressLoader : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> slider;
  engine::Ref<engine::Text> progressText;

  /// Starts the asynchronous load routine for sceneIndex.
  void LoadLevel(int sceneIndex);
  /// Loads sceneIndex on the loading thread; every frame until it is done the bar shows
  /// 0.5 + 0.5 x progress. The scene switch ends this screen.
  engine::Routine LoadAsynchronouly(int sceneIndex);
  /// The fake-progress routine: the screen's fixed steps, then LoadLevel with its next scene.
  virtual engine::Routine Delay() = 0;
  /// The load the screen started last (a never-started, done operation before the first).
  const engine::AsyncOperation& currentLoad() const { return load_; }

 protected:
  /// The bar's text back to "0%".
  void showZero();
  /// One fake step: the fill grows by 0.17 and the text follows.
  void step();
  /// Loading2 and loding also write the raw progress to the log every frame.
  virtual bool logsProgress() const { return false; }

 private:
  void show(float fill);

  engine::AsyncOperation load_;
};
