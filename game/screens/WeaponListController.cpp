// The rifle list: the picked rifle is shown on the turntable, bought in its own currency, or equipped.
#include "game/screens/WeaponListController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/data/LanguageManager.h"
#include "game/data/MainScripts.h"
#include "game/data/WeaponsManager.h"
#include "game/screens/WeaponsScreenController.h"
#include "game/ui/PanelAnimation.h"
#include "game/wallet/CoinManager.h"
#include "game/wallet/DiamondManager.h"

namespace game {

namespace {

// Makes one entry per catalogue rifle, lays the entries out in pages, and lets the picked rifle be
// bought or equipped. A press on an entry reaches WeaponSelected through a call bound by name; it
// stores the record in `selected`, and BuySelectedWeapon and ChangeWeapon later act on that
// record, doing nothing while it is empty. Ownership, the equipped rifle and the balances stay
// with the managers, so the statuses have to be rewritten through RefreshEntries after a change.
// Managers are looked up lazily, because a press may come before Start.
void Show(const engine::Ref<engine::ui::Button>& button, bool shown) {
    if (engine::ui::Button* b = button.Get()) b->gameObject().SetActive(shown);
}

// Gives nullptr both when the child is missing and when it has no Text, so a template may leave a
// caption out; callers check the result.
engine::ui::Text* TextOf(engine::GameObject& parent, std::string_view child) {
    engine::GameObject* o = parent.FindChild(child);
    return o ? o->GetComponent<engine::ui::Text>() : nullptr;
}

/// Shows the icon of `type` beside a price on `owner` ("CoinIcon" or "DiamondIcon"), or neither.
void ShowCurrency(engine::GameObject& owner, Enums::CoinType type, bool shown) {
    // Both icons are written on each call, so one left on for the other currency goes off; `shown`
    // false clears the pair.
    if (engine::GameObject* icon = owner.FindChild("CoinIcon")) icon->SetActive(shown && type == Enums::CoinType::Gold);
    if (engine::GameObject* icon = owner.FindChild("DiamondIcon")) icon->SetActive(shown && type == Enums::CoinType::Diamond);
}

}  // namespace

// The order matters: the entries are made from the manager's catalogue, RefreshEntries fills only
// entries that exist, and ShowPage derives the page count from them.
void WeaponListController::Start() {
    TakeManagers();
    BuildEntries();
    RefreshEntries();
    ShowPage(PageOfEquipped());
}

// Entries are in catalogue order, so a rifle's index gives its page by integer division: index 9
// is on page 9 / 7 = 1. Without a manager or a matching name the list opens on page 0.
int WeaponListController::PageOfEquipped() const {
    const WeaponsManager* manager = WeaponsMngr.Get();
    if (!manager) return 0;
    for (std::size_t i = 0; i < manager->AllWeapons.size(); ++i)
        if (manager->AllWeapons[i]->Name == manager->SelectedWeaponName) return static_cast<int>(i) / kEntriesPerPage;
    return 0;
}

void WeaponListController::BuildEntries() {
    WeaponsManager* manager = WeaponsMngr.Get();
    // Entries already made end the call, so calling again cannot double the grid.
    if (!manager || !entries.empty()) return;
    if (!EntryTemplate) return engine::Log::Warning("WeaponListController: no entry template; the list shows no rifle");
    const engine::TypeInfo& type = engine::TypeRegistry::Of<WeaponListController>();
    for (std::size_t i = 0; i < manager->AllWeapons.size(); ++i) {
        const std::string& name = manager->AllWeapons[i]->Name;
        engine::GameObject* entry = engine::Instantiate(*EntryTemplate, &gameObject());
        if (!entry) return engine::Log::Warning("WeaponListController: the entry template made no object");
        entry->name = "Entry" + std::to_string(i);
        // The caption is more than decoration: RefreshEntries reads this text back to find the
        // entry's rifle, so it must stay the exact catalogue name and not be translated or
        // shortened.
        if (engine::ui::Text* caption = TextOf(*entry, "Name")) caption->text = name;
        // Bound as a scene binds it, so the press calls WeaponSelected by name with the rifle's.
        if (auto* button = entry->GetComponent<engine::ui::Button>())
            button->onClick.AddCall({engine::Ref<engine::GameObject>(&gameObject()), &type, type.FindMethod("WeaponSelected"), true,
                                     engine::Value(name)});
        // Position i here must match position i in AllWeapons, because PageOfEquipped computes the
        // page from the catalogue index.
        entries.emplace_back(entry);
    }
}

int WeaponListController::PageCount() const {
    // Division rounded up: 7 entries give 13 / 7 = 1 page, 8 give 14 / 7 = 2. The minimum of 1 for
    // an empty list keeps ShowPage from taking a remainder by zero.
    return std::max<int>(1, (static_cast<int>(entries.size()) + kEntriesPerPage - 1) / kEntriesPerPage);
}

void WeaponListController::ShowPage(int index) {
    const int pages = PageCount();
    // Wraps in both directions. The remainder of a negative number is negative in C++, hence the
    // added `pages`: with 3 pages, index -1 gives -1, then 2, the last page, and index 3 gives 0.
    page = ((index % pages) + pages) % pages;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        engine::GameObject* entry = entries[i].Get();
        if (!entry) continue;
        // The cell within the current page; outside 0 to 6 the entry belongs to another page.
        // Entry 12 on page 1 has slot 5, so column 1 and row 1, which with the default cell
        // settings lies at (-345 + 230, 34 - 66) = (-115, -32).
        const int slot = static_cast<int>(i) - page * kEntriesPerPage;
        const bool shown = slot >= 0 && slot < kEntriesPerPage;
        if (shown)
            if (auto* rt = entry->GetComponent<engine::ui::RectTransform>())
                rt->anchoredPosition = FirstCell + glm::vec2(slot % kColumns * CellPitch.x, -(slot / kColumns) * CellPitch.y);
        // Only entries whose state differs are switched, so turning a page leaves the others
        // alone.
        if (entry->activeSelf() != shown) entry->SetActive(shown);
    }
    Show(PreviousPageBtn, pages > 1);
    Show(NextPageBtn, pages > 1);
}

