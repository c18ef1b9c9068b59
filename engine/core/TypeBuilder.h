// Registration of a component type: `static void Register(TypeBuilder<T>& t)` next to the class names its
// fields and its methods callable by name; the same entry serves scene files, handlers, delayed calls and the driver.
// This header stays free of the JSON library, so every component header can reach the registry cheaply: a file
// whose Register names fields includes "engine/reflect/FieldCodec.h", where the field readers live.
#pragma once
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/FieldCodecFwd.h"
#include "engine/core/MemberKey.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace detail {
// Turns a component class into a table entry that data can use by name. TypeRegistry::Register
// fills a TypeInfo with a factory, a type test and the callback mask, inserts it, and then passes
// a TypeBuilder on it to T::Register, which appends fields and methods. Each typed member pointer
// is wrapped in a lambda taking a plain Component&, so the table itself knows no component type.
// ArgKindOf and ArgFromValue must stay in step: the first states which kind a method takes, the
// second unpacks that kind.
template <class A>
constexpr ArgKind ArgKindOf() {
    using D = std::remove_cvref_t<A>;
    // bool is tested first because it also counts as integral and would otherwise be registered as
    // an int.
    if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<D>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) return ArgKind::String;
    else static_assert(sizeof(D) == 0, "a method callable by name takes no argument or one int, float, bool or string");
}
// Expects `v` to hold the alternative that ArgKindOf chose, as std::get throws on another one;
// TypeInfo::Call converts before it gets here. A std::string_view result points into `v`, which
// must outlive the call.
template <class A>
std::remove_cvref_t<A> ArgFromValue(const Value& v) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) return std::get<bool>(v);
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return static_cast<D>(std::get<int>(v));
    else if constexpr (std::is_floating_point_v<D>) return static_cast<D>(std::get<float>(v));
    else return D(std::get<std::string>(v));
}
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info(info) {}

    template <class F>
    TypeBuilder& Field(std::string name, F T::*member) {
        // The cast to T is unchecked, so the reader may be run only on a component that is a T.
        info.fields.push_back({std::move(name), [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                                   FieldCodec<F>::Read(j, static_cast<T&>(c).*member, ctx);
                               }});
        return *this;
    }

    /// A field read by a custom function, for values that are not plain members.
    TypeBuilder& Field(std::string name, std::function<void(T&, const nlohmann::json&, LoadContext&)> read) {
        info.fields.push_back({std::move(name), [read](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                                   read(static_cast<T&>(c), j, ctx);
                               }});
        return *this;
    }

    template <class C, class R>
    TypeBuilder& Method(std::string name, R (C::*method)()) {
        // C may be a base of T: the address of an inherited method has the type of the class that
        // declares it.
        static_assert(std::is_base_of_v<C, T>);
        info.methods.push_back({std::move(name), ArgKind::None,
                                [method](Component& c, const Value&) { (static_cast<T&>(c).*method)(); },
                                KeyOf(method)});
        return *this;
    }
    template <class C, class R, class A>
    TypeBuilder& Method(std::string name, R (C::*method)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        info.methods.push_back({std::move(name), detail::ArgKindOf<A>(),
                                [method](Component& c, const Value& v) {
                                    (static_cast<T&>(c).*method)(detail::ArgFromValue<A>(v));
                                },
                                KeyOf(method)});
        return *this;
    }

    /// Takes over the fields and methods of a registered base type.
    template <class B>
    TypeBuilder& Base() {
        // Copies the entries as they are at this moment, registering B first if needed. The copied
        // lambdas cast to B, which holds for a T as well. Lookups take the first match, so for a
        // name present in both, whichever was added first wins.
        static_assert(std::is_base_of_v<B, T>);
        const TypeInfo& base = TypeRegistry::Of<B>();
        for (const auto& f : base.fields) info.fields.push_back(f);
        for (const auto& m : base.methods) info.methods.push_back(m);
        return *this;
    }

private:
    // Stays valid while other types register, since the table holds each TypeInfo through its own
    // unique_ptr.
    TypeInfo& info;
};

namespace detail {
template <class T, class = void>
struct HasRegister : std::false_type {};
// Matches only if Register accepts a TypeBuilder<T>&. One inherited from a base that takes
// TypeBuilder<Base>& does not count, so such a type gets no fields or methods by itself.
template <class T>
struct HasRegister<T, std::void_t<decltype(T::Register(std::declval<TypeBuilder<T>&>()))>> : std::true_type {};

template <class T>
struct TypeSlot {
    static inline const TypeInfo* info = nullptr;
};
}  // namespace detail

template <class T>
const TypeInfo& TypeRegistry::Register(std::string_view name) {
    // The first registration settles the name: a type already entered through Of() keeps its C++
    // name, and `name` is ignored here.
    if (detail::TypeSlot<T>::info) return *detail::TypeSlot<T>::info;
    if (const TypeInfo* existing = Find(std::type_index(typeid(T)))) {
        detail::TypeSlot<T>::info = existing;
        return *existing;
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = std::string(name);
    info->type = std::type_index(typeid(T));
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info->create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    }
    info->isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    // If no class below Component declares Update, &T::Update has the type void (Component::*)().
    // An override in T or in a class between changes the class part of that type, which sets the
    // flag.
    info->callbacks.update = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    info->callbacks.lateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    info->callbacks.fixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    TypeInfo* stored = Insert(std::move(info));
    // The entry is stored before T::Register runs, so a call to Of<T>() from inside it finds the
    // entry instead of registering again.
    detail::TypeSlot<T>::info = stored;
    if constexpr (detail::HasRegister<T>::value) {
        TypeBuilder<T> builder(*stored);
        T::Register(builder);
    }
    return *stored;
}

template <class T>
const TypeInfo& TypeRegistry::Of() {
    if (detail::TypeSlot<T>::info) return *detail::TypeSlot<T>::info;
    return Register<T>(DemangledName(typeid(T)));
}

}  // namespace engine
