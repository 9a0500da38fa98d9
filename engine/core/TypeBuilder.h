#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/FieldCodec.h"
#include "engine/core/Reflection.h"

namespace engine {

template <class A>
constexpr ArgKind argKindOf() {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else {
    static_assert(std::is_same_v<D, std::string>, "methods reached by name take no argument or one int, float, bool or std::string");
    return ArgKind::Text;
  }
}

/// The component type a field refers to (for Ref<T> and lists of them), void otherwise.
template <class F>
std::type_index refTypeOf() {
  if constexpr (requires { typename F::element_type; }) {
    if constexpr (std::is_base_of_v<Component, typename F::element_type>) return typeid(typename F::element_type);
    else return typeid(void);
  } else if constexpr (requires { typename F::value_type; } && !std::is_same_v<F, std::string>) {
    return refTypeOf<typename F::value_type>();
  } else {
    return typeid(void);
  }
}

/// Fills one component type's entry in the registry: fields in declaration order, methods
/// reachable by name, and the base type whose fields and methods it inherits.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& field(std::string name, M member) {
    using F = std::remove_cvref_t<decltype(std::declval<T&>().*member)>;
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldCodec<F>::kind;
    f.elementKind = f.kind;
    if constexpr (requires { FieldCodec<F>::elementKind; }) f.elementKind = FieldCodec<F>::elementKind;
    f.refType = refTypeOf<F>();
    f.read = [member](Component& c, const nlohmann::json& j, SerializationContext& ctx) {
      FieldCodec<F>::read(static_cast<T&>(c).*member, j, ctx);
    };
    f.write = [member](const Component& c, SerializationContext& ctx) {
      return FieldCodec<F>::write(static_cast<const T&>(c).*member, ctx);
    };
    if constexpr (requires(const nlohmann::json& j) { FieldCodec<F>::warm(j); })
      f.warm = [](const nlohmann::json& j) { FieldCodec<F>::warm(j); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// A method reached by name. One returning a Routine is started as a routine when called.
  template <class R, class C>
  TypeBuilder& method(std::string name, R (C::*fn)()) {
    info_.methods.push_back({std::move(name), ArgKind::None, [fn](Component& c, const MethodArg&) {
                               if constexpr (std::is_same_v<R, Routine>)
                                 static_cast<T&>(c).StartCoroutine((static_cast<T&>(c).*fn)());
                               else
                                 (static_cast<T&>(c).*fn)();
                             }});
    return *this;
  }

  template <class R, class C, class A>
  TypeBuilder& method(std::string name, R (C::*fn)(A)) {
    using D = std::decay_t<A>;
    info_.methods.push_back({std::move(name), argKindOf<A>(), [fn](Component& c, const MethodArg& arg) {
                               const D* v = std::get_if<D>(&arg);
                               (static_cast<T&>(c).*fn)(v ? *v : D{});
                             }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

namespace reflection_detail {
void setBase(TypeInfo& info, std::type_index base);
}

/// Registers T under name; B is the registered base type whose fields and methods T inherits.
template <class T, class B = void>
bool registerComponent(const char* name, void (*reflect)(TypeBuilder<T>&)) {
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = typeid(T);
  if constexpr (!std::is_abstract_v<T>) {
    info->create = [](GameObject& go) -> Component& { return go.addComponent<T>(); };
  }
  info->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  TypeInfo& added = Registry::instance().add(std::move(info));
  if constexpr (!std::is_void_v<B>) reflection_detail::setBase(added, typeid(B));
  TypeBuilder<T> builder(added);
  reflect(builder);
  return true;
}

}  // namespace engine

/// Registers a component type: `SC_COMPONENT(Timer) { t.field("timer", &Timer::timer); }`.
#define SC_COMPONENT(Type) SC_COMPONENT_BASED(Type, void)
/// Registers a component type that inherits the registered fields and methods of Base.
#define SC_COMPONENT_BASED(Type, Base)                                                   \
  static void scReflect_##Type(engine::TypeBuilder<Type>& t);                            \
  [[maybe_unused]] static const bool scRegistered_##Type =                               \
      engine::registerComponent<Type, Base>(#Type, &scReflect_##Type);                   \
  static void scReflect_##Type([[maybe_unused]] engine::TypeBuilder<Type>& t)
