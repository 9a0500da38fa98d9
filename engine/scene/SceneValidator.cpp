/*
 * Turns parsed scene or prefab JSON into a SceneDocument in two stages. A reading pass collects
 * objects, components and raw field values; later passes check size, parents, root and field
 * values over the collected whole, because a reference may name an object further down the file.
 * Problems go to one shared error list and mostly let the work go on, so that one run can report
 * many, and the document is handed out only if that list did not grow. A second entry, for vouched
 * text, does just the prefab lookups and the root check.
 */
#include "engine/scene/SceneValidator.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/scene/SceneLimits.h"
#include "engine/scene/VouchedReader.h"

namespace engine {

using nlohmann::json;
using codec_detail::jsonTypeName;

namespace {

// FieldKind::Enum does not say which enum a field has, so value() uses this empty one to select
// the enum codec.
enum class AnyEnum {};

// Int refuses a number written with a fraction, even 2.0, while Float takes both 2 and 2.5. None
// wants null, which is also what call() passes when the call has no "arg".
bool argFits(const json& j, ArgKind want) {
  switch (want) {
    case ArgKind::None: return j.is_null();
    case ArgKind::Int: return j.is_number_integer();
    case ArgKind::Float: return j.is_number();
    case ArgKind::Bool: return j.is_boolean();
    case ArgKind::Text: return j.is_string();
  }
  return false;
}

std::string child(const std::string& path, const std::string& key) { return path + "/" + pointerSegment(key); }

}  // namespace

// Runs the field codecs themselves on scratch values, so that a value is judged in exactly the
// words the loader would use; references are checked against the ids of the file instead of
// live objects.
class SceneValidator::CheckContext : public SerializationContext {
 public:
  CheckContext(SceneValidator& v, std::string at) : v_(v) { path = std::move(at); }

  // The result is nullptr even for a valid id, since no live object exists during a check; the
  // outcome shows only in the errors. Null is an empty reference and passes.
  GameObject* resolveObject(const json& id) override {
    if (id.is_null()) return nullptr;
    if (!id.is_number_integer()) error(notAnIdMessage(id));
    else if (!v_.known(id.get<long long>())) error(danglingIdMessage(id.get<long long>()));
    return nullptr;
  }
  json idOf(const GameObject*) override { return nullptr; }
  void checkPrefab(const std::string& prefabPath) override { v_.checkPrefabRef(prefabPath, path); }
  void error(const std::string& message) override { v_.error(path, message); }

  template <class T>
  bool as(const json& j, T& out) {
    // Success is judged by whether the error list grew, so a codec has to report a refused value
    // through this context. After false, out may hold anything; callers copy it on only after
    // true.
    size_t before = v_.errors_->size();
    FieldCodec<T>::read(out, j, *this);
    return v_.errors_->size() == before;
  }
  template <class T>
  void as(const json& j) {
    T scratch{};
    as(j, scratch);
  }

  // The value read is thrown away here and only the errors remain. The element kind matters for
  // List alone.
  void value(FieldKind kind, FieldKind element, const json& j) {
    switch (kind) {
      case FieldKind::Int: return as<int>(j);
      case FieldKind::Float: return as<float>(j);
      case FieldKind::Bool: return as<bool>(j);
      case FieldKind::Text: return as<std::string>(j);
      case FieldKind::Vector2: return as<Vector2>(j);
      case FieldKind::Vector3: return as<Vector3>(j);
      case FieldKind::Quaternion: return as<Quaternion>(j);
      case FieldKind::Color: return as<Color>(j);
      case FieldKind::Enum: return as<AnyEnum>(j);
      // Which component a reference needs is known only to the field's own codec: the loader
      // checks that part when it sets the field.
      case FieldKind::ObjectRef:
      case FieldKind::ComponentRef: return as<Ref<GameObject>>(j);
      case FieldKind::Prefab: return as<PrefabRef>(j);
      case FieldKind::Event: return event(j);
      case FieldKind::List: return list(element, j);
    }
  }

