// A GLES 3.0 context on SDL's offscreen driver (Mesa, no X server), for tests that draw and read pixels back.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/platform/SdlWindow.h"

namespace render_testing {

/// build/screenshots/, next to the test program: where the pictures of every test are left.
inline std::filesystem::path ScreenshotFolder() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::current_path() : exe.parent_path()) / "screenshots";
}

/// Opens an offscreen 1280x720 window; tests assert on opened() first.
struct OffscreenWindow {
    engine::SdlWindow window;
    bool opened = false;
    OffscreenWindow() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);  // never pop up a window from a test
        opened = window.Open("Longshot test", 1280, 720);
    }
};

/// RGBA pixels, top row first, as Renderer::ReadPixels gives them.
struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;

    /// `y` counts from the bottom, as screen space does.
    const std::uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4]; }
    /// Pixels whose darkest channel is above `level`, in the screen rectangle [x0, x1) x [y0, y1).
    int CountBright(int x0, int y0, int x1, int y1, int level = 200) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                const auto* p = At(x, y);
                n += std::min({p[0], p[1], p[2]}) > level;
            }
        return n;
    }
    /// Pixels of this picture and `other` with a colour channel more than `tolerance` apart (all of them when the
    /// sizes differ).
    int CountDiffering(const Picture& other, int tolerance) const {
        if (other.width != width || other.height != height || other.rgba.size() != rgba.size()) return width * height;
        int n = 0;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(rgba[i + c]) - int(other.rgba[i + c])) > tolerance) {
                    ++n;
                    break;
                }
        return n;
    }
    /// Pixels that differ from the bottom-left one by more than a rounding step.
    int CountDifferentFromCorner() const {
        int n = 0;
        const auto* c = At(0, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const auto* p = At(x, y);
                n += std::abs(p[0] - c[0]) + std::abs(p[1] - c[1]) + std::abs(p[2] - c[2]) > 12;
            }
        return n;
    }
};

}  // namespace render_testing
