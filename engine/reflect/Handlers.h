// A widget's handler list: calls bound in scene files (`{ "target": "@id", "call": "Type.Method", "arg": v }`)
// plus listeners added from code. Raised with the widget's own value, which a call without "arg" receives.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FieldCodecFwd.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Value.h"

namespace engine {

class GameObject;

struct HandlerCall {
    Ref<GameObject> target;
    const TypeInfo* type = nullptr;
    const MethodInfo* method = nullptr;
    bool hasArg = false;
    Value arg;  ///< Already converted to the method's kind when hasArg.
};

class Handlers {
public:
    using Listener = std::function<void(const Value&)>;

    /// Runs the bound calls in order, then the code listeners. A call whose target is gone is skipped.
    void Invoke(const Value& widgetValue = {}) const;
    int AddListener(Listener listener);
    void RemoveListener(int token);
    void RemoveAllListeners() { listeners.clear(); }
    void AddCall(HandlerCall call) { calls.push_back(std::move(call)); }
    const std::vector<HandlerCall>& Calls() const { return calls; }
    HandlerCall& CallAt(std::size_t index) { return calls[index]; }
    std::size_t ListenerCount() const { return listeners.size(); }

private:
    std::vector<HandlerCall> calls;
    std::vector<std::pair<int, Listener>> listeners;
    int nextToken = 1;
};

/// Reads `[ { "target": "@id", "call": "Type.Method", "arg": value }, ... ]`; "target" defaults to the object
/// itself. An unknown type or method, or an argument that does not fit the method, is an error at load.
template <>
struct FieldCodec<Handlers> {
    static void Read(const nlohmann::json& j, Handlers& out, LoadContext& ctx);
};

/// Converts a JSON scalar to a Value (numbers that are whole become ints).
Value ValueFromJson(const nlohmann::json& j);

}  // namespace engine