 private:
  void list(FieldKind element, const json& j) {
    if (!j.is_array()) {
      error("expected a list, found " + jsonTypeName(j));
      return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
      PathScope scope(*this, std::to_string(i));
      // A field describes one level of element kind, so for a list of lists the inner values are
      // checked only for being lists. Passing List on to value() would leave it without a kind for
      // the inner elements.
      if (element != FieldKind::List) value(element, element, j[i]);
      else if (!j[i].is_array()) error("expected a list, found " + jsonTypeName(j[i]));
    }
  }

  void event(const json& j) {
    if (!j.is_array()) {
      error("expected a list of calls, found " + jsonTypeName(j));
      return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
      PathScope scope(*this, std::to_string(i));
      call(j[i]);
    }
  }

  void call(const json& c) {
    // The order of the tests matters: operator[] on a const json requires the key to exist, so
    // contains() must come before it. "arg" is not demanded, since a method may take none.
    if (!c.is_object() || !c.contains("target") || !c.contains("component") || !c.contains("method") ||
        !c["component"].is_string() || !c["method"].is_string()) {
      error("expected a call {\"target\": id, \"component\": type, \"method\": name, \"arg\": value}");
      return;
    }
    const json& target = c["target"];
    // A call without a target is accepted as it is, and its component and method names are not
    // looked up.
    if (target.is_null()) return;
    if (!target.is_number_integer()) return error(notAnIdMessage(target));
    const KnownObject* object = v_.known(target.get<long long>());
    if (!object) return error(danglingIdMessage(target.get<long long>()));
    std::string typeName = c["component"].get<std::string>();
    std::string methodName = c["method"].get<std::string>();
    const TypeInfo* type = Registry::instance().find(typeName);
    // A component matches when its type is the named one or derives from it, so a call may name a
    // base type. An unregistered type name leaves type null, which skips the search and gives the
    // same message as a missing component.
    bool present = type && std::any_of(object->components.begin(), object->components.end(),
                                       [type](const TypeInfo* t) { return t && t->isA(*type); });
    if (!present) return error("object '" + object->name + "' has no " + typeName + " component");
    // The method is looked up on the type the call names, not on the type of the component that
    // matched.
    const MethodInfo* method = type->findMethod(methodName);
    if (!method) return error(typeName + " has no method '" + methodName + "' reachable by name");
    if (!argFits(c.contains("arg") ? c["arg"] : json(), method->arg))
      error("argument of " + typeName + "." + methodName + " has the wrong type");
  }

