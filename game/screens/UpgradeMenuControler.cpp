// The upgrade panel, always for the equipped rifle: which parts have a next step, its preview and its purchase.
#include "game/screens/UpgradeMenuControler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Graphic.h"
#include "game/data/LanguageManager.h"
#include "game/data/MainScripts.h"
#include "game/data/WeaponsManager.h"
#include "game/screens/WeaponStatHudController.h"
#include "game/screens/WeaponsScreenController.h"
#include "game/ui/PanelAnimation.h"
#include "game/wallet/CoinManager.h"

namespace game {

namespace {

/// The step that would be bought next for `part`, or nullptr once the part is fully upgraded.
WeaponUpgradePtr NextStep(const Weapon& weapon, Enums::Upgrade part) { return weapon.StepAt(part, weapon.LevelOf(part) + 1); }

/// The highest level the catalogue offers for a part (0 when it offers none).
std::int32_t TopLevel(const Weapon& weapon, Enums::Upgrade part) {
    std::int32_t top = 0;
    if (const auto* steps = weapon.WeaponUpgrades.Find(part))
        for (const auto& [level, step] : *steps) top = std::max(top, level);
    return top;
}

std::string MaxWord() { return LanguageManager::Instance ? LanguageManager::Instance->GetWord("Max") : "Max"; }

void SetPriceText(engine::ui::Button* button, std::int32_t price) {
    if (!button) return;
    if (engine::GameObject* label = button->gameObject().FindChild("Text"))
        if (auto* text = label->GetComponent<engine::ui::Text>()) text->text = std::to_string(price);
}

void Hide(const engine::Ref<engine::ui::Button>& button) {
    if (engine::ui::Button* b = button.Get()) b->gameObject().SetActive(false);
}

}  // namespace

void UpgradeMenuControler::TakeManagers() {
    if (WeaponMngr) return;
    engine::GameObject* main = MainScripts();
    if (!main) return engine::Log::Warning("UpgradeMenuControler: no object tagged MainScripts; the panel does nothing");
    WeaponMngr = main->GetComponent<WeaponsManager>();
    CoinMngr = main->GetComponent<CoinManager>();
}

void UpgradeMenuControler::Start() {
    TakeManagers();
    CheckAvailableUpdates();
}

engine::ui::Button* UpgradeMenuControler::ButtonFor(Enums::Upgrade part) const {
    switch (part) {
        case Enums::Upgrade::Muzzle: return MuzzleBtn.Get();
        case Enums::Upgrade::Ammo: return AmmoBtn.Get();
        case Enums::Upgrade::Body: return BodyBtn.Get();
        case Enums::Upgrade::Grip: return GripBtn.Get();
        case Enums::Upgrade::Scope: return ScopeBtn.Get();
        case Enums::Upgrade::Clip: return ClipBtn.Get();
    }
    return nullptr;
}

void UpgradeMenuControler::CheckAvailableUpdates() {
    TakeManagers();  // the panel may be asked before it was first shown
    WeaponsManager* manager = WeaponMngr.Get();
    const Weapon* weapon = manager && manager->SelectedWeapon ? manager->SelectedWeapon.get() : nullptr;
    for (int i = 0; i < 6; ++i) {
        auto part = static_cast<Enums::Upgrade>(i);
        engine::ui::Button* button = ButtonFor(part);
        if (!button) continue;
        bool next = weapon && NextStep(*weapon, part) != nullptr;
        button->interactable = next;
        // Where the button has a "Level" caption, it tells how far the part has come.
        if (engine::GameObject* caption = button->gameObject().FindChild("Level"))
            if (auto* text = caption->GetComponent<engine::ui::Text>())
                text->text = !weapon ? "" : next ? std::to_string(weapon->LevelOf(part)) + "/" + std::to_string(TopLevel(*weapon, part))
                                                 : MaxWord();
    }
}

void UpgradeMenuControler::MarkPicked(int type) {
    // Where a part button has a "Picked" child, it marks the part the preview is about.
    for (int i = 0; i < 6; ++i)
        if (engine::ui::Button* button = ButtonFor(static_cast<Enums::Upgrade>(i)))
            if (engine::GameObject* mark = button->gameObject().FindChild("Picked")) mark->SetActive(i == type);
}

void UpgradeMenuControler::OnDisable() { MarkPicked(-1); }

void UpgradeMenuControler::ShowUpgradeInfo(int type) {
    if (!Enums::IsDefined<Enums::Upgrade>(type)) {
        engine::Log::Warning("UpgradeMenuControler: " + std::to_string(type) + " is not an upgrade part");
        return;
    }
    auto part = static_cast<Enums::Upgrade>(type);
    MarkPicked(type);
    TakeManagers();
    WeaponsManager* manager = WeaponMngr.Get();
    const Weapon* weapon = manager && manager->SelectedWeapon ? manager->SelectedWeapon.get() : nullptr;
    SelectedUpgrade = weapon ? NextStep(*weapon, part) : nullptr;
    if (!SelectedUpgrade) {
        // The buttons may describe a rifle equipped since they were checked: the part is fully upgraded, so
        // there is nothing to preview or buy.
        if (engine::ui::Button* button = ButtonFor(part)) button->interactable = false;
        if (WeaponStatHudController* stats = StatController.Get()) stats->ResetWeaponData();
        Hide(BuyBtn);
        return;
    }
    if (WeaponStatHudController* stats = StatController.Get()) stats->ShowUpgradeInfo(*SelectedUpgrade);
    if (engine::ui::Button* buy = BuyBtn.Get()) {
        SetPriceText(buy, SelectedUpgrade->Price);
        buy->gameObject().SetActive(true);
    }
    if (WeaponsScreenController* screen = WeaponScreenController.Get()) screen->SetCameraTarget(part);
}

void UpgradeMenuControler::BuyUpgrade() {
    TakeManagers();  // the panel may be asked before it was first shown
    CoinManager* coins = CoinMngr.Get();
    WeaponsManager* manager = WeaponMngr.Get();
    if (!SelectedUpgrade || !coins || !manager) return;
    if (coins->Coin() >= SelectedUpgrade->Price) {
        {
            // The price and the step are one commit: a kill in between must not take the one without the other.
            engine::PrefStore::Batch together(engine::PlayerPrefs::Store());
            coins->AddCoin(-std::int64_t{SelectedUpgrade->Price});
            manager->UpgradePurchased(*SelectedUpgrade);
        }
        if (WeaponStatHudController* stats = StatController.Get()) stats->ResetWeaponData();
        CheckAvailableUpdates();
        Hide(BuyBtn);
        SelectedUpgrade.reset();  // bought: a second press must not pay for the same step again
    } else {
        // Upgrades are paid in coins: the store says so and offers the way to more.
        if (WeaponsScreenController* screen = WeaponScreenController.Get()) {
            screen->OpenStoreShortOf(Enums::CoinType::Gold);  // the screen's popup, or a new one once it was closed
        } else if (engine::GameObject* popup = StorePopup.Get()) {
            if (auto* lerper = popup->GetComponent<ScaleLerper>()) lerper->ScaleOut();
            else popup->SetActive(true);
            if (auto* store = popup->GetComponent<StorePopupController>()) store->ShowShortOf(static_cast<int>(Enums::CoinType::Gold));
        }
    }
}

void UpgradeMenuControler::Register(engine::TypeBuilder<UpgradeMenuControler>& t) {
    t.Field("MuzzleBtn", &UpgradeMenuControler::MuzzleBtn);
    t.Field("AmmoBtn", &UpgradeMenuControler::AmmoBtn);
    t.Field("GripBtn", &UpgradeMenuControler::GripBtn);
    t.Field("ScopeBtn", &UpgradeMenuControler::ScopeBtn);
    t.Field("BodyBtn", &UpgradeMenuControler::BodyBtn);
    t.Field("ClipBtn", &UpgradeMenuControler::ClipBtn);
    t.Field("BuyBtn", &UpgradeMenuControler::BuyBtn);
    t.Field("StatController", &UpgradeMenuControler::StatController);
    t.Field("WeaponScreenController", &UpgradeMenuControler::WeaponScreenController);
    t.Field("StorePopup", &UpgradeMenuControler::StorePopup);
    t.Method("ShowUpgradeInfo", &UpgradeMenuControler::ShowUpgradeInfo);
    t.Method("BuyUpgrade", &UpgradeMenuControler::BuyUpgrade);
    t.Method("CheckAvailableUpdates", &UpgradeMenuControler::CheckAvailableUpdates);
}

}  // namespace game
