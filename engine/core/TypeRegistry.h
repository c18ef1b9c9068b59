// Component types by name: how to create them, their fields for scene files and their methods callable by name.
#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/MemberKey.h"
#include "engine/core/Value.h"

namespace engine {

class Component;
class GameObject;
class LoadContext;

/// A method that data (scene handlers, delayed calls by name, the automation driver) may call.
struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Value&)> call;  ///< The value is already of kind `arg`.
    MemberKey key;                                       ///< Bytes of the member pointer, to find it from code.
};

/// A field that scene files may set.
struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
};

/// Which per-frame callbacks a type overrides; only those types go on the matching update lists.
struct CallbackMask {
    bool update = false;
    bool lateUpdate = false;
    bool fixedUpdate = false;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  ///< Empty for abstract types.
    std::function<bool(const Component&)> isInstance;    ///< True for this type and types derived from it.
    CallbackMask callbacks;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
    const MethodInfo* FindMethodByKey(const MemberKey& key) const;
    /// Calls a method by name with an argument converted to its kind; logs and returns false when the
    /// method is unknown or the argument does not convert.
    bool Call(Component& component, std::string_view methodName, const Value& arg = {}) const;
};

/// The process-wide table of component types. Types register once; registering again is a no-op.
class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    static std::vector<const TypeInfo*> All();

    /// Registers T under `name`, calling T::Register(TypeBuilder<T>&) when T has one.
    template <class T>
    static const TypeInfo& Register(std::string_view name);

    /// The entry of T, registering it under its C++ name (without namespaces) when it has none yet.
    template <class T>
    static const TypeInfo& Of();

private:
    static TypeInfo* Insert(std::unique_ptr<TypeInfo> info);
    static std::string DemangledName(const std::type_info& type);
};

}  // namespace engine
