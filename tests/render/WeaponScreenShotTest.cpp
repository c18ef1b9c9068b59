// Pictures of the weapon screen in its three states, in English and in Russian: the rifle stands in the
// showroom, the captions come from the language tables and are drawn where their buttons are.
#include <gtest/gtest.h>

#include <string>

#include "RenderedGame.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/data/LanguageManager.h"

namespace {

using render_testing::Picture;

// Drives the running game by script commands through the weapon screen's menu, list and upgrade
// states, once per language, and saves a picture of each. Widgets are found by path: their texts
// are compared with the language table, and the bright pixels inside their rectangles show that
// they were really drawn. A missing object gives -1 bright pixels or an empty text, so the check
// on it fails without a crash. Each state starts from where the taps before it left the screen.
int BrightIn(const Picture& picture, const std::string& path, int level = 200) {
    engine::GameObject* object = engine::GameObject::FindPath(path);
    auto* rt = object ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rt) return -1;
    engine::ui::Rect r = rt->ScreenRect();
    return picture.CountBright(static_cast<int>(r.min.x), static_cast<int>(r.min.y), static_cast<int>(r.max().x),
                               static_cast<int>(r.max().y), level);
}

std::string TextOf(const std::string& path) {
    engine::GameObject* object = engine::GameObject::FindPath(path);
    auto* text = object ? object->GetComponent<engine::ui::Text>() : nullptr;
    return text ? text->text : "";
}

/// Whether the two shown objects' rectangles on screen share any pixel.
bool Overlap(const std::string& a, const std::string& b) {
    // The comparisons below are strict, so rectangles that only touch do not overlap: one ending
    // at x = 400 and one starting there share no pixel.
    engine::ui::Rect r = render_testing::ScreenRectOf(a), q = render_testing::ScreenRectOf(b);
    return r.min.x < q.max().x && q.min.x < r.max().x && r.min.y < q.max().y && q.min.y < r.max().y;
}

TEST(WeaponScreenShots, ThreeStatesInEnglishAndRussian) {
    render_testing::RenderedGame run;
    ASSERT_TRUE(run.Start("weaponscreen"));
    app::Driver& driver = *run.driver;
    std::string error;
    auto script = [&](std::initializer_list<std::vector<std::string>> commands) {
        // ASSERT returns from this lambda only: a failed command skips the rest of its list, but
        // the test itself goes on.
        for (const auto& c : commands) ASSERT_TRUE(driver.Execute(c, error)) << error;
    };
    script({{"wait-scene", "MainMenu", "6"}});
    struct Language {
        int id;
        const char* tag;
    };
    for (Language language : {Language{0, "en"}, Language{4, "ru"}}) {
        SCOPED_TRACE(language.tag);
        // The language is switched before the screen is loaded, so the screen is built with the
        // new words; the frames after that let it settle.
        script({{"call", "MainScripts", "LanguageManager.ChangeLanguage", std::to_string(language.id)},
                {"load", "WeaponScreen"}, {"frames", "40"}});
        game::LanguageManager* words = game::LanguageManager::Instance;
        ASSERT_NE(words, nullptr);
        // Expecting the table's word instead of a fixed string lets one check serve both
        // languages.
        EXPECT_EQ(TextOf("Canvas/BottomMenu/PlayButton/Label"), words->GetWord("Play"));
        EXPECT_EQ(TextOf("Canvas/StatPanel/ReloadRow/Label"), words->GetWord("Reload"));

        Picture menu = run.Shoot(std::string("weaponscreen-menu-") + language.tag + ".png");
        EXPECT_GT(BrightIn(menu, "Canvas/BottomMenu/PlayButton/Label"), 30) << "the Play caption is drawn";
        EXPECT_GT(BrightIn(menu, "Canvas/StatPanel/WeaponName"), 50) << "the rifle's name is drawn";
        // The rifle: right of the stat panel, above the bottom menu, something lit stands out of the dark room.
        EXPECT_GT(menu.CountBright(520, 330, 1150, 480, 60), 3000) << "the rifle is in the showroom";

        script({{"tap", "Canvas/BottomMenu/WeaponsButton"}, {"frames", "40"},
                {"tap", "Canvas/WeaponListPanel/Entry5"}, {"frames", "40"}});
        Picture list = run.Shoot(std::string("weaponscreen-list-") + language.tag + ".png");
        EXPECT_GT(BrightIn(list, "Canvas/WeaponListPanel/BuyButton/Caption"), 20) << "the buy caption is drawn";
        // The rifle's name is the same in both languages, so it can be written out here.
        EXPECT_EQ(TextOf("Canvas/StatPanel/WeaponName"), "PGM Hecate II");
        EXPECT_FALSE(Overlap("Canvas/StatPanel", "Canvas/WeaponListPanel")) << "the list clears the stats";

        // The list is closed first, as the upgrade button belongs to the bottom menu. The final
        // wait lets the view come close to the scope before the picture is taken.
        script({{"tap", "Canvas/BackButton"}, {"frames", "40"}, {"tap", "Canvas/BottomMenu/UpgradeButton"},
                {"frames", "40"}, {"tap", "Canvas/UpgradePanel/ScopeButton"}, {"wait", "0.8"}});
        Picture upgrade = run.Shoot(std::string("weaponscreen-upgrade-") + language.tag + ".png");
        EXPECT_EQ(TextOf("Canvas/UpgradePanel/ScopeButton/Label"), words->GetWord("Scope"));
        EXPECT_GT(BrightIn(upgrade, "Canvas/UpgradePanel/ScopeButton/Label"), 20);
        // A missing row would read as empty too, so this also proves that the row exists.
        EXPECT_FALSE(TextOf("Canvas/StatPanel/MaxZoomRow/UpgradeValue").empty()) << "the scope step's zoom is previewed";
        EXPECT_FALSE(Overlap("Canvas/StatPanel", "Canvas/UpgradePanel")) << "the upgrades clear the stats";
        EXPECT_FALSE(Overlap("Canvas/BackButton", "Canvas/UpgradePanel"));
        // Close on the scope: it fills the middle of the picture.
        EXPECT_GT(upgrade.CountBright(300, 250, 980, 560, 25), 40000);
        // Leaves the upgrade state before the next language loads the screen again.
        script({{"tap", "Canvas/BackButton"}, {"frames", "40"}});
    }
}

}  // namespace
