// Pictures of what the player touches and reads around the menus, at a 16:9 and a 19.5:9 phone size: a held
// button (drawn darker, so a press shows at once), the wallet popups and the settings dialog in German, the weapon
// screen, and the play screen's ammunition row in German at the largest text size. Every caption pictured is
// drawn inside its own rectangle, on the screen, clear of the other captions. Saved under build/screenshots/polish/.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/data/LanguageManager.h"
#include "game/wallet/EnergyManager.h"
#include "game/wallet/SettingsManager.h"
#include "tests/render/RenderedGame.h"

// Mesa's driver keeps allocations that LeakSanitizer can only report from an unknown module.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

using render_testing::Picture;
using render_testing::ScreenRectOf;

/// Mean brightness of the rectangle, 0..255.
double Brightness(const Picture& p, const engine::ui::Rect& r) {
    double sum = 0;
    int n = 0;
    for (int y = std::max(0, int(r.min.y)); y < std::min(p.height, int(r.max().y)); ++y)
        for (int x = std::max(0, int(r.min.x)); x < std::min(p.width, int(r.max().x)); ++x, ++n) {
            const auto* c = p.At(x, y);
            sum += (c[0] + c[1] + c[2]) / 3.0;
        }
    return n ? sum / n : 0.0;
}

/// A rectangle of screen pixels [x0, x1) x [y0, y1); empty when x1 <= x0.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Inside(const engine::ui::Rect& r, int slack) const {
        return x0 >= r.min.x - slack && y0 >= r.min.y - slack && x1 <= r.max().x + slack && y1 <= r.max().y + slack;
    }
};

/// Where two pictures of the same size differ.
Box Difference(const Picture& a, const Picture& b) {
    Box box{a.width, a.height, 0, 0};
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const auto *p = a.At(x, y), *q = b.At(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) <= 24) continue;
            box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1), std::max(box.y1, y + 1)};
        }
    return box;
}

/// The shown captions under `o` that have words to show.
void Captions(engine::GameObject& o, std::vector<engine::ui::Text*>& out) {
    if (!o.activeInHierarchy()) return;
    if (auto* text = o.GetComponent<engine::ui::Text>(); text && text->enabled() && !text->text.empty()) out.push_back(text);
    for (const auto& child : o.children()) Captions(*child, out);
}

/// Every caption under `root` is drawn (taking it away changes the picture), inside its own rectangle, and
/// where no other caption is drawn. Each caption's letters are found by drawing the screen once without it. A
/// caption that a later one covers on purpose (a selected option's bold label over its plain one) is let be.
void ExpectCaptionsReadable(render_testing::RenderedGame& run, const Picture& shown, const std::string& root) {
    engine::GameObject* o = engine::GameObject::FindPath(root);
    ASSERT_TRUE(o && o->activeInHierarchy()) << root << " is shown";
    std::vector<engine::ui::Text*> captions;
    Captions(*o, captions);
    ASSERT_FALSE(captions.empty()) << root << " shows no caption";
    std::vector<engine::ui::Rect> rects;
    for (engine::ui::Text* text : captions) rects.push_back(text->gameObject().GetComponent<engine::ui::RectTransform>()->ScreenRect());
    auto coveredLater = [&](std::size_t i) {
        for (std::size_t j = i + 1; j < captions.size(); ++j)
            if (rects[j].Contains(rects[i].center())) return true;
        return false;
    };
    std::vector<Box> drawn;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        engine::ui::Text* text = captions[i];
        const std::string words = std::exchange(text->text, std::string());
        const Box letters = Difference(shown, run.Draw());
        text->text = words;
        const std::string what = text->gameObject().Path() + " (\"" + words + "\")";
        EXPECT_TRUE(!letters.Empty() || coveredLater(i)) << what << " is not drawn";
        EXPECT_TRUE(letters.Empty() || letters.Inside(rects[i], 2)) << what << " runs out of its rectangle";
        for (std::size_t k = 0; k < drawn.size(); ++k)
            EXPECT_FALSE(!letters.Empty() && letters.Meets(drawn[k])) << what << " is drawn over " << captions[k]->gameObject().Path();
        drawn.push_back(letters);
    }
}

