// The menu screens with the still start of their UI kept in a texture: the picture is the one every widget drawn
// makes, when nothing changed, when a counter ticks over it and when a tap changes the middle of the screen.
// Saved as build/screenshots/stilllayer-SCREEN-{every-widget,kept}.png.
#include <gtest/gtest.h>

#include <string>

#include "RenderedGame.h"
#include "engine/core/Log.h"
#include "engine/render/UiPass.h"
#include "engine/ui/Graphic.h"

namespace {

using render_testing::Picture;

TEST(StillLayer, MenuScreensKeptInATextureShowTheSamePixelsAsEveryWidgetDrawn) {
    render_testing::RenderedGame run;
    ASSERT_TRUE(run.Start("still-layer", 1280, 720, false));
    run.renderer->CheckErrors(true);
    engine::render::UiPass& ui = run.renderer->Ui();
    const struct {
        const char* name;
        const char* open;
        const char* ticking;    ///< A text that changes as a counter would; none for the scope.
        bool tickingOverLayer;  ///< Drawn after most of the screen, so it is drawn over the kept rest.
        const char* tap;        ///< What changes the middle of the screen.
    } screens[] = {
        {"MissionScreen", "load MissionScreen\nframes 120", "Canvas/TopBar/Coins/Value", true, "tap Canvas/MissionDetail/LevelNext"},
        // The menu's energy is drawn before its buttons and dialogs: a change there draws every widget.
        {"MainMenu", "load MainMenu\nframes 120", "Canvas/Energy/Value", false, "tap Canvas/Language"},
        // The lens and the hud over the street, which moves under them: the layer is blended over it.
        {"Scope", "load PlayScene\nframes 90\ntap Canvas/InfoPanel/Panel/PlayButton\nframes 30\nslider Canvas/Hud/ZoomStrip/Slider 1\nframes 30",
         nullptr, false, "slider Canvas/Hud/ZoomStrip/Slider 0.7"},
    };
    run.Run("wait-scene MainMenu 5");
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        engine::LogCapture log;
        run.Run(screen.open);
        const std::string name = std::string("stilllayer-") + screen.name;
        auto everyWidget = [&](const std::string& file) {
            ui.KeepStillLayer(false);
            run.renderer->Invalidate();
            Picture p = run.Shoot(file);
            ui.KeepStillLayer(true);
            return p;
        };
        auto kept = [&](const std::string& file) {
            for (int i = 0; i < 2; ++i) {
                run.renderer->Invalidate();
                run.renderer->DrawFrame(glm::vec2(run.size));
            }
            run.renderer->Invalidate();
            const int shows = ui.StillLayerShows();
            Picture p = run.Shoot(file);
            EXPECT_EQ(ui.StillLayerShows(), shows + 1) << file << " is shown from the texture";
            return p;
        };
        const int few = run.size.x * run.size.y / 1000;

        const Picture direct = everyWidget(name + "-every-widget.png");
        EXPECT_GT(direct.CountDifferentFromCorner(), run.size.x * run.size.y / 4) << "the screen is drawn";
        EXPECT_LT(kept(name + "-kept.png").CountDiffering(direct, 2), few);

        // The counter ticks twice: the layer is drawn again without it, then the counter is drawn over the layer.
        Picture ticked = direct;
        if (screen.ticking) {
            engine::GameObject* counter = engine::GameObject::FindPath(screen.ticking);
            ASSERT_NE(counter, nullptr);
            auto& count = counter->GetComponent<engine::ui::Text>()->text;
            count = "12345";
            run.renderer->Invalidate();
            run.renderer->DrawFrame(glm::vec2(run.size));
            count = "12346";
            run.renderer->Invalidate();
            const int draws = ui.StillLayerDraws(), shows = ui.StillLayerShows();
            const Picture ticking = run.Shoot(name + "-ticked-kept.png");
            if (screen.tickingOverLayer) {
                EXPECT_EQ(ui.StillLayerDraws(), draws) << "the layer under the counter is reused";
                EXPECT_EQ(ui.StillLayerShows(), shows + 1);
            }
            ticked = everyWidget(name + "-ticked-every-widget.png");
            EXPECT_GT(ticked.CountDiffering(direct, 2), 0) << "the new count shows";
            EXPECT_LT(ticking.CountDiffering(ticked, 2), few);
        }

        run.Run(std::string(screen.tap) + "\nframes 60");
        const Picture tapped = everyWidget(name + "-tapped-every-widget.png");
        EXPECT_GT(tapped.CountDiffering(ticked, 2), few) << "the tap changed the screen";
        EXPECT_LT(kept(name + "-tapped-kept.png").CountDiffering(tapped, 2), few);
        EXPECT_FALSE(log.Contains("GL error"));
    }
}

}  // namespace
