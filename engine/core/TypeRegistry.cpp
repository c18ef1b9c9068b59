// The process-wide component type table.
#include "engine/core/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Holds the component types of the process and answers lookups by name, by C++ type and, within a
// type, by member. The vector owns the entries; both maps point into them, which works because
// entries are not removed and each has its own allocation. TypeInfo::Call is the path from data to
// code: find the method, convert the argument, invoke it.
struct Registry {
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::map<std::type_index, TypeInfo*> byType;
};

// Built on first use, so types can register during static initialisation, whatever the order of
// the source files.
Registry& Types() {
    static Registry registry;
    return registry;
}

}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const auto& m : methods)
        if (m.name == methodName) return &m;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethodByKey(const MemberKey& key) const {
    for (const auto& m : methods)
        if (m.key == key) return &m;
    return nullptr;
}

bool TypeInfo::Call(Component& component, std::string_view methodName, const Value& arg) const {
    const MethodInfo* method = FindMethod(methodName);
    if (!method) {
        Log::Error(name + " has no method named " + std::string(methodName));
        return false;
    }
    // MethodInfo::call unpacks its argument without a check, so the value must have exactly the
    // declared kind by then.
    auto converted = ConvertValue(arg, method->arg);
    if (!converted) {
        Log::Error(name + "." + method->name + " takes " + ArgKindName(method->arg) + ", not \"" +
                   ValueToString(arg) + "\"");
        return false;
    }
    method->call(component, *converted);
    return true;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& reg = Types();
    auto it = reg.byName.find(name);
    return it == reg.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& reg = Types();
    auto it = reg.byType.find(type);
    return it == reg.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (const auto& t : Types().types) out.push_back(t.get());
    return out;
}

// When a name is taken, the earlier type keeps it and the new one is reachable by its C++ type
// only.
TypeInfo* TypeRegistry::Insert(std::unique_ptr<TypeInfo> info) {
    auto& reg = Types();
    TypeInfo* stored = info.get();
    if (reg.byName.count(stored->name)) Log::Error("two component types are registered as " + stored->name);
    else reg.byName[stored->name] = stored;
    reg.byType[stored->type] = stored;
    reg.types.push_back(std::move(info));
    return stored;
}

std::string TypeRegistry::DemangledName(const std::type_info& type) {
    int status = 0;
    char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && raw) ? raw : type.name();
    // __cxa_demangle allocates with malloc; `name` already has its own copy, and free accepts
    // null.
    std::free(raw);
    // Cuts everything up to the last "::", so "engine::ui::Panel" becomes "Panel".
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace engine
