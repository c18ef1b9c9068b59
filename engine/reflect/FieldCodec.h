// How scene-file JSON becomes a field value: numbers, text, vectors, colours, enums, references, lists, handlers.
#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/FieldCodecFwd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reflect/LoadContext.h"

namespace engine {

// Turns one JSON value into one field, with the codec chosen at compile time from the field's C++
// type. A value of the wrong kind is reported through the LoadContext, and a plain number, flag,
// enumeration or string then keeps what it held. Lists and rotations pass their contents on to the
// codecs of their parts. References are finished later: Read queues a lookup of the id that writes
// through a pointer to the field, so the field must stay at its address until the queued work has
// run.
class GameObject;


template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const nlohmann::json& j, T& out, LoadContext& ctx) {
        // A fraction read into an integer type loses its decimals: 2.7 becomes 2.
        if (j.is_number()) out = j.get<T>();
        else ctx.Error("expected a number");
    }
};
template <>
struct FieldCodec<bool> {
    static void Read(const nlohmann::json& j, bool& out, LoadContext& ctx) {
        // Whole numbers count as flags too: 0 is false, 1 and 2 are true. A number written as 1.0
        // is not an integer to the JSON library and is refused.
        if (j.is_boolean()) out = j.get<bool>();
        else if (j.is_number_integer()) out = j.get<int>() != 0;
        else ctx.Error("expected true or false");
    }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const nlohmann::json& j, T& out, LoadContext& ctx) {
        if (j.is_number_integer()) out = static_cast<T>(j.get<int>());
        else ctx.Error("expected the number of an enumeration value");
    }
};
template <>
struct FieldCodec<std::string> {
    static void Read(const nlohmann::json& j, std::string& out, LoadContext& ctx) {
        if (j.is_string()) out = j.get<std::string>();
        else ctx.Error("expected a string");
    }
};
template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    static void Read(const nlohmann::json& j, glm::vec<N, float, glm::defaultp>& out, LoadContext& ctx) {
        if (!j.is_array() || j.size() < static_cast<std::size_t>(N)) {
            // Colours may leave out alpha.
            if (!(N == 4 && j.is_array() && j.size() == 3)) return ctx.Error("expected an array of " + std::to_string(N) + " numbers");
        }
        // Elements past N are ignored, and the size check ends the loop after three for a colour
        // without alpha. Components ahead of a bad element have already been written when the
        // error is raised.
        for (int i = 0; i < N && i < static_cast<int>(j.size()); ++i) {
            if (!j[i].is_number()) return ctx.Error("expected numbers");
            out[i] = j[i].get<float>();
        }
        if (N == 4 && j.size() == 3) out[N - 1] = 1.0f;
    }
};
/// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldCodec<glm::quat> {
    static void Read(const nlohmann::json& j, glm::quat& out, LoadContext& ctx) {
        // Starts at zero because the vector codec may return early, and the conversion below runs
        // either way.
        glm::vec3 euler(0.0f);
        FieldCodec<glm::vec3>::Read(j, euler, ctx);
        out = Transform::QuatFromEuler(euler);
    }
};
template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.is_array()) return ctx.Error("expected an array");
        // Clearing first makes resize build every element anew, so an element that fails to read
        // holds its default and not a value from the old list.
        out.clear();
        out.resize(j.size());
        // Elements may defer work that refers to themselves, so the vector must not move afterwards.
        for (std::size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], out[i], ctx);
    }
};

/// A reference to another object of the same file, "@id"; to a component, the component of that type on it.
template <class T>
struct FieldCodec<Ref<T>> {
    static void Read(const nlohmann::json& j, Ref<T>& out, LoadContext& ctx) {
        if (j.is_null()) return out.Reset();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (!j.is_string() || j.get<std::string>().rfind('@', 0) != 0)
            return ctx.Error("expected a reference \"@id\"");
        std::string id = j.get<std::string>().substr(1);
        Ref<T>* target = &out;
        // The id is copied because the local is gone when this runs; the context is held by
        // reference and must outlive the queued work.
        ctx.Defer([target, id, &ctx] {
            GameObject* object = ctx.ResolveId(id);
            if (!object) return;
            if constexpr (std::is_same_v<T, GameObject>) {
                *target = object;
            } else {
                T* component = object->template GetComponent<T>();
                if (!component) ctx.Error("object @" + id + " has no component of the referenced type");
                *target = component;
            }
        });
    }
};

}  // namespace engine