  SceneValidator& v_;
};

SceneValidator::SceneValidator(PrefabLibrary& prefabs, ValidateOptions options)
    : prefabs_(prefabs), options_(std::move(options)) {}

void SceneValidator::error(const std::string& path, const std::string& message) {
  // Needs both doc_ and errors_ to be set: run() creates the document before its first call here,
  // and prepareVouched() sets both before checkRoot().
  errors_->push_back({doc_->file, path, message});
}

std::shared_ptr<const SceneDocument> SceneValidator::prepare(const SceneFile& file, SceneErrors& errors,
                                                             const Progress& onProgress) {
  takeValues_ = false;
  return run(file, errors, onProgress);
}

std::shared_ptr<const SceneDocument> SceneValidator::prepare(SceneFile&& file, SceneErrors& errors,
                                                             const Progress& onProgress) {
  // Allows readComponent() to move values out of the JSON. That is only right for an rvalue, whose
  // owner has given up the contents.
  takeValues_ = true;
  return run(file, errors, onProgress);
}

std::shared_ptr<const SceneDocument> SceneValidator::run(const SceneFile& file, SceneErrors& errors,
                                                         const Progress& onProgress) {
  errors_ = &errors;
  // The caller's list may already hold errors of other files, so only growth counts: with 2 errors
  // at the start, a file without problems still ends at 2 and gets its document.
  errorsAtStart_ = errors.size();
  // Without JSON there is nothing to check. The file's own errors are complete entries and are
  // copied directly; error() could not be used yet, as doc_ is not set.
  if (!file.json) {
    errors.insert(errors.end(), file.errors.begin(), file.errors.end());
    return nullptr;
  }
  doc_ = std::make_shared<SceneDocument>();
  doc_->file = file.file;
  const json& root = *file.json;
  if (!root.is_object()) {
    error("", "expected an object {\"objects\": [...]}, found " + jsonTypeName(root));
    return nullptr;
  }
  for (auto& [key, v] : root.items())
    if (key != "objects") error(child("", key), "unknown key '" + key + "'");
  if (!root.contains("objects")) error("", "missing the \"objects\" list");
  else readObjects(root["objects"]);
  // The size check comes first because the passes after it take time in proportion to the objects
  // and fields. Those passes in turn need every object read, as parents and references are looked
  // up by id.
  if (!checkLimits()) return nullptr;
  checkParents();
  checkRoot();
  checkValues(onProgress);
  if (errors.size() != errorsAtStart_) return nullptr;
  return doc_;
}

std::shared_ptr<const SceneDocument> SceneValidator::prepareVouched(const std::string& text, const std::string& file,
                                                                    SceneErrors& errors) {
  std::shared_ptr<SceneDocument> doc = readVouchedDocument(text, file);
  if (!doc) return nullptr;
  auto& stack = options_.prefabStack;
  for (ObjectSpec& spec : doc->objects) {
    if (spec.prefabPath.empty()) continue;
    // From here on, each doubt about a prefab (a bad path, one that is already being prepared, an
    // entry not vouched for) returns nullptr without an error, so that the caller can fall back to
    // the full check.
    if (!PrefabLibrary::pathProblem(spec.prefabPath).empty()) return nullptr;
    std::string key = PrefabLibrary::normalise(spec.prefabPath);
    if (std::find(stack.begin(), stack.end(), key) != stack.end()) return nullptr;
    auto entry = prefabs_.get(key, stack);
    if (!entry->vouched) return nullptr;
    spec.prefab = entry->document;
  }
  // checkRoot() is run for the rootIndex it fills in as well as for its checks. Its errors go to a
  // local list, which keeps the caller's list untouched; errors_ must be pointed back before that
  // local list goes out of scope.
  SceneErrors found;
  errors_ = &found;
  doc_ = doc;
  checkRoot();
  errors_ = &errors;
  if (!found.empty()) return nullptr;
  return doc_;
}

bool SceneValidator::checkLimits() {
  SceneCounts built = countBuilt(*doc_);
  struct Bound {
    const char* what;
    std::uint64_t count, limit;
  };
  const Bound bounds[] = {{"objects", built.objects, SceneLimits::kMaxObjects},
                          {"components", built.components, SceneLimits::kMaxComponents},
                          {"colliders", built.colliders, SceneLimits::kMaxColliders}};
  bool ok = true;
  // All bounds are tested before returning, so a file past several limits hears of each. A count
  // equal to its limit passes.
  for (const Bound& b : bounds) {
    if (b.count <= b.limit) continue;
    error("/objects", std::string("builds ") + std::to_string(b.count) + " " + b.what + ", more than the " +
                          std::to_string(b.limit) + " a file may build");
    ok = false;
  }
  // Past a limit nothing more is checked: the file is refused and every further check would
  // cost time in proportion to what it asks for.
  return ok;
}

void SceneValidator::readObjects(const json& list) {
  if (!list.is_array()) {
    error("/objects", "expected a list of objects, found " + jsonTypeName(list));
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) readObject(list[i], "/objects/" + std::to_string(i));
}

void SceneValidator::readObject(const json& j, const std::string& path) {
  if (!j.is_object()) {
    error(path, "expected an object, found " + jsonTypeName(j));
    return;
  }
  ObjectSpec spec;
  spec.path = path;
  // Stays false for a missing, mistyped or out-of-range id. The other keys are still read in that
  // case, so their errors appear in the same run.
  bool idOk = false;
  for (auto& [key, v] : j.items()) {
    std::string at = child(path, key);
    if (key == "id") {
      // The first comparison catches ids that change when narrowed: 4294967297 becomes 1 as an int
      // and differs. It misses huge unsigned values, as 18446744073709551615 reads as -1 in both
      // types, so those are refused by the unsigned test.
      idOk = v.is_number_integer() && v.get<long long>() == v.get<int>() &&
             !(v.is_number_unsigned() && v.get<unsigned long long>() > 0x7fffffffULL);
      if (idOk) spec.id = v.get<int>();
      else if (v.is_number_integer()) error(at, "expected an object id from -2147483648 to 2147483647, found " + v.dump());
      else error(at, "expected an integer id, found " + jsonTypeName(v));
    } else if (key == "prefab") {
      readPrefab(spec, v, at);
    } else if (key == "components") {
      readComponents(spec, v, at);
    } else if (!readHeader(spec, key, v, at)) {
      error(at, "unknown key '" + key + "'");
    }
  }
  if (!j.contains("id")) error(path, "missing the integer \"id\" every object needs");
  // An object without a usable id cannot be entered in byId and is dropped; the error already
  // reported keeps the document from being returned.
  if (!idOk) return;
  // The index stored is the one the push_back below will fill, so nothing may be added to objects
  // in between. For a duplicate, emplace keeps the first entry, which lets the message name the
  // earlier object.
  auto [it, added] = doc_->byId.emplace(spec.id, doc_->objects.size());
  if (!added) {
    error(path + "/id", "duplicate id " + std::to_string(spec.id) + " (also used by " +
                            doc_->objects[it->second].path + ")");
    return;
  }
  doc_->objects.push_back(std::move(spec));
}

// Name, tag, layer, active flag, transform and parent; false for a key that is none of them.
bool SceneValidator::readHeader(ObjectSpec& spec, const std::string& key, const json& v, const std::string& at) {
  CheckContext ctx(*this, at);
  if (key == "name" || key == "tag") {
    std::string text;
    if (ctx.as(v, text)) (key == "name" ? spec.name : spec.tag) = text;
  } else if (key == "layer") {
    int layer = 0;
    // True means that the key was recognised, not that its value was good. Returning false here
    // would add an "unknown key" error to the codec's own.
    if (!ctx.as(v, layer)) return true;
    if (layer < 0 || layer > 31) error(at, "expected a layer from 0 to 31, found " + std::to_string(layer));
    else spec.layer = layer;
  } else if (key == "active") {
    bool active = true;
    if (ctx.as(v, active)) spec.active = active;
  } else if (key == "position" || key == "scale") {
    Vector3 p;
    if (ctx.as(v, p)) (key == "position" ? spec.position : spec.scale) = p;
  } else if (key == "rotation") {
    Quaternion q;
    Vector3 euler;
    // The value has to satisfy the Quaternion codec and is then read again as a Vector3, the form
    // the document keeps. If the first read fails, the second is skipped, so the problem is
    // reported once.
    if (ctx.as(v, q) && ctx.as(v, euler)) spec.rotation = euler;
  } else if (key == "parent") {
    // Ids are 32 bits; a wider number must not quietly name another object.
    bool fits = v.is_number_integer() && v.get<long long>() == v.get<int>() &&
                !(v.is_number_unsigned() && v.get<unsigned long long>() > 0x7fffffffULL);
    // Only the number is checked here. Whether an object has that id is left to checkParents(),
    // since the parent may come later in the file. A null parent falls through without an error
    // and leaves the object parentless.
    if (fits) spec.parent = v.get<int>();
    else if (v.is_number_integer()) error(at, "expected an object id from -2147483648 to 2147483647, found " + v.dump());
    else if (!v.is_null()) error(at, notAnIdMessage(v));
  } else {
    return false;
  }
  return true;
}

void SceneValidator::readPrefab(ObjectSpec& spec, const json& v, const std::string& at) {
  if (!v.is_string()) {
    error(at, "expected a prefab path, found " + jsonTypeName(v));
    return;
  }
  // The path is kept even if the lookup below fails; spec.prefab is set only when the prefab is
  // usable.
  spec.prefabPath = v.get<std::string>();
  auto entry = structuralPrefab(spec.prefabPath, at);
  if (entry) spec.prefab = entry->document;
}

void SceneValidator::readComponents(ObjectSpec& spec, const json& v, const std::string& at) {
  if (!v.is_array()) {
    error(at, "expected a list of components, found " + jsonTypeName(v));
    return;
  }
  for (size_t i = 0; i < v.size(); ++i) readComponent(spec, v[i], at + "/" + std::to_string(i));
}

// Problems with the type end the reading and drop the component, because without a type no field
// name can be looked up. A bad "enabled" or "fields" is reported and the component is still kept.
void SceneValidator::readComponent(ObjectSpec& spec, const json& j, const std::string& path) {
  if (!j.is_object()) {
    error(path, "expected a component {\"type\": name, \"fields\": {...}}, found " + jsonTypeName(j));
    return;
  }
  ComponentSpec comp;
  comp.path = path;
  for (auto& [key, v] : j.items())
    if (key != "type" && key != "enabled" && key != "fields") error(child(path, key), "unknown key '" + key + "'");
  if (!j.contains("type") || !j["type"].is_string()) {
    error(path + "/type", "expected a component type name, found " +
                              (j.contains("type") ? jsonTypeName(j["type"]) : std::string("nothing")));
    return;
  }
  std::string typeName = j["type"].get<std::string>();
  comp.type = Registry::instance().find(typeName);
  if (!comp.type) return error(path + "/type", "unknown component type '" + typeName + "'");
  if (!comp.type->create) return error(path + "/type", "component type '" + typeName + "' is abstract and cannot be added");
  if (j.contains("enabled")) {
    CheckContext ctx(*this, path + "/enabled");
    ctx.as(j["enabled"], comp.enabled);
  }
  if (j.contains("fields")) {
    const json& fields = j["fields"];
    if (!fields.is_object()) {
      error(path + "/fields", "expected an object of field values, found " + jsonTypeName(fields));
    } else {
      const std::string fieldsAt = path + "/fields";
      // Only the field names are checked in this loop. The values are stored with their paths and
      // judged by checkValues() once all the ids of the file are known.
      for (auto& [name, v] : fields.items()) {
        std::string at = child(fieldsAt, name);
        const FieldInfo* field = comp.type->findField(name);
        if (!field) error(at, typeName + " has no field '" + name + "'");
        // The parsed file is thrown away after this: its values move into the document.
        else if (takeValues_) comp.fields.push_back({field, std::move(const_cast<json&>(v)), std::move(at)});
        else comp.fields.push_back({field, v, std::move(at)});
      }
    }
  }
  spec.components.push_back(std::move(comp));
}

void SceneValidator::checkParents() {
  // Holds every member of a cycle already reported, so that a cycle gives one error. With parents
  // 1→2→3→1, the walk from 1 collects {1, 2, 3} and reports it; 2 and 3 are then skipped.
  std::set<int> inReportedCycle;
  for (auto& spec : doc_->objects) {
    if (!spec.parent) continue;
    if (!doc_->find(*spec.parent)) {
      error(spec.path + "/parent", danglingIdMessage(*spec.parent));
      continue;
    }
    if (inReportedCycle.count(spec.id)) continue;
    std::vector<int> chain{spec.id};
    const ObjectSpec* up = doc_->find(*spec.parent);
    // The length bound ends walks that run into a cycle without belonging to it. With 4→1→2→1 the
    // walk from 4 never meets 4 again; it stops when the chain holds more ids than there are
    // objects, and 4 gets no error.
    while (up && up->id != spec.id && chain.size() <= doc_->objects.size()) {
      chain.push_back(up->id);
      // A missing parent further up ends the walk quietly, since it is reported for the object
      // that names it.
      up = up->parent ? doc_->find(*up->parent) : nullptr;
    }
    if (up && up->id == spec.id) {
      error(spec.path + "/parent", "parent cycle: object " + std::to_string(spec.id) + " would be its own ancestor");
      inReportedCycle.insert(chain.begin(), chain.end());
    }
  }
}

void SceneValidator::checkRoot() {
  for (size_t i = 0; i < doc_->objects.size(); ++i) {
    auto& spec = doc_->objects[i];
    if (spec.parent) continue;
    // The first parentless object becomes the root, in scenes too. Further ones are accepted in a
    // scene, but each is an error in a prefab.
    if (doc_->rootIndex < 0) doc_->rootIndex = static_cast<int>(i);
    else if (options_.isPrefab)
      error(spec.path, "a prefab has one root, the first object without a parent (" +
                           doc_->objects[static_cast<size_t>(doc_->rootIndex)].path + "): give this object a parent");
  }
  // Reached when every object names a parent, for instance when they form a cycle. An empty prefab
  // gets its own message below.
  if (options_.isPrefab && doc_->rootIndex < 0 && !doc_->objects.empty())
    error("", "a prefab needs one object without a parent: its root");
  if (options_.isPrefab && doc_->objects.empty()) error("", "a prefab needs at least one object");
}

void SceneValidator::checkValues(const Progress& onProgress) {
  size_t n = doc_->objects.size();
  for (size_t i = 0; i < n; ++i) {
    for (auto& comp : doc_->objects[i].components) {
      for (auto& f : comp.fields) {
        CheckContext ctx(*this, f.path);
        ctx.value(f.field->kind, f.field->elementKind, f.value);
      }
    }
    if (onProgress) onProgress(static_cast<double>(i + 1) / static_cast<double>(n));
  }
  // With no objects the loop never reports, so completion is signalled here. Otherwise the last
  // object gives 1.0: four objects report 0.25, 0.5, 0.75 and 1.
  if (onProgress && n == 0) onProgress(1.0);
}

const KnownObject* SceneValidator::known(long long id) {
  // Entries are not refreshed, so ids may be looked up only after all objects have been read. The
  // returned pointer stays valid as the cache grows, because an unordered_map does not move its
  // elements. Ids that are not found are not cached.
  if (auto it = knownCache_.find(id); it != knownCache_.end()) return &it->second;
  KnownObject k;
  // The document is asked only if the id survives narrowing to int; otherwise 4294967297 would
  // find object 1.
  if (const ObjectSpec* spec = id == static_cast<int>(id) ? doc_->find(static_cast<int>(id)) : nullptr) {
    k.name = doc_->objectName(*spec);
    k.components = doc_->componentTypes(*spec);
  } else if (auto ext = options_.externals.find(static_cast<int>(id)); ext != options_.externals.end()) {
    k = ext->second;
  } else {
    return nullptr;
  }
  return &knownCache_.emplace(id, std::move(k)).first->second;
}

// Looks up a prefab that an object is built from. Unlike in checkPrefabRef(), a prefab on the
// stack is an error here, because building it would need itself without end. The stack is compared
// by normalised key, while messages quote the path as the file has it.
std::shared_ptr<const PrefabLibrary::Entry> SceneValidator::structuralPrefab(const std::string& prefabPath,
                                                                             const std::string& at) {
  if (auto problem = PrefabLibrary::pathProblem(prefabPath); !problem.empty()) {
    error(at, problem);
    return nullptr;
  }
  std::string key = PrefabLibrary::normalise(prefabPath);
  auto& stack = options_.prefabStack;
  if (std::find(stack.begin(), stack.end(), key) != stack.end()) {
    error(at, "prefab '" + prefabPath + "' contains itself");
    return nullptr;
  }
  auto entry = prefabs_.get(key, stack);
  if (auto problem = PrefabLibrary::entryProblem(prefabPath, *entry); !problem.empty()) {
    error(at, problem);
    reportPrefabErrors(*entry);
    return nullptr;
  }
  return entry;
}

void SceneValidator::checkPrefabRef(const std::string& prefabPath, const std::string& at) {
  if (auto problem = PrefabLibrary::pathProblem(prefabPath); !problem.empty()) return error(at, problem);
  std::string key = PrefabLibrary::normalise(prefabPath);
  auto& stack = options_.prefabStack;
  // A prefab may name itself in a field (something that spawns more of its kind).
  if (std::find(stack.begin(), stack.end(), key) != stack.end()) return;
  auto entry = prefabs_.get(key, stack);
  if (auto problem = PrefabLibrary::entryProblem(prefabPath, *entry); !problem.empty()) {
    error(at, problem);
    reportPrefabErrors(*entry);
  }
}

void SceneValidator::reportPrefabErrors(const PrefabLibrary::Entry& entry) {
  // Ten uses of one broken prefab give ten errors at the places of use, but the prefab's own
  // errors are added once per validator. They already carry their file and path, so they bypass
  // error().
  if (!reportedPrefabs_.insert(entry.file).second) return;
  errors_->insert(errors_->end(), entry.errors.begin(), entry.errors.end());
}

}  // namespace engine
