// The look every screen shares: colours, corner radii and font files, so the game reads as one product.
#pragma once
#include <glm/glm.hpp>

namespace engine::render {

struct Theme {
    static constexpr float kPanelRadius = 14.0f;  ///< Corner radius of sliced (panel) images, canvas units.
    static constexpr float kButtonRadius = 10.0f;
    static constexpr glm::vec4 kClearColor{0.06f, 0.07f, 0.09f, 1.0f};  ///< Behind everything when no camera clears.
    // Widgets the scene leaves without images of their own: slider track, fill and handle, toggle box and check,
    // and the open list of a dropdown.
    static constexpr glm::vec4 kTrackColor{0.22f, 0.25f, 0.3f, 1.0f};
    static constexpr glm::vec4 kAccentColor{0.96f, 0.66f, 0.2f, 1.0f};  ///< Fills, checks, the chosen option.
    static constexpr glm::vec4 kHandleColor{0.95f, 0.96f, 0.98f, 1.0f};
    static constexpr glm::vec4 kListColor{0.12f, 0.14f, 0.17f, 0.98f};
    static constexpr glm::vec4 kListSelectedColor{0.24f, 0.27f, 0.33f, 1.0f};
    static constexpr glm::vec4 kTextColor{0.92f, 0.94f, 0.96f, 1.0f};
    static constexpr int kListFontSize = 22;  ///< Option rows when the dropdown has no caption text to copy.
    // Asset paths: the build copies the DejaVu fonts into the assets.
    static constexpr const char* kRegularFont = "Fonts/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "Fonts/DejaVuSans-Bold.ttf";
};

}  // namespace engine::render
