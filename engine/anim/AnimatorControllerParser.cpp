/*
 * Turns controller JSON into a checked AnimatorController, or into nullptr with one message that
 * says where the problem is. AnimatorController::loadFile reads and parses the file, then hands
 * the document to fromJson, which runs a fresh Parser over it. The parser reads parameters before
 * layers, and within a layer states before transitions, because later parts name earlier ones and
 * are stored with their indices. Names are resolved here, so an unknown clip, parameter, state or
 * bone stops the load. Objects with unexpected keys are refused too, so a misspelt optional key
 * can't silently fall back to its default.
 */
#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/anim/AnimatorController.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/OutsideJson.h"

namespace engine {
namespace {

using json = nlohmann::json;
// Stands for "from whichever state" in a transition's "from"; state() refuses it as a state name
// so that the two can't be confused.
constexpr std::string_view kAnyState = "Any State";

// Reads one controller document, stopping at the first problem with its JSON path.
class Parser {
 public:
  // Empty means no problem so far. parameters() and mask() return error.empty() as their result,
  // so a failure has to be recorded through fail() before false is returned. It is never reset,
  // hence one Parser per document.
  std::string error;

  // Returns false so that a check can record its problem and leave in one statement. A missing
  // name in the first layer gives "/layers/0/name: missing".
  bool fail(const std::string& path, const std::string& what) {
    // The first message wins, so a later, less exact report can't replace it.
    if (error.empty()) error = path + ": " + what;
    return false;
  }

  // The same for methods that return an index, where -1 is the failure value.
  int failIndex(const std::string& path, const std::string& what) {
    fail(path, what);
    return -1;
  }

