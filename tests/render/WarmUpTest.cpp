// Opening a mission from the mission screen with the renderer on the world's frames, as a windowed run has it: at the
// end of the frame that switches to the play scene the renderer draws the new scene once where it is not seen, so
// the scenery is already read and uploaded when the first play frame comes, and the picture that frame leaves to be
// presented is still the loading overlay's.
#include <gtest/gtest.h>

#include "RenderedGame.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/ScenePass.h"

namespace {

using render_testing::Picture;

TEST(WarmUp, TheSwitchToAMissionUploadsItsSceneryBehindTheLastLoadingPicture) {
    render_testing::RenderedGame run;
    ASSERT_TRUE(run.Start("warm-up", 640, 360, true));
    run.renderer->CheckErrors(true);
    engine::LogCapture log;
    run.Run("wait-scene MainMenu 5\nload MissionScreen\nframes 30\ncall Canvas MissionScreenController.StartGame");
    engine::World& world = run.game->World();
    Picture drawn;  // what the renderer drew in the frame's Render phase
    const int hook = world.AddFrameHook(engine::FramePhase::Render, [&] {
        drawn = Picture{engine::render::Renderer::ReadPixels(run.size), run.size.x, run.size.y};
    });
    for (int i = 0; i < 600 && world.ActiveScene().Name() != "PlayScene"; ++i) run.driver->Frames(1);
    world.RemoveFrameHook(hook);
    ASSERT_EQ(world.ActiveScene().Name(), "PlayScene");

    const Picture presented{engine::render::Renderer::ReadPixels(run.size), run.size.x, run.size.y};
    EXPECT_GT(drawn.CountDifferentFromCorner(), 0) << "the loading overlay was drawn";
    EXPECT_EQ(presented.CountDiffering(drawn, 0), 0) << "the warm-up leaves the loading picture to be presented";
    const engine::render::StaticBatch& batch = run.renderer->Scene().Batch();
    EXPECT_GT(batch.Triangles(), 0u) << "the city's scenery is on the GPU before the first play frame";
    const std::uint64_t generation = batch.Generation();

    run.driver->Frames(1);  // the first play frame
    EXPECT_EQ(batch.Generation(), generation) << "the first play frame builds no scenery";
    EXPECT_GT(run.Draw().CountDifferentFromCorner(), run.size.x * run.size.y / 4) << "and draws the mission";
    EXPECT_FALSE(log.Contains("GL error"));
}

}  // namespace
