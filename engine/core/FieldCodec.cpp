/*
 * Holds the JSON work behind FieldCodec that needs no template parameter. The readers report a
 * mismatch through the SerializationContext and leave the value as it was; readEvent differs in
 * that, once it has a list, it clears the old calls and keeps the entries that pass its checks.
 * writeEvent builds the same keys that readEvent looks for.
 */
#include "engine/core/FieldCodec.h"

#include "engine/core/OutsideJson.h"

namespace engine::codec_detail {

// Integers are tested first, because is_number() is true for them as well.
std::string jsonTypeName(const nlohmann::json& j) {
  if (j.is_number_integer()) return "an integer";
  if (j.is_number()) return "a number";
  if (j.is_boolean()) return "a boolean";
  if (j.is_string()) return "a text";
  if (j.is_array()) return "a list";
  if (j.is_object()) return "an object";
  return "null";
}

bool readFloats(const nlohmann::json& j, float* out, int minCount, int maxCount, SerializationContext& ctx,
                const char* what) {
  // Anything but a list counts as -1, which fails the range test for a minCount of 0 or more.
  int n = j.is_array() ? static_cast<int>(j.size()) : -1;
  bool ok = n >= minCount && n <= maxCount;
  for (int i = 0; ok && i < n; ++i) ok = j[static_cast<size_t>(i)].is_number();
  if (!ok) {
    ctx.error(std::string("expected ") + what + ", found " + (j.is_array() ? jsonExcerpt(j) : jsonTypeName(j)));
    return false;
  }
  // Writing starts only after each element has passed, so a failed read leaves out untouched.
  for (int i = 0; i < n; ++i) out[i] = j[static_cast<size_t>(i)].get<float>();
  return true;
}

const TypeInfo* typeOf(std::type_index t) { return Registry::instance().find(t); }

void readColor(Color& value, const nlohmann::json& j, SerializationContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    if (ok) {
      // "#ff8000" gives 255, 128 and 0 with alpha still 255, stored as about 1, 0.5, 0, 1. With
      // nine characters the alpha digits start at index 7.
      ok = std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3;
      if (ok && s.size() == 9) ok = std::sscanf(s.c_str() + 7, "%2x", &a) == 1;
    }
    if (!ok) {
      ctx.error("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"");
      return;
    }
    value = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    return;
  }
  // A list of three numbers leaves the last entry at 1, which makes the colour opaque.
  float f[4] = {1, 1, 1, 1};
  if (readFloats(j, f, 3, 4, ctx, "a colour [r, g, b] or [r, g, b, a]")) value = {f[0], f[1], f[2], f[3]};
}

// Puts a value of the wanted kind in out and returns whether j had that type. Int refuses 2.5,
// while Float takes both 2 and 2.5.
static bool readArg(const nlohmann::json& j, ArgKind want, MethodArg& out) {
  switch (want) {
    case ArgKind::None: out = std::monostate{}; return j.is_null();
    case ArgKind::Int: out = j.is_number_integer() ? j.get<int>() : 0; return j.is_number_integer();
    case ArgKind::Float: out = j.is_number() ? j.get<float>() : 0.0f; return j.is_number();
    case ArgKind::Bool: out = j.is_boolean() && j.get<bool>(); return j.is_boolean();
    case ArgKind::Text: out = j.is_string() ? j.get<std::string>() : std::string(); return j.is_string();
  }
  return false;
}

void readEvent(EventBinding& value, const nlohmann::json& j, SerializationContext& ctx) {
  if (!j.is_array()) {
    ctx.error("expected a list of calls, found " + jsonTypeName(j));
    return;
  }
  // Only the scene's calls are replaced; listeners added in code stay.
  value.calls.clear();
  for (size_t i = 0; i < j.size(); ++i) {
    PathScope scope(ctx, std::to_string(i));
    const auto& call = j[i];
    if (!call.is_object() || !call.contains("target") || !call.contains("component") ||
        !call.contains("method") || !call["component"].is_string() || !call["method"].is_string()) {
      ctx.error("expected a call {\"target\": id, \"component\": type, \"method\": name, \"arg\": value}");
      continue;
    }
    GameObject* target = ctx.resolveObject(call["target"]);
    if (!target) continue;
    std::string typeName = call["component"].get<std::string>();
    std::string methodName = call["method"].get<std::string>();
    const TypeInfo* type = Registry::instance().find(typeName);
    // A component found here implies that type is not null, so type is used below without another
    // test.
    Component* comp = type ? target->getComponent(*type) : nullptr;
    if (!comp) {
      ctx.error("object '" + target->name() + "' has no " + typeName + " component");
      continue;
    }
    const MethodInfo* method = type->findMethod(methodName);
    if (!method) {
      ctx.error(typeName + " has no method '" + methodName + "' reachable by name");
      continue;
    }
    MethodArg arg;
    // A missing arg is passed as null, which only ArgKind::None accepts.
    if (!readArg(call.contains("arg") ? call["arg"] : nlohmann::json(), method->arg, arg)) {
      ctx.error("argument of " + typeName + "." + methodName + " has the wrong type");
      continue;
    }
    value.calls.push_back({Ref<Component>(comp), methodName, arg});
  }
}

nlohmann::json writeEvent(const EventBinding& value, SerializationContext& ctx) {
  nlohmann::json out = nlohmann::json::array();
  for (auto& c : value.calls) {
    Component* comp = c.target.get();
    // Calls whose target is gone are left out, so the saved list can be shorter than calls.
    if (!comp) continue;
    nlohmann::json call = {{"target", ctx.idOf(&comp->gameObject())},
                           {"component", std::string(comp->typeName())},
                           {"method", c.method}};
    std::visit([&](auto&& a) {
      using A = std::decay_t<decltype(a)>;
      // A call without an argument gets no arg key, which readEvent takes as null.
      if constexpr (!std::is_same_v<A, std::monostate>) call["arg"] = a;
    }, c.arg);
    out.push_back(call);
  }
  return out;
}

}  // namespace engine::codec_detail
