// Renders the splash and every screen scene offscreen, saves each picture under build/screenshots/, and checks
// that it is not blank and that its title is drawn where the title's rectangle is.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "RenderedGame.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"

namespace {

using render_testing::Picture;

TEST(Screenshots, SplashAndEveryScreenShowTheirTitle) {
    render_testing::RenderedGame run;
    ASSERT_TRUE(run.Start("screens"));
    app::GameApp& game = *run.game;
    app::Driver& driver = *run.driver;
    glm::ivec2 size = run.size;

    const struct { const char* scene; const char* file; const char* title = "Canvas/Title"; } shots[] = {
        {"Splash", "splash.png"},           {"MainMenu", "mainmenu.png"},   {"MissionScreen", "missionscreen.png"},
        {"WeaponScreen", "weaponscreen.png"}, {"PlayScene", "playscene.png", "Canvas/InfoPanel/Panel/Title"},
    };
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.scene);
        std::string error;
        if (game.World().ActiveScene().Name() != shot.scene) {
            ASSERT_TRUE(driver.Execute({"load", shot.scene}, error)) << error;
        }
        driver.Frames(2);
        Picture picture = run.Shoot(shot.file);

        EXPECT_GT(picture.CountDifferentFromCorner(), size.x * size.y / 500) << "the picture is blank";
        engine::GameObject* title = engine::GameObject::FindPath(shot.title);
        ASSERT_NE(title, nullptr);
        auto* rt = title->GetComponent<engine::ui::RectTransform>();
        ASSERT_NE(rt, nullptr);
        engine::ui::Rect r = rt->ScreenRect();
        int x0 = static_cast<int>(r.min.x), y0 = static_cast<int>(r.min.y);
        int x1 = static_cast<int>(r.max().x), y1 = static_cast<int>(r.max().y);
        int area = std::max(1, (x1 - x0) * (y1 - y0));
        int bright = picture.CountBright(x0, y0, x1, y1);
        EXPECT_GT(bright, area / 50) << "the title is not drawn in its rectangle";
        // ...and it is text, not a filled box: most of its rectangle stays background.
        EXPECT_LT(bright, area / 2);
    }

    // The main menu's language chooser, opened by a tap: its option list over the menu.
    {
        SCOPED_TRACE("open dropdown");
        std::string error;
        ASSERT_TRUE(driver.Execute({"load", "MainMenu"}, error)) << error;
        driver.Frames(2);
        ASSERT_TRUE(driver.Execute({"tap", "Canvas/Language"}, error)) << error;
        driver.Frames(2);
        auto* dropdown = engine::ui::Dropdown::OpenList();
        ASSERT_NE(dropdown, nullptr) << "the tap opened the list";
        Picture picture = run.Shoot("language-dropdown.png");
        ASSERT_FALSE(dropdown->options.empty());
        for (int i = 0; i < static_cast<int>(dropdown->options.size()); ++i) {
            engine::ui::Rect row = dropdown->OptionScreenRect(i);
            EXPECT_GT(picture.CountBright(static_cast<int>(row.min.x), static_cast<int>(row.min.y),
                                          static_cast<int>(row.max().x), static_cast<int>(row.max().y), 150), 20)
                << "option " << i << " (" << dropdown->options[i] << ") shows its text";
        }
    }
}

}  // namespace
