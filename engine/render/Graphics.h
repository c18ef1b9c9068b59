// How much the renderer draws: the quality the player picked ("Graphics": Low or High) or, until they pick one,
// the device's default. Low: the scenery's shadows baked into it and people's shadows laid flat on the ground;
// High: the sun's real-time shadow map over everything, as a desktop's graphics card draws it easily.
#pragma once
#include <string_view>

namespace engine::render {

enum class GraphicsQuality { Low, High };

class Graphics {
public:
    /// The quality in force: the one set, else the device's default.
    static GraphicsQuality Quality();
    /// The player's choice (the settings manager applies the stored one at start and each change).
    static void SetQuality(GraphicsQuality quality);
    /// No choice: the device's default is in force.
    static void UseDeviceDefault();
    /// Low on a phone and where GL is drawn by the processor (Mesa's llvmpipe or softpipe, SwiftShader), which pay
    /// for every pixel's shadow lookup; High on a desktop's graphics card. Low until a renderer has said which GL
    /// it runs on (a headless run).
    static GraphicsQuality DeviceDefault();
    /// The renderer's GL_RENDERER string, told once its context exists.
    static void NoteRenderer(std::string_view glRenderer);
    /// True for the name of a GL drawn by the processor.
    static bool IsSoftwareRenderer(std::string_view glRenderer);
    /// Tests: back to no choice and no known renderer.
    static void Reset();
};

}  // namespace engine::render
