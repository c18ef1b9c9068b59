// The GL context lost between two frames of a mission, as a phone may lose it while the game is away: the context is
// destroyed and made anew, the renderer builds every GL object again from the assets when the platform says so, and
// the next frame shows the same picture as the one before, with no GL error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "RenderedGame.h"
#include "engine/core/Log.h"
#include "engine/render/Gl.h"

namespace {

using render_testing::Picture;

/// Pixels of `a` and `b` with a channel more than `tolerance` apart.
int Differing(const Picture& a, const Picture& b, int tolerance) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > tolerance) {
                ++n;
                break;
            }
    return n;
}

TEST(ContextLoss, TheFrameAfterTheRebuildIsTheFrameBefore) {
    render_testing::RenderedGame run;
    ASSERT_TRUE(run.Start("context-loss", 640, 360, false));
    run.renderer->CheckErrors(true);
    int rebuilt = 0;
    run.window.onGraphicsReset = [&] {
        run.renderer->Rebuild();
        ++rebuilt;
    };
    // A mission through the scope, so the batches, the people, the shadows, the hud and the lens are all drawn.
    run.Run("wait-scene MainMenu 5\nload PlayScene\nframes 90\ntap Canvas/InfoPanel/Panel/PlayButton\nframes 30\n"
            "slider Canvas/Hud/ZoomStrip/Slider 1\nframes 30");
    engine::LogCapture log;
    const Picture before = run.Shoot("context-before.png");

    ASSERT_TRUE(run.window.ReplaceContext());
    run.window.PollEvents();  // the platform's word that the context is new
    ASSERT_EQ(rebuilt, 1);
    const Picture after = run.Shoot("context-after.png");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(log.Contains("GL error")) << "no GL error in any pass";
    EXPECT_GT(after.CountDifferentFromCorner(), after.width * after.height / 4) << "the new context draws the mission";
    EXPECT_LT(Differing(before, after, 6), before.width * before.height / 1000) << "the same picture, within a small tolerance";
}

}  // namespace
