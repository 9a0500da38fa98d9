/*
 * Maps each field type a scene file can hold to a FieldCodec specialisation with a kind, a static
 * read and a static write. The field's type picks the codec at compile time: exact specialisations
 * for single types, enable_if ones for enums and component references, and one for lists that
 * hands each element to the element type's codec. The primary template is only declared, so using
 * a field type without a codec fails to compile. Errors, path steps and object ids go through the
 * SerializationContext passed to each call.
 */
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/EventBinding.h"
#include "engine/core/Math.h"
#include "engine/core/OutsideJson.h"
#include "engine/core/Prefab.h"
#include "engine/core/Reflection.h"
#include "engine/core/Ref.h"
#include "engine/core/SerializationContext.h"

namespace engine {

// How each field type reads from and writes to a scene file. A wrong JSON type is reported at
// its path and leaves the field at its default.
template <class T, class Enable = void>
struct FieldCodec;

namespace codec_detail {
std::string jsonTypeName(const nlohmann::json& j);
// Needs room for maxCount floats in out, and fills it only when j is a list of minCount to
// maxCount numbers.
bool readFloats(const nlohmann::json& j, float* out, int minCount, int maxCount, SerializationContext& ctx,
                const char* what);
// Null for a type that is not registered, so a caller needs a fallback for the name.
const TypeInfo* typeOf(std::type_index t);
void readEvent(EventBinding& value, const nlohmann::json& j, SerializationContext& ctx);
nlohmann::json writeEvent(const EventBinding& value, SerializationContext& ctx);
void readColor(Color& value, const nlohmann::json& j, SerializationContext& ctx);
}  // namespace codec_detail

template <>
struct FieldCodec<int> {
  static constexpr FieldKind kind = FieldKind::Int;
  static void read(int& v, const nlohmann::json& j, SerializationContext& ctx) {
    // The parser keeps 3.0 as a floating-point number, so it is refused here while 3 is accepted.
    if (j.is_number_integer()) v = j.get<int>();
    else ctx.error("expected an integer, found " + codec_detail::jsonTypeName(j));
  }
  static nlohmann::json write(const int& v, SerializationContext&) { return v; }
};

template <>
struct FieldCodec<float> {
  static constexpr FieldKind kind = FieldKind::Float;
  static void read(float& v, const nlohmann::json& j, SerializationContext& ctx) {
    // is_number() covers integers too, so 1 and 1.5 both pass.
    if (j.is_number()) v = j.get<float>();
    else ctx.error("expected a number, found " + codec_detail::jsonTypeName(j));
  }
  static nlohmann::json write(const float& v, SerializationContext&) { return v; }
};

template <>
struct FieldCodec<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static void read(bool& v, const nlohmann::json& j, SerializationContext& ctx) {
    // 0 and 1 are numbers in JSON and are reported, not converted.
    if (j.is_boolean()) v = j.get<bool>();
    else ctx.error("expected true or false, found " + codec_detail::jsonTypeName(j));
  }
  static nlohmann::json write(const bool& v, SerializationContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static constexpr FieldKind kind = FieldKind::Text;
  static void read(std::string& v, const nlohmann::json& j, SerializationContext& ctx) {
    if (j.is_string()) v = j.get<std::string>();
    else ctx.error("expected a text, found " + codec_detail::jsonTypeName(j));
  }
  static nlohmann::json write(const std::string& v, SerializationContext&) { return v; }
};

template <>
struct FieldCodec<Vector2> {
  static constexpr FieldKind kind = FieldKind::Vector2;
  static void read(Vector2& v, const nlohmann::json& j, SerializationContext& ctx) {
    // Needs no initial values: readFloats fills both entries whenever it returns true, and they
    // are not used otherwise.
    float f[2];
    if (codec_detail::readFloats(j, f, 2, 2, ctx, "[x, y]")) v = {f[0], f[1]};
  }
  // The braces build a JSON list of numbers, the form read expects.
  static nlohmann::json write(const Vector2& v, SerializationContext&) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vector3> {
  static constexpr FieldKind kind = FieldKind::Vector3;
  static void read(Vector3& v, const nlohmann::json& j, SerializationContext& ctx) {
    float f[3];
    if (codec_detail::readFloats(j, f, 3, 3, ctx, "[x, y, z]")) v = {f[0], f[1], f[2]};
  }
  static nlohmann::json write(const Vector3& v, SerializationContext&) { return {v.x, v.y, v.z}; }
};

/// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
  static constexpr FieldKind kind = FieldKind::Quaternion;
  static void read(Quaternion& v, const nlohmann::json& j, SerializationContext& ctx) {
    float f[3];
    if (codec_detail::readFloats(j, f, 3, 3, ctx, "Euler angles [x, y, z]")) v = Quaternion::euler(f[0], f[1], f[2]);
  }
  static nlohmann::json write(const Quaternion& v, SerializationContext&) {
    // Angles do not record the quaternion's sign, so one read back may have all four components
    // negated and still be the same rotation.
    Vector3 e = v.eulerAngles();
    return {e.x, e.y, e.z};
  }
};

template <>
struct FieldCodec<Color> {
  static constexpr FieldKind kind = FieldKind::Color;
  static void read(Color& v, const nlohmann::json& j, SerializationContext& ctx) { codec_detail::readColor(v, j, ctx); }
  // Writes four numbers whatever form was read: a colour given as hex text is saved as a list.
  static nlohmann::json write(const Color& v, SerializationContext&) { return {v.r, v.g, v.b, v.a}; }
};

// Serves enum types through their integer value, so renumbering the enumerators changes what
// existing scene files mean.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr FieldKind kind = FieldKind::Enum;
  static void read(E& v, const nlohmann::json& j, SerializationContext& ctx) {
    if (j.is_number_integer()) v = static_cast<E>(j.get<int>());
    else ctx.error("expected an enumeration value (integer), found " + codec_detail::jsonTypeName(j));
  }
  static nlohmann::json write(const E& v, SerializationContext&) { return static_cast<int>(v); }
};

