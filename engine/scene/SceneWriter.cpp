/*
 * Writes a live object and its descendants as scene JSON. A first pass numbers the tree from 1,
 * and a second writes each object with its components, passing this writer to the field functions
 * as their context. The numbering has to be complete before any field is written, because a
 * reference may point to an object later in the order.
 */
#include "engine/scene/SceneWriter.h"

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"

namespace engine {

using nlohmann::json;

json SceneWriter::write(GameObject& root) {
  number(root);
  json objects = json::array();
  for (size_t i = 0; i < order_.size(); ++i) {
    PathScope scope(*this, "objects/" + std::to_string(i));
    objects.push_back(writeObject(*order_[i], i == 0));
  }
  return {{"objects", std::move(objects)}};
}

void SceneWriter::number(GameObject& go) {
  order_.push_back(&go);
  ids_[&go] = static_cast<int>(order_.size());
  for (Transform* c : go.transform().children()) number(c->gameObject());
}

// Objects outside the tree get ids after the tree's own and are kept in externals_, so a repeated
// reference gives the same id. With 3 objects in the tree and no externals yet, the first gets 4.
json SceneWriter::idOf(const GameObject* object) {
  if (!object) return nullptr;
  if (auto it = ids_.find(object); it != ids_.end()) return it->second;
  for (auto& [id, ref] : externals_)
    if (ref.get() == object) return id;
  int id = static_cast<int>(order_.size() + externals_.size()) + 1;
  externals_.emplace(id, Ref<GameObject>(const_cast<GameObject*>(object)));
  return id;
}

json SceneWriter::writeObject(GameObject& go, bool isRoot) {
  const Transform& t = go.transform();
  Vector3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
  json out = {{"id", ids_[&go]},          {"name", go.name()},         {"tag", go.tag()},
              {"layer", go.layer()},      {"active", go.activeSelf()}, {"position", {p.x, p.y, p.z}},
              {"rotation", {e.x, e.y, e.z}}, {"scale", {s.x, s.y, s.z}}};
  // The root's own parent, if any, lies outside the tree and has no number, so it is left out.
  if (!isRoot) out["parent"] = ids_[&t.parent()->gameObject()];
  json components = json::array();
  for (size_t i = 0; i < go.components().size(); ++i) {
    PathScope scope(*this, "components/" + std::to_string(i));
    components.push_back(writeComponent(*go.components()[i]));
  }
  out["components"] = std::move(components);
  return out;
}

json SceneWriter::writeComponent(const Component& c) {
  const TypeInfo* type = c.typeInfo();
  if (!type) {
    error("a component of '" + c.gameObject().name() + "' has no registered type, so it cannot be copied");
    // The null entry keeps later components at the index their paths use.
    return nullptr;
  }
  json fields = json::object();
  // Base types first, as their fields are declared first.
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = type; t; t = t->base()) chain.insert(chain.begin(), t);
  for (const TypeInfo* t : chain)
    for (auto& f : t->fields) {
      PathScope scope(*this, "fields/" + f.name);
      fields[f.name] = f.write(c, *this);
    }
  return {{"type", type->name}, {"enabled", c.enabled()}, {"fields", std::move(fields)}};
}

}  // namespace engine