// May pass an index one beyond the last page; ShowPage wraps it to the first.
void WeaponListController::NextPage() { ShowPage(page + 1); }

void WeaponListController::PreviousPage() { ShowPage(page - 1); }

// Goes over the entries of all pages, hidden ones too, so turning a page needs no refresh.
void WeaponListController::RefreshEntries() {
    WeaponsManager* manager = WeaponsMngr.Get();
    if (!manager) return;
    // Each entry's status: the rifle's price until it is owned, and a mark on the equipped one.
    for (const auto& ref : entries) {
        engine::GameObject* child = ref.Get();
        engine::ui::Text* name = child ? TextOf(*child, "Name") : nullptr;
        engine::ui::Text* status = child ? TextOf(*child, "Status") : nullptr;
        // An entry whose object is gone or that lacks either caption is skipped; the name is
        // needed for the lookup and the status for the result.
        if (!name || !status) continue;
        WeaponPtr weapon = manager->GetWeaponWithName(name->text);
        if (!weapon) continue;
        bool equipped = manager->SelectedWeapon == weapon;
        // The equipped mark is tested first, then ownership: an owned but unequipped rifle has an
        // empty status, and only the remaining ones show a price.
        status->text = equipped ? (LanguageManager::Instance ? LanguageManager::Instance->GetWord("Selected") : "Selected")
                       : weapon->Purchased ? ""
                                           : std::to_string(weapon->Price);
        ShowCurrency(*child, weapon->PriceType, !weapon->Purchased);
    }
}

void WeaponListController::TakeManagers() {
    // The weapons manager stands for all three: once it is set, the wallets are not looked up
    // again. Either wallet may still be null, which BuySelectedWeapon allows for.
    if (WeaponsMngr) return;
    engine::GameObject* main = MainScripts();
    if (!main) return engine::Log::Warning("WeaponListController: no object tagged MainScripts; the list does nothing");
    WeaponsMngr = main->GetComponent<WeaponsManager>();
    CoinMngr = main->GetComponent<CoinManager>();
    DiamondMngr = main->GetComponent<DiamondManager>();
}

void WeaponListController::WeaponSelected(std::string name) {
    TakeManagers();  // the list may be used before its panel was first shown
    WeaponsManager* manager = WeaponsMngr.Get();
    // An unknown name also clears the earlier pick, so a later buy or equip cannot act on a rifle
    // that is no longer the chosen one.
    selected = manager ? manager->GetWeaponWithName(name) : nullptr;
    if (!selected) {
        Show(BuyBtn, false);
        Show(SelectBtn, false);
        return;
    }
    // Comes before the ownership check, so a rifle can be looked at before it is bought.
    if (WeaponsScreenController* screen = WeaponScrnCtrl.Get()) screen->UpdateWeaponObj(name);
    if (selected->Purchased) {
        Show(BuyBtn, false);
        // Equipping is offered only for an owned rifle that is not equipped yet. With nothing
        // equipped the first test already decides, and the null SelectedWeapon is not read.
        Show(SelectBtn, !manager->SelectedWeapon || selected->Name != manager->SelectedWeapon->Name);
        return;
    }
    // The button is shared by all rifles, so its price and currency icon are rewritten for this
    // one before it is shown.
    if (engine::ui::Button* buy = BuyBtn.Get()) {
        engine::GameObject& button = buy->gameObject();
        if (engine::GameObject* label = button.FindChild("Text"))
            if (auto* text = label->GetComponent<engine::ui::Text>()) text->text = std::to_string(selected->Price);
        ShowCurrency(button, selected->PriceType, true);
    }
    Show(BuyBtn, true);
    Show(SelectBtn, false);
}

