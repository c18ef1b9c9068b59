// What a field reader needs while a scene file or template is being built: "@id" references, errors, deferral.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// The object with `"id": id` in the same file, or nullptr (after reporting the error).
    virtual GameObject* ResolveId(std::string_view id) = 0;
    /// References are resolved once every object of the file exists; readers defer that work here.
    virtual void Defer(std::function<void()> work) = 0;
    /// Reports a broken field with the file and object path the builder is at.
    virtual void Error(std::string_view message) = 0;
    /// The object whose component is being read.
    virtual GameObject& Self() = 0;
};

}  // namespace engine
