// Baked navigation meshes: a city's Detour mesh written ahead of time together with a hash of the boxes it was
// built from, so that opening a level reads the mesh instead of voxelising the whole city again.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/nav/NavMesh.h"

namespace engine {

class Template;

/// The NavMeshSource boxes of a template as the scene would hold them once the template is instantiated with its
/// root at the origin. Children that stand for other templates are followed. Read from the template's JSON, so no
/// object is built and no component type needs to be registered.
NavMeshGeometry NavMeshGeometryOfTemplate(const Template& original);
NavMeshGeometry NavMeshGeometryOfJson(const nlohmann::json& root);

/// A fingerprint of the geometry and the settings a mesh is built from. Positions are rounded to 1/1024 unit,
/// so the same boxes give the same hash whichever code path computed their world transforms.
std::uint64_t NavMeshSourceHash(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings = {});

enum class BakedNavMeshStatus {
    Loaded,      ///< The baked mesh is the one agents walk on now.
    Missing,     ///< No baked file.
    Stale,       ///< The file was baked from other geometry or settings.
    Unreadable,  ///< Not a baked mesh, cut short, or refused by Detour.
};
const char* ToString(BakedNavMeshStatus status);

/// Writes the mesh agents walk on now (the last NavMesh::Build) to `file`, stamped with `sourceHash`.
/// False (and a logged error) when there is no mesh or the file cannot be written.
bool SaveNavMesh(const std::filesystem::path& file, std::uint64_t sourceHash);

/// Makes the mesh baked in `file` the one agents walk on, if it was baked from geometry with `sourceHash`.
/// Anything but Loaded leaves the current mesh as it was.
BakedNavMeshStatus LoadNavMesh(const std::filesystem::path& file, std::uint64_t sourceHash);

/// Where a baked mesh of resource path `path` ("NavMeshes/PortCalder") lives under the assets folder.
std::filesystem::path BakedNavMeshFile(const std::string& path);

}  // namespace engine
