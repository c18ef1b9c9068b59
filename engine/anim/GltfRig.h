// Rigs in glTF 2.0 files through tinygltf: the first skin's joints, the skinned mesh that uses it, and every
// animation's joint translations and rotations. glTF is right-handed with the model's left at +X; the engine's
// +X is right, so X is mirrored on the way in and out.
#pragma once
#include <filesystem>

#include "engine/anim/SkinnedMesh.h"

namespace engine {

class GltfRig {
public:
    /// Reads a .gltf or .glb file: an asset path ("Models/citizen.glb"), or an absolute path a tool or test
    /// names; either way through AssetFiles. A file that cannot be used is logged with its name and the reason; `out`
    /// is then left as it was. The bind pose is the joints' rest pose in the file; the mesh is bound to it.
    static bool Load(const std::filesystem::path& file, Rig& out);
    /// Writes the rig as a .gltf with its buffer embedded (or .glb by extension).
    static bool Save(const Rig& rig, const std::filesystem::path& file);
};

}  // namespace engine