  // Runs first on each object: it also proves that the value is an object, which the lookups by
  // key after it rely on.
  bool onlyKeys(const json& obj, const std::string& path, std::initializer_list<const char*> keys) {
    if (!obj.is_object()) return fail(path, "expected an object");
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool known = std::any_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; });
      if (!known) return fail(path + "/" + it.key(), "unknown key");
    }
    return true;
  }

  // A required string. On failure out is left as it was, which lets layer() preload it with a
  // fallback.
  bool text(const json& obj, const char* key, const std::string& path, std::string& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return fail(path + "/" + key, "missing");
    // The type is tested before get_ref, which throws when the value isn't a string.
    if (!it->is_string() || it->get_ref<const std::string&>().empty())
      return fail(path + "/" + key, "expected a non-empty text");
    out = it->get<std::string>();
    return true;
  }

  // When an optional key is absent this succeeds and leaves out alone, so the default is whatever
  // the caller's struct was initialised with.
  bool number(const json& obj, const char* key, const std::string& path, float& out, bool required = false) {
    auto it = obj.find(key);
    if (it == obj.end()) return required ? fail(path + "/" + key, "missing") : true;
    if (!it->is_number()) return fail(path + "/" + key, "expected a number");
    out = it->get<float>();
    return true;
  }

  bool flag(const json& obj, const char* key, const std::string& path, bool& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_boolean()) return fail(path + "/" + key, "expected true or false");
    out = it->get<bool>();
    return true;
  }

  // Checks only presence and type; the caller indexes the list itself. With required false, true
  // can also mean that the key is absent, so callers test contains() before using obj[key] on a
  // const document, where a missing key is not allowed.
  bool array(const json& obj, const char* key, const std::string& path, bool required) {
    auto it = obj.find(key);
    if (it == obj.end()) return required ? fail(path + "/" + key, "missing") : true;
    if (!it->is_array()) return fail(path + "/" + key, "expected a list");
    return true;
  }

  bool parameters(const json& doc, AnimatorController& c) {
    // Two cases leave here: a wrong type, where error is set and the result is false, and an
    // absent list, where it is true.
    if (!array(doc, "parameters", "", false) || !doc.contains("parameters")) return error.empty();
    const json& list = doc["parameters"];
    for (size_t i = 0; i < list.size(); ++i) {
      std::string path = "/parameters/" + std::to_string(i);
      const json& p = list[i];
      AnimatorParameter out;
      std::string type;
      if (!onlyKeys(p, path, {"name", "type", "default"}) || !text(p, "name", path, out.name) ||
          !text(p, "type", path, type))
        return false;
      // Only parameters already read are in c at this point, so the second of two equal names is
      // the one reported.
      if (c.findParameter(out.name) >= 0) return fail(path + "/name", "parameter '" + out.name + "' is declared twice");
      if (!parameterType(p, path, type, out)) return false;
      // The position in this vector is the index that conditions and blends store, so the order
      // must not change after this.
      c.parameters.push_back(std::move(out));
    }
    return true;
  }

  // Each type keeps its default as a float: true becomes 1 and false 0. An int accepts 3 but not
  // 3.0, which the JSON library holds as a floating-point number; a float accepts both.
  bool parameterType(const json& p, const std::string& path, const std::string& type, AnimatorParameter& out) {
    auto def = p.find("default");
    if (type == "float" || type == "int") {
      out.type = type == "float" ? AnimatorParameterType::Float : AnimatorParameterType::Int;
      if (def != p.end() && !(type == "float" ? def->is_number() : def->is_number_integer()))
        return fail(path + "/default", "expected " + std::string(type == "float" ? "a number" : "a whole number"));
      if (def != p.end()) out.defaultValue = def->get<float>();
      return true;
    }
    if (type == "bool" || type == "trigger") {
      out.type = type == "bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger;
      if (def != p.end() && !def->is_boolean()) return fail(path + "/default", "expected true or false");
      if (def != p.end()) out.defaultValue = def->get<bool>() ? 1.0f : 0.0f;
      return true;
    }
    return fail(path + "/type", "'" + type + "' is not float, int, bool or trigger");
  }

  // The returned pointer refers into ClipLibrary, whose deque doesn't move clips when more are
  // added. The clips must be registered before a controller that names them is parsed.
  const Clip* clip(const json& obj, const std::string& path) {
    std::string name;
    if (!text(obj, "clip", path, name)) return nullptr;
    const Clip* c = ClipLibrary::find(name);
    if (!c) fail(path + "/clip", "unknown clip '" + name + "'");
    return c;
  }

  int floatParameter(const AnimatorController& c, const json& obj, const char* key, const std::string& path) {
    std::string name;
    if (!text(obj, key, path, name)) return -1;
    int idx = c.findParameter(name);
    if (idx < 0) return failIndex(path + "/" + key, "unknown parameter '" + name + "'");
    if (c.parameters[idx].type != AnimatorParameterType::Float)
      return failIndex(path + "/" + key, "blend parameter '" + name + "' must be a float");
    return idx;
  }

  bool blend(const AnimatorController& c, const json& b, const std::string& path, AnimatorMotion& m) {
    if (!onlyKeys(b, path, {"parameter", "parameterY", "children"}) || !array(b, "children", path, true)) return false;
    // The presence of "parameterY" alone selects a 2D blend. It also decides which key the
    // children must carry: "position" in 2D, "threshold" in 1D, with the other one refused as
    // unknown.
    bool twoD = b.contains("parameterY");
    m.kind = twoD ? AnimatorMotion::Kind::Blend2D : AnimatorMotion::Kind::Blend1D;
    if ((m.parameterX = floatParameter(c, b, "parameter", path)) < 0) return false;
    if (twoD && (m.parameterY = floatParameter(c, b, "parameterY", path)) < 0) return false;
    const json& kids = b["children"];
    // The upper limit matches the fixed-size weights array that AnimatorLayerPlayer::Playing keeps
    // for a motion's children.
    if (kids.empty() || kids.size() > static_cast<size_t>(AnimatorMotion::kMaxChildren))
      return fail(path + "/children", "a blend takes 1 to " + std::to_string(AnimatorMotion::kMaxChildren) + " clips");
    for (size_t i = 0; i < kids.size(); ++i) {
      std::string kp = path + "/children/" + std::to_string(i);
      AnimatorMotion::Child child;
      if (!onlyKeys(kids[i], kp, {"clip", twoD ? "position" : "threshold"}) || !(child.clip = clip(kids[i], kp)))
        return false;
      if (!twoD && !number(kids[i], "threshold", kp, child.threshold, true)) return false;
      if (twoD && !position(kids[i], kp, child)) return false;
      m.children.push_back(child);
    }
    // One-dimensional children end up in ascending threshold order whatever the file says: 4, 0, 2
    // becomes 0, 2, 4. The stable sort keeps equal thresholds in file order.
    if (!twoD)
      std::stable_sort(m.children.begin(), m.children.end(),
                       [](const auto& a, const auto& b2) { return a.threshold < b2.threshold; });
    return true;
  }

  bool position(const json& kid, const std::string& path, AnimatorMotion::Child& child) {
    auto it = kid.find("position");
    if (it == kid.end()) return fail(path + "/position", "missing");
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
      return fail(path + "/position", "expected [x, y]");
    child.x = (*it)[0].get<float>();
    child.y = (*it)[1].get<float>();
    return true;
  }

  bool state(const AnimatorController& c, const AnimatorLayer& layer, const json& s, const std::string& path,
             AnimatorState& out) {
    if (!onlyKeys(s, path, {"name", "clip", "blend", "speed"}) || !text(s, "name", path, out.name)) return false;
    if (out.name == kAnyState) return fail(path + "/name", "'Any State' is reserved for transitions");
    // Names need to be unique only within a layer, since just this layer's earlier states are
    // searched.
    if (layer.findState(out.name) >= 0) return fail(path + "/name", "state '" + out.name + "' is declared twice");
    if (!number(s, "speed", path, out.speed)) return false;
    bool hasClip = s.contains("clip"), hasBlend = s.contains("blend");
    // Equal flags mean both keys or neither, and both cases are refused.
    if (hasClip == hasBlend) return fail(path, "a state plays either a clip or a blend");
    if (hasClip && !(out.motion.clip = clip(s, path))) return false;
    if (hasBlend && !blend(c, s["blend"], path + "/blend", out.motion)) return false;
    out.shortNameHash = animatorHash(out.name);
    // Needs layer.name, which layer() reads before its states. State "Run" in layer "Base" hashes
    // "Base.Run".
    out.fullPathHash = animatorHash(layer.name + "." + out.name);
    return true;
  }

  bool condition(const AnimatorController& c, const json& j, const std::string& path, AnimatorCondition& out) {
    std::string name, mode;
    if (!onlyKeys(j, path, {"parameter", "mode", "threshold"}) || !text(j, "parameter", path, name) ||
        !text(j, "mode", path, mode))
      return false;
    out.parameter = c.findParameter(name);
    if (out.parameter < 0) return fail(path + "/parameter", "unknown parameter '" + name + "'");
    static const std::pair<const char*, AnimatorConditionMode> kModes[] = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
    auto found = std::find_if(std::begin(kModes), std::end(kModes), [&](const auto& m) { return mode == m.first; });
    if (found == std::end(kModes))
      return fail(path + "/mode", "'" + mode + "' is not If, IfNot, Greater, Less, Equals or NotEqual");
    out.mode = found->second;
    AnimatorParameterType type = c.parameters[out.parameter].type;
    bool boolish = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    bool truthMode = out.mode == AnimatorConditionMode::If || out.mode == AnimatorConditionMode::IfNot;
    // If and IfNot go with bool and trigger parameters, the four comparisons with float and int.
    // "Greater" on a bool, or "If" on a float, makes the two flags differ and fails.
    if (boolish != truthMode)
      return fail(path + "/mode",
                  mode + " does not apply to the " + (boolish ? "bool/trigger" : "number") + " '" + name + "'");
    if (type == AnimatorParameterType::Trigger && out.mode == AnimatorConditionMode::IfNot)
      return fail(path + "/mode", "a trigger can only be tested with If");
    // Comparisons must give a threshold; for If and IfNot it is optional, but still has to be a
    // number when present.
    return number(j, "threshold", path, out.threshold, !truthMode);
  }

  // The state's index, -1 for "Any State" where allowed, -2 on a problem.
  int stateRef(const AnimatorLayer& layer, const json& t, const char* key, const std::string& path, bool anyAllowed) {
    std::string name;
    if (!text(t, key, path, name)) return -2;
    if (anyAllowed && name == kAnyState) return -1;
    int idx = layer.findState(name);
    // Called only to record the message; its -1 is dropped because here -1 already means "Any
    // State".
    if (idx < 0) failIndex(path + "/" + key, "unknown state '" + name + "'");
    return idx < 0 ? -2 : idx;
  }

  bool transition(const AnimatorController& c, const AnimatorLayer& layer, const json& t, const std::string& path,
                  AnimatorTransition& out) {
    if (!onlyKeys(t, path, {"from", "to", "conditions", "duration", "exitTime", "offset", "canTransitionToSelf"}))
      return false;
    // Only -2 is a failure here, as -1 is the valid "Any State" source. The target has no such
    // case, so below it any negative value fails.
    if ((out.from = stateRef(layer, t, "from", path, true)) < -1) return false;
    if ((out.to = stateRef(layer, t, "to", path, false)) < 0) return false;
    if (!number(t, "duration", path, out.duration) || !number(t, "offset", path, out.offset) ||
        !flag(t, "canTransitionToSelf", path, out.canTransitionToSelf))
      return false;
    // Presence is what counts, so an "exitTime" of 0 is still an exit time.
    out.hasExitTime = t.contains("exitTime");
    if (!number(t, "exitTime", path, out.exitTime)) return false;
    if (out.duration < 0) return fail(path + "/duration", "must not be negative");
    if (!array(t, "conditions", path, false)) return false;
    if (t.contains("conditions")) {
      const json& list = t["conditions"];
      for (size_t i = 0; i < list.size(); ++i) {
        AnimatorCondition cond;
        if (!condition(c, list[i], path + "/conditions/" + std::to_string(i), cond)) return false;
        out.conditions.push_back(cond);
      }
    }
    // An empty "conditions" list is treated like an absent one.
    if (out.conditions.empty() && !out.hasExitTime)
      return fail(path, "a transition needs conditions or an exit time (it would fire every frame)");
    return true;
  }

  bool layer(const AnimatorController& c, const json& l, const std::string& path, AnimatorLayer& out) {
    if (!onlyKeys(l, path, {"name", "defaultState", "weight", "mask", "states", "transitions"}) ||
        !text(l, "name", path, out.name) || !number(l, "weight", path, out.weight) || !array(l, "states", path, true) ||
        !array(l, "transitions", path, false) || !mask(l, path, out))
      return false;
    const json& states = l["states"];
    if (states.empty()) return fail(path + "/states", "a layer needs at least one state");
    for (size_t i = 0; i < states.size(); ++i) {
      AnimatorState s;
      if (!state(c, out, states[i], path + "/states/" + std::to_string(i), s)) return false;
      out.states.push_back(std::move(s));
    }
    // Without "defaultState" the layer starts in the first state listed; text() overwrites this
    // only when the key is there and valid.
    std::string def = out.states.front().name;
    if (l.contains("defaultState") && !text(l, "defaultState", path, def)) return false;
    if ((out.defaultState = out.findState(def)) < 0) return fail(path + "/defaultState", "unknown state '" + def + "'");
    // One list per state, indexed like out.states, so it can be sized only once the states are all
    // read.
    out.stateTransitions.resize(out.states.size());
    if (!l.contains("transitions")) return true;
    const json& list = l["transitions"];
    for (size_t i = 0; i < list.size(); ++i) {
      AnimatorTransition t;
      if (!transition(c, out, list[i], path + "/transitions/" + std::to_string(i), t)) return false;
      // Taken before the push_back below, so it is the index the transition is about to get. The
      // lists hold indices in file order: if the third transition leaves state 0,
      // stateTransitions[0] receives 2.
      int idx = static_cast<int>(out.transitions.size());
      (t.from < 0 ? out.anyStateTransitions : out.stateTransitions[static_cast<size_t>(t.from)]).push_back(idx);
      out.transitions.push_back(std::move(t));
    }
    return true;
  }

  bool mask(const json& l, const std::string& path, AnimatorLayer& out) {
    if (!array(l, "mask", path, false) || !l.contains("mask")) return error.empty();
    // Set even for an empty list, so an empty mask stays distinct from no mask at all.
    out.hasMask = true;
    const json& list = l["mask"];
    for (size_t i = 0; i < list.size(); ++i) {
      // Anything but a string takes the same -1 path as an unknown bone. The skeleton has to be
      // defined before a controller with a mask is parsed. Naming a bone twice has no further
      // effect.
      int b = list[i].is_string() ? Skeleton::find(list[i].get<std::string>()) : -1;
      if (b < 0) return fail(path + "/mask/" + std::to_string(i), "expected a bone name such as \"upperArmR\"");
      out.mask[static_cast<size_t>(b)] = true;
    }
    return true;
  }

  bool controller(const json& doc, AnimatorController& c) {
    if (!onlyKeys(doc, "", {"parameters", "layers"}) || !parameters(doc, c) || !array(doc, "layers", "", true))
      return false;
    const json& layers = doc["layers"];
    if (layers.empty()) return fail("/layers", "a controller needs at least one layer");
    for (size_t i = 0; i < layers.size(); ++i) {
      AnimatorLayer l;
      if (!layer(c, layers[i], "/layers/" + std::to_string(i), l)) return false;
      c.layers.push_back(std::move(l));
    }
    return true;
  }
};

}  // namespace