template <>
struct FieldCodec<Ref<GameObject>> {
  static constexpr FieldKind kind = FieldKind::ObjectRef;
  static void read(Ref<GameObject>& v, const nlohmann::json& j, SerializationContext& ctx) {
    // A null result from resolveObject empties the reference instead of keeping the earlier one.
    v = Ref<GameObject>(ctx.resolveObject(j));
  }
  static nlohmann::json write(const Ref<GameObject>& v, SerializationContext& ctx) { return ctx.idOf(v.get()); }
};

/// A component reference is written as the id of the object that holds the component.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static constexpr FieldKind kind = FieldKind::ComponentRef;
  static void read(Ref<T>& v, const nlohmann::json& j, SerializationContext& ctx) {
    GameObject* go = ctx.resolveObject(j);
    if (!go) {
      v = nullptr;
      return;
    }
    T* c = go->getComponent<T>();
    if (!c) {
      // The registered name is wanted only for the message; an unregistered type reads as "has no
      // such component".
      const TypeInfo* t = codec_detail::typeOf(typeid(T));
      ctx.error("object " + jsonExcerpt(j) + " ('" + go->name() + "') has no " + (t ? t->name : "such") + " component");
    }
    // Also reached with c null after the error above, which empties the reference.
    v = Ref<T>(c);
  }
  static nlohmann::json write(const Ref<T>& v, SerializationContext& ctx) {
    T* c = v.get();
    // Only the object's id is kept, so for an object with two T components the file does not say
    // which one was meant.
    return ctx.idOf(c ? &c->gameObject() : nullptr);
  }
};

template <>
struct FieldCodec<PrefabRef> {
  static constexpr FieldKind kind = FieldKind::Prefab;
  static void read(PrefabRef& v, const nlohmann::json& j, SerializationContext& ctx) {
    if (j.is_null()) {
      v = {};
    } else if (j.is_string()) {
      v.path = j.get<std::string>();
      // The path is stored before the check, and an empty path, meaning no prefab, is not checked.
      if (!v.path.empty()) ctx.checkPrefab(v.path);
    } else {
      ctx.error("expected a prefab path, found " + codec_detail::jsonTypeName(j));
    }
  }
  static nlohmann::json write(const PrefabRef& v, SerializationContext&) { return v.path; }
};

template <>
struct FieldCodec<EventBinding> {
  static constexpr FieldKind kind = FieldKind::Event;
  static void read(EventBinding& v, const nlohmann::json& j, SerializationContext& ctx) { codec_detail::readEvent(v, j, ctx); }
  static nlohmann::json write(const EventBinding& v, SerializationContext& ctx) { return codec_detail::writeEvent(v, ctx); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static constexpr FieldKind kind = FieldKind::List;
  // The kind one level down; for a list of lists of int it is List, not Int.
  static constexpr FieldKind elementKind = FieldCodec<T>::kind;
  static void read(std::vector<T>& v, const nlohmann::json& j, SerializationContext& ctx) {
    if (!j.is_array()) {
      ctx.error("expected a list, found " + codec_detail::jsonTypeName(j));
      return;
    }
    // Elements start value-initialised and the list is moved into v at the end. Reading [1, "x",
    // 3] as ints reports an error at step 1 and gives 1, 0, 3, so a bad element does not shift
    // those after it.
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      PathScope scope(ctx, std::to_string(i));
      FieldCodec<T>::read(out[i], j[i], ctx);
    }
    v = std::move(out);
  }
  static nlohmann::json write(const std::vector<T>& v, SerializationContext& ctx) {
    nlohmann::json out = nlohmann::json::array();
    for (auto& e : v) out.push_back(FieldCodec<T>::write(e, ctx));
    return out;
  }
};

}  // namespace engine
