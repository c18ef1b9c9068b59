// Pictures of the settings popup with the play options and of the controls help panel, in German (the
// longest words) at 100% and 150% text, and of the d-pad focus ring. Saved under build/screenshots/options-*.png;
// every text of each must lie inside the screen and inside its panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/Devices.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/wallet/SettingsManager.h"
#include "tests/render/RenderedGame.h"

extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

/// Every text below `root` lies inside `panel` (and so on the screen).
void ExpectTextsInside(engine::GameObject& root, engine::GameObject& panel, const std::string& shot) {
    const engine::ui::Rect box = panel.GetComponent<engine::ui::RectTransform>()->ScreenRect();
    int checked = 0;
    for (engine::ui::Text* text : root.GetComponentsInChildren<engine::ui::Text>()) {
        const engine::ui::Rect r = text->gameObject().GetComponent<engine::ui::RectTransform>()->ScreenRect();
        EXPECT_GE(r.min.x, box.min.x - 0.5f) << shot << ": " << text->gameObject().Path();
        EXPECT_LE(r.max().x, box.max().x + 0.5f) << shot << ": " << text->gameObject().Path();
        EXPECT_GE(r.min.y, box.min.y - 0.5f) << shot << ": " << text->gameObject().Path();
        EXPECT_LE(r.max().y, box.max().y + 0.5f) << shot << ": " << text->gameObject().Path();
        ++checked;
    }
    EXPECT_GT(checked, 5) << shot;
}

/// No two of the panel's direct rows overlap (the text grows inside its own box, never into the next).
void ExpectRowsApart(engine::GameObject& panel, const std::string& shot) {
    std::vector<std::pair<std::string, engine::ui::Rect>> rows;
    for (const auto& child : panel.children())
        if (child->activeSelf() && child->name != "Accent")
            rows.emplace_back(child->name, child->GetComponent<engine::ui::RectTransform>()->ScreenRect());
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            const auto &a = rows[i].second, &b = rows[j].second;
            const bool overlap = a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
            EXPECT_FALSE(overlap) << shot << ": " << rows[i].first << " and " << rows[j].first;
        }
}

TEST(OptionsShots, SettingsPopupAndHelpPanelInGerman) {
    render_testing::RenderedGame run;
    ASSERT_TRUE(run.Start("options-shots"));
    std::istringstream script("wait-scene MainMenu 5\ncall MainScripts LanguageManager.ChangeLanguage 2\nframes 2\n");
    std::string error;
    ASSERT_TRUE(run.driver->Run(script, "shots", error)) << error;

    for (int size : {100, 150}) {
        game::SettingsManager::SetTextSize(size);
        game::SettingsManager::SetLeftHanded(size == 150);  // one switch shown on
        std::istringstream open("spawn Popups/SettingsPopup Canvas\nframes 2\n");
        ASSERT_TRUE(run.driver->Run(open, "shots", error)) << error;
        engine::GameObject* popup = engine::GameObject::FindPath("Canvas/SettingsPopup");
        ASSERT_NE(popup, nullptr);
        const std::string shot = "options-settings-de-" + std::to_string(size) + ".png";
        run.Shoot(shot);
        ExpectTextsInside(*popup, *popup->FindChild("Panel"), shot);
        engine::Object::Destroy(popup);
        std::istringstream next("frames 1\n");
        ASSERT_TRUE(run.driver->Run(next, "shots", error)) << error;
    }

    game::SettingsManager::SetLeftHanded(false);
    // The d-pad's focus ring: the first press shows it on the close button, two more walk down the options.
    game::SettingsManager::SetTextSize(100);
    std::istringstream focus("spawn Popups/SettingsPopup Canvas\nframes 2\n");
    ASSERT_TRUE(run.driver->Run(focus, "shots", error)) << error;
    engine::Gamepad::SetConnected(true);
    for (auto b : {engine::GamepadButton::DPadDown, engine::GamepadButton::DPadDown, engine::GamepadButton::DPadDown}) {
        engine::Gamepad::PushButton(b, true);
        std::istringstream f1("frames 1\n");
        ASSERT_TRUE(run.driver->Run(f1, "shots", error)) << error;
        engine::Gamepad::PushButton(b, false);
        std::istringstream f2("frames 1\n");
        ASSERT_TRUE(run.driver->Run(f2, "shots", error)) << error;
    }
    run.Shoot("options-settings-de-focus.png");
    engine::Gamepad::SetConnected(false);
    engine::Object::Destroy(engine::GameObject::FindPath("Canvas/SettingsPopup"));

    for (int size : {100, 150}) {
        game::SettingsManager::SetTextSize(size);
        std::istringstream help("frames 1\nspawn PlayScreen/HelpPanel Canvas\nframes 2\n");
        ASSERT_TRUE(run.driver->Run(help, "shots", error)) << error;
        engine::GameObject* panel = engine::GameObject::FindPath("Canvas/HelpPanel");
        ASSERT_NE(panel, nullptr);
        const std::string shot = "options-help-de-" + std::to_string(size) + ".png";
        run.Shoot(shot);
        ExpectTextsInside(*panel, *panel->FindChild("Panel"), shot);
        ExpectRowsApart(*panel->FindChild("Panel"), shot);
        engine::Object::Destroy(panel);
    }
    game::SettingsManager::SetTextSize(100);
}

}  // namespace
