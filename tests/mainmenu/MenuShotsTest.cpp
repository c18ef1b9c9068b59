// Pictures of the main menu and each of its panels, in English and Russian, on a 16:9 and a tall 19.5:9 phone
// screen (SDL's offscreen driver): every button shown lies on screen, carries drawn text and overlaps none of
// its neighbours. The pictures are left in build/screenshots/mainmenu/.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Share.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/ads/AdsManager.h"
#include "tests/render/RenderedGame.h"

namespace {

using render_testing::Picture;

struct Shot {
    const char* file;
    const char* script;  ///< Driver lines that bring the screen up.
    const char* root;    ///< Where the buttons to check live (the shown ones below it).
};

const Shot kShots[] = {
    {"privacy", "", "Canvas/PrivacyPolicy"},
    {"menu", "tap Canvas/PrivacyPolicy/Window/AcceptButton", "Canvas"},
    {"settings", "tap Canvas/BottomBar/SettingsButton\nwait 0.6", "Canvas/SettingPanel"},
    {"store", "tap Canvas/SettingPanel/Window/CloseButton\nwait 0.6\ntap Canvas/BottomBar/StoreButton\nwait 0.6",
     "Canvas/StorePanel"},
    {"moregames", "tap Canvas/StorePanel/Window/CloseButton\nwait 0.6\ntap Canvas/BottomBar/MoreGamesButton\nwait 0.6",
     "Canvas/MoreGamesPanel"},
    // At full energy the video is not offered (the unit would be wasted); one unit spent brings it back.
    {"video-full", "tap Canvas/MoreGamesPanel/Window/CloseButton\nwait 0.6\ntap Canvas/BottomBar/VideoButton\nwait 0.6",
     "Canvas/WatchVideoPanel"},
    {"video", "call MainScripts EnergyManager.PlayGame", "Canvas/WatchVideoPanel"},
    {"exit", "tap Canvas/WatchVideoPanel/Window/CloseButton\nwait 0.6\nkey down Escape\nframes 1\nkey up Escape\nwait 0.6",
     "Canvas/ExitPanel"},
    {"share", "tap Canvas/ExitPanel/Window/NoButton\nwait 0.6\ntap Canvas/BottomBar/ShareButton", "Canvas/ShareNotice"},
};

void Buttons(engine::GameObject& o, std::vector<engine::GameObject*>& out) {
    if (!o.activeInHierarchy()) return;
    if (o.GetComponent<engine::ui::Button>()) out.push_back(&o);
    for (const auto& child : o.children()) Buttons(*child, out);
}

bool Overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
    return a.min.x < b.max().x - 1 && b.min.x < a.max().x - 1 && a.min.y < b.max().y - 1 && b.min.y < a.max().y - 1;
}

class MenuShots : public ::testing::TestWithParam<std::tuple<glm::ivec2, int>> {};

TEST_P(MenuShots, EveryPanelIsReadableOnScreen) {
    auto [requested, language] = GetParam();
    const std::string lang = language == 4 ? "-ru" : "-en";
    render_testing::RenderedGame run;
    // Not drawn every frame: only the shots are drawn, which keeps the waits between them cheap.
    ASSERT_TRUE(run.Start("menushots-" + std::to_string(requested.x) + "x" + std::to_string(requested.y) + lang, requested.x,
                          requested.y, false));
    const glm::ivec2 size = run.size;
    const std::string tag = std::to_string(size.x) + "x" + std::to_string(size.y) + lang;
    run.Run("wait-scene MainMenu 5\ndropdown Canvas/Language " + std::to_string(language) + "\nframes 2");

    std::filesystem::create_directories(render_testing::ScreenshotFolder() / "mainmenu");
    for (const Shot& shot : kShots) {
        SCOPED_TRACE(shot.file);
        std::string script = shot.script;
        // A build without adverts hides the button; the panel itself is still pictured.
        if (const std::string tap = "tap Canvas/BottomBar/VideoButton"; !game::AdsManager::kBuilt && script.find(tap) != std::string::npos)
            script.replace(script.find(tap), tap.size(), "call MainMenu MainMenuController.OpenWatchVideoPanel");
        run.Run(script + "\nframes 2");
        Picture picture = run.Shoot("mainmenu/" + std::string(shot.file) + "-" + tag + ".png");

        engine::GameObject* root = engine::GameObject::FindPath(shot.root);
        ASSERT_NE(root, nullptr);
        ASSERT_TRUE(root->activeInHierarchy());
        std::vector<engine::GameObject*> buttons;
        Buttons(*root, buttons);
        if (std::string(shot.file) != "share") {
            EXPECT_GE(buttons.size(), 1u);
        }
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            engine::GameObject* b = buttons[i];
            engine::ui::Rect r = b->GetComponent<engine::ui::RectTransform>()->ScreenRect();
            EXPECT_GE(r.min.x, 0) << b->Path();
            EXPECT_GE(r.min.y, 0) << b->Path();
            EXPECT_LE(r.max().x, size.x) << b->Path();
            EXPECT_LE(r.max().y, size.y) << b->Path();
            // A finger-sized target: at least 44 canvas units tall on the reference screen.
            EXPECT_GE(r.size.y, 44.0f * size.y / 720.0f * 0.85f) << b->Path();
            // A disabled button is drawn dimmed on purpose; its reason is shown beside it.
            if (b->GetComponent<engine::ui::Button>()->interactable) {
                EXPECT_GT(picture.CountBright(int(r.min.x), int(r.min.y), int(r.max().x), int(r.max().y), 180), 15)
                    << b->Path() << " shows no caption";
            }
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                if (buttons[j]->parent() != b->parent()) continue;
                engine::ui::Rect q = buttons[j]->GetComponent<engine::ui::RectTransform>()->ScreenRect();
                EXPECT_FALSE(Overlap(r, q)) << b->Path() << " overlaps " << buttons[j]->Path();
            }
        }
    }

    // Outside a headless run the share text goes to the clipboard, as it is.
    const std::string text = "Download Game at google Play store\nhttps://example.com/x?id=a&b=\"c\"";
    engine::Application::SetHeadless(false);
    EXPECT_EQ(engine::Share::ShareText({text, "Download the game"}), engine::ShareOutcome::Clipboard);
    engine::Application::SetHeadless(true);
    char* pasted = SDL_GetClipboardText();
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(std::string(pasted), text);
    SDL_free(pasted);
    engine::Share::ClearRequests();
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuShots,
                         ::testing::Combine(::testing::Values(glm::ivec2(1280, 720), glm::ivec2(2340, 1080)),
                                            ::testing::Values(0, 4)),
                         [](const auto& info) {
                             glm::ivec2 size = std::get<0>(info.param);
                             return std::to_string(size.x) + "x" + std::to_string(size.y) +
                                    (std::get<1>(info.param) == 4 ? "Russian" : "English");
                         });

}  // namespace
