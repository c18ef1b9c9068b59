// The controls help fits every screen from 4:3 to 21:9: on each of its pages (touch first) every text and button
// lies inside the panel and the panel inside the screen. Pictures of the touch page in English and Russian at
// the two phone sizes are saved as build/screenshots/help/help-LANG-WxH.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/gameplay/DesktopControls.h"
#include "tests/render/RenderedGame.h"

namespace {

// Starts the game afresh at each of four screen sizes, opens the help panel over the main menu and
// compares screen rectangles: the panel against the screen, then the visible texts and buttons of
// each page against the panel. The comparison allows half a pixel on every side, so an edge at
// -0.4 passes and one at -0.6 fails. Pictures are taken only after the measuring, and only at the
// phone sizes.
bool Inside(const engine::ui::Rect& r, const engine::ui::Rect& box) {
    return r.min.x >= box.min.x - 0.5f && r.max().x <= box.max().x + 0.5f && r.min.y >= box.min.y - 0.5f &&
           r.max().y <= box.max().y + 0.5f;
}

TEST(HelpPanelFit, EveryPageFitsEveryScreenFrom4To3To21To9) {
    const struct {
        const char* ratio;
        int width, height;
    } screens[] = {{"4:3", 1024, 768}, {"16:9", 1280, 720}, {"19.5:9", 2340, 1080}, {"21:9", 2520, 1080}};
    // The pictures are named inside this subfolder, so it is made up front; an existing folder is
    // no error.
    std::filesystem::create_directories(render_testing::ScreenshotFolder() / "help");
    for (const auto& s : screens) {
        SCOPED_TRACE(s.ratio);
        render_testing::RenderedGame run;
        ASSERT_TRUE(run.Start(std::string("help-fit-") + std::to_string(s.width), s.width, s.height, false));
        run.drawsPerShot = 2;
        const engine::ui::Rect screen{{0, 0}, {float(run.size.x), float(run.size.y)}};
        run.Run("wait-scene MainMenu 5\nspawn PlayScreen/HelpPanel Canvas\nframes 2");
        engine::GameObject* root = engine::GameObject::FindPath("Canvas/HelpPanel");
        ASSERT_NE(root, nullptr);
        auto* help = root->GetComponent<game::OptionsHelpPanel>();
        ASSERT_NE(help, nullptr);
        help->Open();
        EXPECT_EQ(help->Page(), 0) << "the touch page first";
        engine::GameObject* panel = root->FindChild("Panel");
        // Measured once, before the pages are turned, so every page is held to this same box.
        const engine::ui::Rect box = panel->GetComponent<engine::ui::RectTransform>()->ScreenRect();
        EXPECT_TRUE(Inside(box, screen)) << "the panel runs off the screen";
        for (int page = 0; page < 3; ++page) {
            help->ShowPage(page);
            run.Run("frames 1");
            int checked = 0;
            for (engine::ui::RectTransform* rect : root->GetComponentsInChildren<engine::ui::RectTransform>()) {
                engine::GameObject* o = &rect->gameObject();
                // Widgets of the hidden pages are inactive and drop out here. The panel was
                // already checked against the screen.
                if (!o->activeInHierarchy() || o == root || o == panel) continue;
                // Plain containers and decoration may reach past the panel; only what the player
                // reads or presses is held to it.
                if (!o->GetComponent<engine::ui::Text>() && !o->GetComponent<engine::ui::Button>()) continue;
                EXPECT_TRUE(Inside(o->GetComponent<engine::ui::RectTransform>()->ScreenRect(), box)) << "page " << page << ": " << o->Path();
                ++checked;
            }
            // Without a minimum, a page that showed nothing would pass unchecked; at least seven
            // widgets must have been measured.
            EXPECT_GT(checked, 6) << "page " << page;
        }
        const bool phone = s.width == 1280 || s.width == 2340;
        if (!phone) continue;
        for (int language : {0, 4}) {
            run.Run("call MainScripts LanguageManager.ChangeLanguage " + std::to_string(language) + "\nframes 2");
            // The measuring loop ended on the last page, so the touch page has to be brought back
            // before the picture.
            help->ShowPage(0);
            run.Shoot("help/help-" + std::string(language == 4 ? "ru" : "en") + "-" + std::to_string(s.width) + "x" +
                      std::to_string(s.height) + ".png");
        }
    }
}

}  // namespace
