// A fixture for tests that build a small world in code and draw it with the renderer into an offscreen
// 1280x720 window, the UI and render component types registered and the game's assets as the root.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>

#include "GlContext.h"
#include "engine/content/Resources.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneComponents.h"
#include "engine/ui/UiTypes.h"

namespace render_testing {

class DrawnWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(offscreen.opened) << "no GLES 3.0 context on SDL's offscreen driver";
        engine::ui::RegisterUiTypes();
        engine::render::RegisterRenderTypes();
        engine::Resources::SetAssetsRoot(std::filesystem::path(LONGSHOT_SOURCE_DIR) / "assets");
        engine::Input::SetScreenSize({1280, 720});
    }
    void TearDown() override { engine::Input::Reset(); }

    OffscreenWindow offscreen;
    engine::World world;
    engine::render::Renderer renderer;
};

}  // namespace render_testing