// Fills a new controller that is dropped on failure, so a half-read one is never returned. On
// success error is left untouched.
std::shared_ptr<const AnimatorController> AnimatorController::fromJson(const json& doc, std::string name,
                                                                       std::string& error) {
  auto c = std::make_shared<AnimatorController>();
  c->name = std::move(name);
  Parser p;
  if (!p.controller(doc, *c)) {
    error = p.error.empty() ? "invalid controller" : p.error;
    // A problem with the document itself has an empty path, so ": expected an object" becomes "/:
    // expected an object".
    if (error.front() == ':') error = "/" + error;  // a problem at the top level
    return nullptr;
  }
  return c;
}

// The reading, parsing and checking steps all report through why, and each failure gets the file's
// path in front. The controller is named after the file without its extension: hero.json gives
// "hero".
std::shared_ptr<const AnimatorController> AnimatorController::loadFile(const std::filesystem::path& file,
                                                                       std::string& error) {
  std::string why;
  std::optional<std::string> text = readBoundedFile(file, kMaxJsonBytes, why);
  if (!text) {
    error = file.string() + ": " + why;
    return nullptr;
  }
  std::optional<json> doc = parseOutsideJson(*text, why);
  if (!doc) {
    error = file.string() + ": not valid JSON (" + why + ")";
    return nullptr;
  }
  auto c = fromJson(*doc, file.stem().string(), why);
  if (!c) error = file.string() + ": " + why;
  return c;
}

}  // namespace engine
