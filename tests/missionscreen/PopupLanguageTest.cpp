// The energy, store and exchange popups speak the player's language: every text in them with letters is a word
// of the active language, in each of the five.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "game/data/LanguageItem.h"
#include "game/data/LanguageManager.h"
#include "MissionScreenFixture.h"

namespace missionscreen {
namespace {

using PopupLanguage = MissionScreenTest;

/// The shown texts with letters under `o` that are not the active language's word for their item.
void Foreign(engine::GameObject& o, std::vector<std::string>& out) {
    if (!o.activeInHierarchy()) return;
    static const std::regex letters("[A-Za-z]{2}|\xD0|\xD1");  // a Latin word (not a lone "X"), or Cyrillic
    if (auto* text = o.GetComponent<engine::ui::Text>(); text && std::regex_search(text->text, letters)) {
        auto* item = o.GetComponent<game::LanguageItem>();
        if (!item || text->text != game::LanguageManager::Instance->GetWord(item->Id))
            out.push_back(o.Path() + ": \"" + text->text + "\"");
    }
    for (const auto& child : o.children()) Foreign(*child, out);
}

TEST_F(PopupLanguage, EveryTextOfTheWalletPopupsIsAWordOfTheActiveLanguage) {
    Open();
    Energy().PlayGame();  // below full, so the energy popup opens
    for (int language : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(language);
        game::LanguageManager::Instance->ChangeLanguage(language);
        const struct { const char* open; const char* popup; const char* close; } popups[] = {
            {"tap Canvas/TopBar/Energy", "Canvas/EnergyBuyPopup", "tap Canvas/EnergyBuyPopup/Panel/CloseButton"},
            {"tap Canvas/TopBar/Coins", "Canvas/StorePopup", ""},
            {"tap Canvas/StorePopup/Panel/ExchangeButton", "Canvas/ExchangePopup",
             "tap Canvas/ExchangePopup/Panel/CloseButton"},
        };
        for (const auto& p : popups) {
            Run(std::string(p.open) + "\nwait 0.6");
            engine::GameObject* popup = At(p.popup);
            ASSERT_NE(popup, nullptr) << p.popup;
            std::vector<std::string> foreign;
            Foreign(*popup, foreign);
            EXPECT_TRUE(foreign.empty()) << foreign.size() << " texts not in the word table, e.g. " << foreign.front();
            if (*p.close) Run(std::string(p.close) + "\nwait 0.6");
        }
        if (At("Canvas/StorePopup")) Run("tap Canvas/StorePopup/Panel/CloseButton\nwait 0.6");
    }
}

}  // namespace
}  // namespace missionscreen
