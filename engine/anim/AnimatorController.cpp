// Reading controllers from JSON, with a clear message for each broken piece.
#include "engine/anim/AnimatorController.h"

#include <map>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/reflect/JsonText.h"

namespace engine {

// Turns JSON text into a checked, immutable controller in which names have become indices. Load
// looks in its cache, then passes the text to FromText, which parses it and hands the document to
// FromJson. There parameters are read first, then states, then the default state and the
// transitions, because the later parts look up the earlier ones by name. The two lookups give the
// first match or -1, and FromJson uses that -1 to detect unknown names. Trouble with the states
// rejects the whole controller, while a bad parameter or transition is dropped alone.
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

namespace {
// A missing key and a value of another type both give an empty string, so callers test for empty
// alone.
std::string Str(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
template <class T>
T Num(const nlohmann::json& j, const char* key, T fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    // JSON booleans and numbers are kept apart: a "default" of 1 is no boolean and gives the
    // fallback.
    if constexpr (std::is_same_v<T, bool>) return it->is_boolean() ? it->get<bool>() : fallback;
    else return it->is_number() ? it->get<T>() : fallback;
}
}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const nlohmann::json& j, std::string_view source) {
    std::string where = "animator controller " + std::string(source) + ": ";
    auto broken = [&](const std::string& why) {
        Log::Error(where + why);
        return std::shared_ptr<const AnimatorController>();
    };
    if (!j.is_object()) return broken("not a JSON object");
    auto c = std::make_shared<AnimatorController>();
    if (auto it = j.find("parameters"); it != j.end() && it->is_array()) {
        for (const auto& p : *it) {
            std::string name = p.is_object() ? Str(p, "name") : "";
            if (name.empty()) {
                Log::Error(where + "a parameter without a name is left out");
                continue;
            }
            std::string type = Str(p, "type");
            if (!type.empty() && type != "bool") {
                Log::Error(where + "parameter \"" + name + "\" is of type \"" + type + "\"; only bool is supported");
                // A transition that tests this parameter will not find it and is left out too.
                continue;
            }
            c->parameters.push_back({name, Num(p, "default", false)});
        }
    }
    auto states = j.find("states");
    if (states == j.end() || !states->is_array() || states->empty()) return broken("no states");
    for (const auto& s : *states) {
        std::string name = s.is_object() ? Str(s, "name") : "";
        if (name.empty()) return broken("a state without a name");
        // Transitions and the default state refer to states by name, so a name must be unique.
        if (c->FindState(name) >= 0) return broken("two states named \"" + name + "\"");
        // A negative speed becomes 0, which holds the state at its start time.
        c->states.push_back({name, Str(s, "clip"), Num(s, "loop", true), std::max(Num(s, "speed", 1.0f), 0.0f)});
    }
    std::string first = Str(j, "defaultState");
    // Without a default state the first one listed is used; a name that matches nothing gives -1
    // and is rejected below.
    c->defaultState = first.empty() ? 0 : c->FindState(first);
    if (c->defaultState < 0) return broken("default state \"" + first + "\" is not a state");
    if (auto it = j.find("transitions"); it != j.end() && it->is_array()) {
        for (const auto& t : *it) {
            if (!t.is_object()) continue;
            std::string from = Str(t, "from"), to = Str(t, "to");
            AnimatorTransition tr;
            tr.from = from == "*" ? kAnyState : c->FindState(from);
            tr.to = c->FindState(to);
            tr.duration = std::max(Num(t, "duration", 0.25f), 0.0f);
            // kAnyState and a failed lookup are both -1, so the text "*" has to be compared again
            // to tell them apart.
            bool ok = (tr.from >= 0 || from == "*") && tr.to >= 0;
            if (!ok) Log::Error(where + "transition \"" + from + "\" -> \"" + to + "\" names an unknown state; left out");
            // Conditions are read only for a transition still in order, which avoids a second
            // message about the same one. Without any conditions it holds at once when its source
            // state plays.
            if (auto conds = t.find("conditions"); ok && conds != t.end() && conds->is_array()) {
                for (const auto& cond : *conds) {
                    std::string param = cond.is_object() ? Str(cond, "parameter") : "";
                    int index = c->FindParameter(param);
                    if (index < 0) {
                        Log::Error(where + "transition \"" + from + "\" -> \"" + to + "\" tests unknown parameter \"" +
                                   param + "\"; left out");
                        ok = false;
                        break;
                    }
                    tr.conditions.push_back({index, Num(cond, "value", true)});
                }
            }
            if (ok) c->transitions.push_back(std::move(tr));
        }
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromText(std::string_view text, std::string_view source) {
    std::string error;
    auto j = ParseJson(text, error);
    if (!j) {
        Log::Error("animator controller " + std::string(source) + ": " + error);
        return nullptr;
    }
    return FromJson(*j, source);
}

// The cached controller is shared by all who ask for the path; each Animator keeps its own
// parameter values and state. Failures are not cached, so a later call reads the text again.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view path) {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto text = Resources::LoadText(path);
    if (!text) return nullptr;  // the resource loader has said why
    auto controller = FromText(*text, path);
    if (controller) cache.emplace(std::string(path), controller);
    return controller;
}

}  // namespace engine
