// The graphics quality in force and the device's default.
#include "engine/render/Graphics.h"

#include <optional>
#include <string>

namespace engine::render {
namespace {

std::optional<GraphicsQuality> chosen;
std::optional<bool> software;  ///< Whether the GL in use is drawn by the processor; unknown before a renderer.

}  // namespace

GraphicsQuality Graphics::Quality() { return chosen ? *chosen : DeviceDefault(); }

void Graphics::SetQuality(GraphicsQuality quality) { chosen = quality; }

void Graphics::UseDeviceDefault() { chosen.reset(); }

GraphicsQuality Graphics::DeviceDefault() {
#ifdef __ANDROID__
    return GraphicsQuality::Low;
#else
    return software.value_or(true) ? GraphicsQuality::Low : GraphicsQuality::High;
#endif
}

void Graphics::NoteRenderer(std::string_view glRenderer) { software = IsSoftwareRenderer(glRenderer); }

bool Graphics::IsSoftwareRenderer(std::string_view name) {
    for (std::string_view known : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "swrast"})
        if (name.find(known) != std::string_view::npos) return true;
    return false;
}

void Graphics::Reset() {
    chosen.reset();
    software.reset();
}

}  // namespace engine::render
