#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Component;
class GameObject;
class SerializationContext;

/// The kinds of value a component field may hold in a scene file.
enum class FieldKind { Int, Float, Bool, Text, Vector2, Vector3, Quaternion, Color, Enum, ObjectRef,
                       ComponentRef, Prefab, Event, List };

/// The argument of a method reached by name: none, or one int, float, bool or text.
using MethodArg = std::variant<std::monostate, int, float, bool, std::string>;
enum class ArgKind { None, Int, Float, Bool, Text };

struct FieldInfo {
  std::string name;
  FieldKind kind;
  FieldKind elementKind;  // for lists
  std::type_index refType = typeid(void);  // the component type of component references
  /// Reads the JSON value into the field; reports problems to the context (never throws).
  std::function<void(Component&, const nlohmann::json&, SerializationContext&)> read;
  std::function<nlohmann::json(const Component&, SerializationContext&)> write;
  /// Makes ahead whatever a value costs to make (a synthesised clip), so that setting it later
  /// is quick; runs on a loading thread. Empty for values that cost nothing.
  std::function<void(const nlohmann::json&)> warm;
};

struct MethodInfo {
  std::string name;
  ArgKind arg;
  std::function<void(Component&, const MethodArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::type_index baseType = typeid(void);
  std::function<Component&(GameObject&)> create;
  std::function<bool(const Component&)> isInstance;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  /// Own or inherited field by name, or nullptr.
  const FieldInfo* findField(std::string_view name) const;
  /// Own or inherited method by name, or nullptr.
  const MethodInfo* findMethod(std::string_view name) const;
  bool isA(const TypeInfo& other) const;
  /// The registered base type, or nullptr. Registration order is free: a base registered later
  /// is linked when it arrives (all during static initialisation, so readers never race).
  const TypeInfo* base() const { return base_; }

 private:
  friend class Registry;
  const TypeInfo* base_ = nullptr;
};

/// Every component type the engine and the game register, by name and by C++ type.
class Registry {
 public:
  static Registry& instance();
  TypeInfo& add(std::unique_ptr<TypeInfo> info);
  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }
  /// Links every type to its registered base; called whenever a type or a base arrives.
  void resolveBases();

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
};

}  // namespace engine
