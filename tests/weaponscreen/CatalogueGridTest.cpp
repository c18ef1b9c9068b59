// The rifle grid is the catalogue: one entry per rifle in its order, seven to a page, and a rifle added to the
// catalogue gets an entry with its price that picks it, on a page of its own behind the page arrows.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/RectTransform.h"
#include "tests/weaponscreen/WeaponScreenFixture.h"

namespace weaponscreen {
namespace {

std::string Entry(int i) { return "Canvas/WeaponListPanel/Entry" + std::to_string(i); }

TEST_F(WeaponScreenTest, EveryRifleOfTheCatalogueHasAnEntryAndAnAddedOneGetsTheNextPage) {
    Open();
    Run("tap Canvas/BottomMenu/WeaponsButton\nframes 40");
    const auto& rifles = Weapons().AllWeapons;
    ASSERT_EQ(rifles.size(), 7u) << "the shipped catalogue fills one page";
    for (int i = 0; i < 7; ++i) EXPECT_EQ(TextAt(Entry(i) + "/Name"), rifles[i]->Name);
    EXPECT_EQ(engine::GameObject::FindPath(Entry(7)), nullptr);
    EXPECT_FALSE(Shown(std::string(kList) + "/NextPage"));
    EXPECT_FALSE(Shown(std::string(kList) + "/PreviousPage"));

    auto added = std::make_shared<game::Weapon>(*rifles.back());
    added->Name = "Test Rifle";
    added->Price = 4321;
    added->PriceType = game::Enums::CoinType::Gold;
    added->Purchased = false;
    Weapons().AllWeapons.push_back(added);
    Run("load WeaponScreen\nframes 2\ntap Canvas/BottomMenu/WeaponsButton\nframes 40");
    EXPECT_EQ(TextAt(Entry(7) + "/Name"), "Test Rifle");
    EXPECT_FALSE(Shown(Entry(7))) << "the eighth rifle waits on the second page";
    ASSERT_TRUE(Shown(std::string(kList) + "/NextPage"));
    EXPECT_TRUE(Shown(std::string(kList) + "/PreviousPage"));

    Run("tap " + std::string(kList) + "/NextPage\nframes 2");
    EXPECT_TRUE(Shown(Entry(7)));
    EXPECT_FALSE(Shown(Entry(0)));
    EXPECT_EQ(At<engine::ui::RectTransform>(Entry(7))->anchoredPosition, List()->FirstCell) << "in the first cell";
    EXPECT_EQ(TextAt(Entry(7) + "/Status"), "4321");
    Run("tap " + Entry(7) + "\nframes 2");
    EXPECT_EQ(List()->selected, added);
    ASSERT_TRUE(Shown(std::string(kList) + "/BuyButton"));
    EXPECT_EQ(TextAt(std::string(kList) + "/BuyButton/Text"), "4321");

    // Round the pages: the previous page of the first is the last, and back.
    Run("tap " + std::string(kList) + "/NextPage\nframes 2");
    EXPECT_TRUE(Shown(Entry(0)));
    EXPECT_FALSE(Shown(Entry(7)));
    Run("tap " + std::string(kList) + "/PreviousPage\nframes 2");
    EXPECT_TRUE(Shown(Entry(7)));
}

}  // namespace
}  // namespace weaponscreen
