// The look every screen shares: colours, corner radii and font files, so the game reads as one product.
#pragma once
#include <glm/glm.hpp>

namespace engine::render {

struct Theme {
    static constexpr float kPanelRadius = 14.0f;  ///< Corner radius of sliced (panel) images, canvas units.
    static constexpr float kButtonRadius = 10.0f;
    static constexpr glm::vec4 kClearColor{0.06f, 0.07f, 0.09f, 1.0f};  ///< Behind everything when no camera clears.
    static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

}  // namespace engine::render
