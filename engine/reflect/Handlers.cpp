// Widget handler lists: bound calls from scene files, then listeners from code.
#include "engine/reflect/Handlers.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/JsonText.h"

namespace engine {

// Binds a widget's handler calls from scene JSON and runs them when the widget raises a value.
// Read checks type, method and argument while loading, stores the call, and defers its target
// until the ids can be resolved. Invoke then finds the component on the target by type and
// converts the argument to the kind the method takes. A call that cannot run is skipped without
// stopping those after it, and listeners added from code follow the bound calls.
void Handlers::Invoke(const Value& widgetValue) const {
    // Copies, so a handler that rebinds this list (or destroys its widget) cannot pull it from under us.
    auto callsNow = calls;
    auto listenersNow = listeners;
    for (const auto& call : callsNow) {
        GameObject* target = call.target.Get();
        if (!target || !call.type || !call.method) continue;
        Component* component = target->GetComponent(*call.type);
        if (!component) {
            Log::Error(target->Path() + " has no " + call.type->name + " for handler " + call.method->name);
            continue;
        }
        Value arg = call.hasArg ? call.arg : widgetValue;
        // A stored argument already fitted at load; the widget's own value is first checked here,
        // since its kind is not known until the call is raised.
        auto converted = ConvertValue(arg, call.method->arg);
        if (!converted) {
            Log::Error("handler " + call.type->name + "." + call.method->name + " cannot take \"" +
                       ValueToString(arg) + "\"");
            continue;
        }
        call.method->call(*component, *converted);
    }
    // Runs from the copy, so a listener removed by a handler during this call still runs once
    // more, and one added during it waits for the next.
    for (const auto& [token, listener] : listenersNow) listener(widgetValue);
}

int Handlers::AddListener(Listener listener) {
    // Tokens count up from 1 and are not handed out again after a removal, so an old token cannot
    // remove a newer listener.
    int token = nextToken++;
    listeners.emplace_back(token, std::move(listener));
    return token;
}

void Handlers::RemoveListener(int token) {
    std::erase_if(listeners, [token](const auto& l) { return l.first == token; });
}

Value ValueFromJson(const nlohmann::json& j) {
    if (j.is_boolean()) return j.get<bool>();
    // Must come before the general number test, which is true for integers as well: 5 becomes an
    // int, 5.0 a float.
    if (j.is_number_integer()) return j.get<int>();
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) return j.get<std::string>();
    return {};
}

void FieldCodec<Handlers>::Read(const nlohmann::json& j, Handlers& out, LoadContext& ctx) {
    if (!j.is_array()) return ctx.Error("expected a list of handler calls");
    // Calls are appended to what the list already holds, and a bad entry is reported and left out
    // while the rest are still bound.
    for (const auto& entry : j) {
        if (!entry.is_object() || !entry.contains("call") || !entry["call"].is_string()) {
            ctx.Error("a handler needs \"call\": \"Type.Method\"");
            continue;
        }
        std::string call = entry["call"].get<std::string>();
        auto dot = call.find('.');
        // Splits at the first dot: "Door.Open" gives type "Door" and method "Open". Without a dot
        // the type stays null and is reported as unknown.
        const TypeInfo* type = dot == std::string::npos ? nullptr : TypeRegistry::Find(call.substr(0, dot));
        if (!type) {
            ctx.Error("handler \"" + call + "\" names an unknown component type");
            continue;
        }
        const MethodInfo* method = type->FindMethod(call.substr(dot + 1));
        if (!method) {
            ctx.Error("handler \"" + call + "\" names an unknown method");
            continue;
        }
        HandlerCall bound;
        bound.type = type;
        bound.method = method;
        if (entry.contains("arg")) {
            auto converted = ConvertValue(ValueFromJson(entry["arg"]), method->arg);
            if (!converted) {
                ctx.Error("handler \"" + call + "\" takes " + ArgKindName(method->arg) + ", not " + QuoteJson(entry["arg"]));
                continue;
            }
            bound.hasArg = true;
            bound.arg = *converted;
        }
        std::string target;
        if (auto t = entry.find("target"); t != entry.end()) {
            if (!t->is_string()) {
                ctx.Error("handler \"" + call + "\" target must be \"@id\", not " + QuoteJson(*t));
                continue;
            }
            target = t->get<std::string>();
        }
        // The call is stored first and its target filled in once every object of the file exists.
        out.AddCall(bound);
        // An index, not a pointer to the call, because adding later entries may reallocate the
        // vector. The list itself must stay in place until the deferred work runs.
        std::size_t index = out.Calls().size() - 1;
        Handlers* list = &out;
        GameObject* self = &ctx.Self();
        ctx.Defer([list, index, target, self, &ctx] {
            GameObject* object = self;
            // A missing or empty target means the object being loaded. On a malformed one the call
            // keeps its null target, and Invoke passes over it.
            if (!target.empty()) {
                if (target[0] != '@') return ctx.Error("handler target must be \"@id\", not \"" + target + "\"");
                object = ctx.ResolveId(target.substr(1));
            }
            list->CallAt(index).target = object;
        });
    }
}

}  // namespace engine
