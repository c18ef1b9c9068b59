// The scene-file field reader's declaration alone: a header that declares a reader for its own type names it here
// and leaves the JSON library to the .cpp files that read.
#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {

class LoadContext;

/// Specialise FieldCodec<T> with `static void Read(const nlohmann::json&, T&, LoadContext&)` for new field types;
/// the common ones are in FieldCodec.h.
template <class T, class Enable = void>
struct FieldCodec;

}  // namespace engine
