// The rifle grid is the catalogue: one entry per rifle in its order, seven to a page, and a rifle added to the
// catalogue gets an entry with its price that picks it, on a page of its own behind the page arrows; the list
// opens on the page of the equipped rifle.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/RectTransform.h"
#include "tests/weaponscreen/WeaponScreenFixture.h"

namespace weaponscreen {
namespace {

std::string Entry(int i) { return "Canvas/WeaponListPanel/Entry" + std::to_string(i); }

TEST_F(WeaponScreenTest, EveryRifleOfTheCatalogueHasAnEntryAndAnAddedOneGetsTheNextPage) {
    constexpr int kPage = game::WeaponListController::kEntriesPerPage;
    Open();
    Run("tap Canvas/BottomMenu/WeaponsButton\nframes 40");
    const auto& rifles = Weapons().AllWeapons;
    const int shipped = static_cast<int>(rifles.size());
    ASSERT_GT(shipped, 0);
    for (int i = 0; i < shipped; ++i) EXPECT_EQ(TextAt(Entry(i) + "/Name"), rifles[i]->Name);
    EXPECT_EQ(engine::GameObject::FindPath(Entry(shipped)), nullptr);
    EXPECT_EQ(Shown(std::string(kList) + "/NextPage"), shipped > kPage);

    // One more rifle in the catalogue: an entry of its own, in the cell after the last, behind the page arrows.
    auto added = std::make_shared<game::Weapon>(*rifles.back());
    added->Name = "Added Rifle";
    added->Price = 4321;
    added->PriceType = game::Enums::CoinType::Gold;
    added->Purchased = false;
    Weapons().AllWeapons.push_back(added);
    Run("load WeaponScreen\nframes 2\ntap Canvas/BottomMenu/WeaponsButton\nframes 40");
    const int page = shipped / kPage, slot = shipped % kPage;
    EXPECT_EQ(TextAt(Entry(shipped) + "/Name"), "Added Rifle");
    EXPECT_EQ(Shown(Entry(shipped)), page == 0) << "the added rifle waits on its own page";
    ASSERT_EQ(Shown(std::string(kList) + "/NextPage"), shipped + 1 > kPage);
    EXPECT_EQ(Shown(std::string(kList) + "/PreviousPage"), shipped + 1 > kPage);

    for (int i = 0; i < page; ++i) Run("tap " + std::string(kList) + "/NextPage\nframes 2");
    EXPECT_TRUE(Shown(Entry(shipped)));
    if (page > 0) {
        EXPECT_FALSE(Shown(Entry(0)));
    }
    const game::WeaponListController& list = *List();
    const glm::vec2 cell = list.FirstCell + glm::vec2(slot % game::WeaponListController::kColumns * list.CellPitch.x,
                                                      -(slot / game::WeaponListController::kColumns) * list.CellPitch.y);
    EXPECT_EQ(At<engine::ui::RectTransform>(Entry(shipped))->anchoredPosition, cell);
    EXPECT_EQ(TextAt(Entry(shipped) + "/Status"), "4321");
    Run("tap " + Entry(shipped) + "\nframes 2");
    EXPECT_EQ(List()->selected, added);
    ASSERT_TRUE(Shown(std::string(kList) + "/BuyButton"));
    EXPECT_EQ(TextAt(std::string(kList) + "/BuyButton/Text"), "4321");

    if (page > 0) {  // round the pages: the next page of the last is the first, and back
        Run("tap " + std::string(kList) + "/NextPage\nframes 2");
        EXPECT_TRUE(Shown(Entry(0)));
        EXPECT_FALSE(Shown(Entry(shipped)));
        Run("tap " + std::string(kList) + "/PreviousPage\nframes 2");
        EXPECT_TRUE(Shown(Entry(shipped)));
    }

    // With the added rifle equipped, the list opens on its page, not on the first.
    added->Purchased = true;
    Weapons().SelectedWeaponName = added->Name;
    Run("load WeaponScreen\nframes 2\ntap Canvas/BottomMenu/WeaponsButton\nframes 40");
    EXPECT_EQ(List()->Page(), page);
    EXPECT_TRUE(Shown(Entry(shipped)));
}

}  // namespace
}  // namespace weaponscreen
