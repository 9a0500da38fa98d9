/*
 * Totals the objects, components and colliders a document would build, going down into the prefab
 * of each instance. One Counter serves one countBuilt() call and keeps the totals of finished
 * documents by address. Sums saturate at a common cap.
 */
#include "engine/scene/SceneLimits.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Reflection.h"
#include "engine/scene/SceneDocument.h"

namespace engine {
namespace {

// 2^40, about 1.1e12. Two capped values add up to at most 2^41, so no sum can wrap round 64 bits
// before capped() cuts it back.
constexpr std::uint64_t kCap = std::uint64_t{1} << 40;

std::uint64_t capped(std::uint64_t v) { return std::min(v, kCap); }

void add(SceneCounts& to, const SceneCounts& more) {
  to.objects = capped(to.objects + more.objects);
  to.components = capped(to.components + more.components);
  to.colliders = capped(to.colliders + more.colliders);
}

class Counter {
 public:
  Counter() : collider_(Registry::instance().find("Collider")) {}

  // Shared prefab documents are counted once and remembered, so a wide tree of instances costs
  // one pass per distinct prefab.
  SceneCounts count(const SceneDocument& doc) {
    if (auto it = done_.find(&doc); it != done_.end()) return it->second;
    SceneCounts total;
    for (const ObjectSpec& object : doc.objects) {
      // An instance adds no object besides its prefab's own: one plain object and two instances of
      // a 3-object prefab count as 1 + 3 + 3 = 7.
      if (object.prefab)
        add(total, count(*object.prefab));
      else
        total.objects = capped(total.objects + 1);
      for (const ComponentSpec& component : object.components) {
        total.components = capped(total.components + 1);
        // Without a registered "Collider" type collider_ is null and the collider count stays 0.
        if (collider_ && component.type && component.type->isA(*collider_))
          total.colliders = capped(total.colliders + 1);
      }
    }
    done_[&doc] = total;
    return total;
  }

 private:
  const TypeInfo* collider_;
  std::unordered_map<const SceneDocument*, SceneCounts> done_;
};

}  // namespace

SceneCounts countBuilt(const SceneDocument& doc) { return Counter().count(doc); }

}  // namespace engine