class PolishShots : public ::testing::TestWithParam<glm::ivec2> {
protected:
    void SetUp() override {
        glm::ivec2 size = GetParam();
        tag = std::to_string(size.x) + "x" + std::to_string(size.y);
        ASSERT_TRUE(run.Start("polishshots-" + tag, size.x, size.y, false));
        run.drawsPerShot = 2;
        std::filesystem::create_directories(render_testing::ScreenshotFolder() / "polish");
        run.Run("wait-scene MainMenu 5\ntap Canvas/PrivacyPolicy/Window/AcceptButton\nframes 2");
    }
    void TearDown() override { game::SettingsManager::SetTextSize(100); }
    Picture Shoot(const std::string& name) { return run.Shoot("polish/" + name + "-" + tag + ".png"); }
    /// A touch in the middle of the widget, in the driver's screen pixels.
    std::string Centre(const std::string& path) {
        glm::vec2 c = ScreenRectOf(path).center();
        return std::to_string(c.x) + " " + std::to_string(c.y);
    }

    render_testing::RenderedGame run;
    std::string tag;
};

TEST_P(PolishShots, AHeldButtonIsDrawnDarkerUntilReleased) {
    const std::string play = "Canvas/Menu/PlayButton";
    Picture up = Shoot("menu-button-up");
    run.Run("touch begin 0 " + Centre(play) + "\nframes 1");
    Picture held = Shoot("menu-button-held");
    run.Run("touch end 0 " + Centre(play) + "\nframes 1");
    // Released on the button it leaves for the next screen; the picture is taken before it goes.
    Picture released = Shoot("menu-button-released");
    engine::ui::Rect r = ScreenRectOf(play);
    EXPECT_LT(Brightness(held, r), Brightness(up, r) * 0.9) << "held";
    EXPECT_NEAR(Brightness(released, r), Brightness(up, r), 1.0) << "released";
}

TEST_P(PolishShots, WalletAndOptionsPopupsInGerman) {
    run.Run("dropdown Canvas/Language 2\nframes 2");
    run.Run("tap Canvas/BottomBar/SettingsButton\nwait 0.6");
    ExpectCaptionsReadable(run, Shoot("settings-de"), "Canvas/SettingPanel/Window");
    run.Run("tap Canvas/SettingPanel/Window/CloseButton\nwait 0.6");
    ExpectCaptionsReadable(run, Shoot("menu-de"), "Canvas");
    run.Run("load MissionScreen\nframes 5\ncall MainScripts EnergyManager.PlayGame\nwait 1.2\ntap Canvas/TopBar/Energy\nwait 0.6");
    ExpectCaptionsReadable(run, Shoot("energy-popup-de"), "Canvas/EnergyBuyPopup/Panel");
    run.Run("tap Canvas/EnergyBuyPopup/Panel/CloseButton\nwait 0.6\ntap Canvas/TopBar/Coins\nwait 0.6");
    ExpectCaptionsReadable(run, Shoot("store-popup-de"), "Canvas/StorePopup/Panel");
    run.Run("tap Canvas/StorePopup/Panel/ExchangeButton\nwait 0.6");
    ExpectCaptionsReadable(run, Shoot("exchange-popup-de"), "Canvas/ExchangePopup/Panel");
    run.Run("tap Canvas/ExchangePopup/Panel/CloseButton\nwait 0.6\nload WeaponScreen\nwait 1");
    Shoot("weapons-de");
}

TEST_P(PolishShots, TheAmmunitionRowInGermanAtTheLargestText) {
    run.Run("dropdown Canvas/Language 2\nframes 2");
    game::SettingsManager::SetTextSize(150);
    run.Run("load PlayScene\nframes 90\ntap Canvas/InfoPanel/Panel/PlayButton\nframes 30");
    ExpectCaptionsReadable(run, Shoot("play-ammo-de-150"), "Canvas/Hud/BulletBaseContainer");
    // The grown title stays clear of the cartridges beside it.
    const engine::ui::Rect title = ScreenRectOf("Canvas/Hud/BulletBaseContainer/Title");
    const engine::ui::Rect cartridges = ScreenRectOf("Canvas/Hud/BulletBaseContainer/BulletHolder");
    EXPECT_TRUE(title.max().x <= cartridges.min.x + 1 || cartridges.max().x <= title.min.x + 1 ||
                title.max().y <= cartridges.min.y + 1 || cartridges.max().y <= title.min.y + 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, PolishShots, ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(2340, 1080)),
                         [](const auto& info) { return std::to_string(info.param.x) + "x" + std::to_string(info.param.y); });

}  // namespace