// Pays for `selected` from the wallet its PriceType names, or opens the store when the balance
// falls short.
void WeaponListController::BuySelectedWeapon() {
    TakeManagers();
    WeaponsManager* manager = WeaponsMngr.Get();
    if (!selected || !manager) return;
    // Bought already: the buy button is hidden, and a stray second press must not take the price again.
    if (selected->Purchased) return Show(BuyBtn, false);
    bool diamonds = selected->PriceType == Enums::CoinType::Diamond;
    CoinManager* coins = CoinMngr.Get();
    DiamondManager* gems = DiamondMngr.Get();
    // A missing wallet counts as too little money, so `affordable` also proves that the pointer
    // used for the payment is not null. A balance equal to the price is enough: 500 buys a rifle
    // costing 500.
    bool affordable = diamonds ? gems && gems->Diamond() >= selected->Price : coins && coins->Coin() >= selected->Price;
    if (affordable) {
        {
            // The price and the rifle are one commit: a kill in between must not take the one without the other.
            engine::PrefStore::Batch together(engine::PlayerPrefs::Store());
            // The price is widened to 64 bits before the sign is turned, and a purchase is a
            // negative addition: a price of 500 adds -500.
            if (diamonds) gems->AddDiamond(-std::int64_t{selected->Price});
            else coins->AddCoin(-std::int64_t{selected->Price});
            manager->WeaponPurchased(selected->Name);
        }
        Show(BuyBtn, false);
        RefreshEntries();
        return;
    }
    engine::Log::Debug("scale is outing");
    // The store says which balance is short: a diamond rifle must not be offered a way to spend diamonds.
    if (WeaponsScreenController* screen = WeaponScrnCtrl.Get()) {
        screen->OpenStoreShortOf(selected->PriceType);  // the screen's popup, or a new one once it was closed
    } else if (engine::GameObject* popup = StorePopup.Get()) {
        // ScaleOut is the way in here, not out: it takes the place of SetActive(true) for a popup
        // that has a lerper.
        if (auto* lerper = popup->GetComponent<ScaleLerper>()) lerper->ScaleOut();
        else popup->SetActive(true);
        if (auto* store = popup->GetComponent<StorePopupController>()) store->ShowShortOf(static_cast<int>(selected->PriceType));
    }
}

// Equips only an owned rifle. The ownership test is repeated here because the method can be called
// by name, without the select button that WeaponSelected shows or hides.
void WeaponListController::ChangeWeapon() {
    TakeManagers();
    WeaponsManager* manager = WeaponsMngr.Get();
    if (!selected || !manager) return;
    if (!selected->Purchased) {
        engine::Log::Warning("WeaponListController: " + selected->Name + " is not owned and cannot be equipped");
        return;
    }
    manager->SelectWeapon(selected->Name);
    Show(SelectBtn, false);
    // Two entries change: the mark leaves the old rifle and goes to the new one.
    RefreshEntries();
}

// The strings are what scenes and bound calls refer to. "WeaponSelected" must stay equal to the
// name BuildEntries passes to FindMethod, or the entries' presses lose their target.
void WeaponListController::Register(engine::TypeBuilder<WeaponListController>& t) {
    t.Field("BuyBtn", &WeaponListController::BuyBtn);
    t.Field("SelectBtn", &WeaponListController::SelectBtn);
    t.Field("WeaponScrnCtrl", &WeaponListController::WeaponScrnCtrl);
    t.Field("StorePopup", &WeaponListController::StorePopup);
    t.Field("EntryTemplate", &WeaponListController::EntryTemplate);
    t.Field("FirstCell", &WeaponListController::FirstCell);
    t.Field("CellPitch", &WeaponListController::CellPitch);
    t.Field("PreviousPageBtn", &WeaponListController::PreviousPageBtn);
    t.Field("NextPageBtn", &WeaponListController::NextPageBtn);
    t.Method("WeaponSelected", &WeaponListController::WeaponSelected);
    t.Method("BuySelectedWeapon", &WeaponListController::BuySelectedWeapon);
    t.Method("ChangeWeapon", &WeaponListController::ChangeWeapon);
    t.Method("RefreshEntries", &WeaponListController::RefreshEntries);
    t.Method("NextPage", &WeaponListController::NextPage);
    t.Method("PreviousPage", &WeaponListController::PreviousPage);
}

}  // namespace game
