/*
 * Looks up reflected component types and their members by walking the chain of base links. A type
 * may be registered before its base, so every add or setBase runs resolveBases again, which fills
 * whichever links have become findable.
 */
#include "engine/core/Reflection.h"

#include <cassert>

namespace engine {

// Own fields are searched before the base's, so a derived field hides an inherited one of the same
// name.
const FieldInfo* TypeInfo::findField(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (auto& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (auto& m : t->methods)
      if (m.name == n) return &m;
  return nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base())
    if (t == &other) return true;
  return false;
}

namespace reflection_detail {
void setBase(TypeInfo& info, std::type_index base) {
  info.baseType = base;
  Registry::instance().resolveBases();
}
}  // namespace reflection_detail

Registry& Registry::instance() {
  static Registry r;
  return r;
}

TypeInfo& Registry::add(std::unique_ptr<TypeInfo> info) {
  assert(!find(info->name) && "component type registered twice: keep one SC_COMPONENT per type");
  types_.push_back(std::move(info));
  resolveBases();
  return *types_.back();
}

// A linked base is not looked up again; one not yet registered stays null until a later call.
void Registry::resolveBases() {
  for (auto& t : types_)
    if (!t->base_ && t->baseType != typeid(void)) t->base_ = find(t->baseType);
}

const TypeInfo* Registry::find(std::string_view name) const {
  for (auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

const TypeInfo* Registry::find(std::type_index type) const {
  for (auto& t : types_)
    if (t->type == type) return t.get();
  return nullptr;
}

}  // namespace engine
