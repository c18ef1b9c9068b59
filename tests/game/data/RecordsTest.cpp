// The record rule, the enumeration names and the six rifle statistics.
#include <gtest/gtest.h>

#include "game/data/Enums.h"
#include "game/data/RecordReader.h"
#include "game/data/Records.h"

namespace game {
namespace {

// Gathers the reports of one read in the order they are made. The record is filled in place, so a
// field whose key is absent or unreadable still shows what it held before the call. Text that is
// not JSON throws in the parse and never becomes a ContentProblem, so callers must pass
// well-formed text.
std::vector<ContentProblem> ReadInto(const std::string& text, auto& record) {
    std::vector<ContentProblem> problems;
    ReadRecord(nlohmann::json::parse(text), record, ReadSite([&](const ContentProblem& p) { problems.push_back(p); }, "doc"));
    return problems;
}

TEST(RecordRule, ReadsNumbersBooleansAndTheirTextForms) {
    Mission m;
    // "Unknown" and "Rewards" match no field that the rule reads, and both pass without a report:
    // a surplus key is no problem, even when it holds an array or an object.
    auto problems = ReadInto(R"({"Name":"Dawn","Id":"2","Health":150,"EnergyConsume":"-1","Completed":"true",
                                  "Unknown":[1,2],"Rewards":{"First":{"Coin":5}}})", m);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(m.Name, "Dawn");
    EXPECT_EQ(m.Id, 2);
    EXPECT_EQ(m.Health, 150);
    EXPECT_EQ(m.EnergyConsume, -1);
    EXPECT_TRUE(m.Completed);
    EXPECT_EQ(m.Description, "");  // missing keys keep their defaults
    EXPECT_EQ(m.FirstReward.Coin, 0);  // rewards are the loader's business, not the rule's

    WeaponUpgrade u;
    // Price shows that a number written with a zero fraction still reads as 2, while the text
    // "3.5" for Level is refused in the cases further down.
    EXPECT_TRUE(ReadInto(R"({"Type":4,"Level":"3","ReloadTime":"-0.25","Stability":"7","Price":2.0})", u).empty());
    EXPECT_EQ(u.Type, Enums::Upgrade::Scope);
    EXPECT_EQ(u.Level, 3);
    EXPECT_FLOAT_EQ(u.ReloadTime, -0.25f);
    EXPECT_EQ(u.Stability, 7);
    EXPECT_EQ(u.Price, 2);
}

TEST(RecordRule, KeysAreExactAndUnreadableValuesKeepTheDefaultWithAReport) {
    struct Case {
        const char* json;
        const char* pointer;
    };
    // Every text holds one bad value and must give exactly one report, whose pointer is the key
    // with a slash before it.
    const Case cases[] = {
        {R"({"Level":"3.5"})", "/Level"},         // an int field takes no fraction
        {R"({"Level":"1e3"})", "/Level"},         // plain decimal notation only
        {R"({"Level":"twelve"})", "/Level"},
        {R"({"Level":3000000000})", "/Level"},    // beyond int32
        {R"({"Type":"Scope"})", "/Type"},         // enumerations by number, never by name
        {R"({"Type":9})", "/Type"},               // and only their own numbers
        {R"({"ReloadTime":"fast"})", "/ReloadTime"},
        {R"({"ReloadTime":true})", "/ReloadTime"},
    };
    for (const auto& c : cases) {
        // A new record for each case keeps a value read by one case from hiding a wrong result in
        // the next.
        WeaponUpgrade u;
        auto problems = ReadInto(c.json, u);
        // This has to be an ASSERT, since problems[0] below does not exist when nothing was
        // reported.
        ASSERT_EQ(problems.size(), 1u) << c.json;
        EXPECT_EQ(problems[0].pointer, c.pointer) << c.json;
        // All three fields are checked in every case, so a bad value that ends up in a
        // neighbouring field is noticed too.
        EXPECT_EQ(u.Level, 0) << c.json;
        EXPECT_EQ(u.Type, Enums::Upgrade::Muzzle) << c.json;
        EXPECT_EQ(u.ReloadTime, 0.0f) << c.json;
    }
    MissionGroup g;
    // Three keys give one report: "id" is passed over as an unknown key, "yes" is no boolean, and
    // "FALSE" is accepted in capitals.
    auto problems = ReadInto(R"({"id":4,"ShowTarget":"yes","Completed":"FALSE"})", g);
    EXPECT_EQ(g.Id, 0);  // "id" is not "Id"
    EXPECT_FALSE(g.ShowTarget);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].pointer, "/ShowTarget");
}

TEST(RecordRule, ANonObjectIsReportedAndReadsAsDefaults) {
    City c;
    auto problems = ReadInto("[1,2]", c);
    // The whole array counts as one problem; there is no further report for each field that stayed
    // unread.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(c.Id, 0);
}

TEST(Enums, ParseEnumIgnoresCaseAndRejectsUnknownNames) {
    EXPECT_EQ(Enums::ParseEnum<Enums::Upgrade>("scope"), Enums::Upgrade::Scope);
    EXPECT_EQ(Enums::ParseEnum<Enums::GameOverType>("CITIZENDEAD"), Enums::GameOverType::CitizenDead);
    EXPECT_EQ(Enums::ParseEnum<Enums::Screen>("WeaponBuy"), Enums::Screen::WeaponBuy);
    // Lookup forgives case but not a wrong name: unknown and empty names both throw, so a caller
    // reading outside text has to expect std::invalid_argument.
    EXPECT_THROW(Enums::ParseEnum<Enums::Upgrade>("Barrel"), std::invalid_argument);
    EXPECT_THROW(Enums::ParseEnum<Enums::Action>(""), std::invalid_argument);
    EXPECT_EQ(Enums::ToString(Enums::Upgrade::Clip), "Clip");
    EXPECT_EQ(Enums::ToString(Enums::Action::Speak), "Speak");
}

// Stability is the negated damage, so one number moves two statistics in opposite directions. A
// damage of 3 on the base values of Rifle gives 10 + 3 = 13 damage and 5 - 3 = 2 stability.
WeaponUpgradePtr Step(Enums::Upgrade type, int level, int damage, float reload = 0.0f) {
    auto s = std::make_shared<WeaponUpgrade>();
    s->Type = type;
    s->Level = level;
    s->Damage = damage;
    s->Stability = -damage;
    s->ReloadTime = reload;
    return s;
}

Weapon Rifle(std::initializer_list<WeaponUpgradePtr> steps) {
    Weapon w;
    w.BaseDamage = 10, w.BaseRange = 100, w.BaseStability = 5, w.BaseMaxZoom = 4, w.BaseClipSize = 6, w.BaseReloadTime = 2.0f;
    // Indexing by type creates a slot at its first step, so the order of the list decides the
    // order of the slots, on which the float sum in the last test depends.
    for (const auto& s : steps) w.WeaponUpgrades[s->Type].Insert(s->Level, s);
    // Every saved slot starts at level 0, and a case then names just the slots that differ.
    for (auto slot : Enums::kSavedSlotOrder) w.UpgradeLevels[slot] = 0;
    return w;
}

TEST(WeaponStatistics, AddEveryStepAtOrBelowTheOwnedLevel) {
    using U = Enums::Upgrade;
    struct Case {
        const char* what;
        Weapon weapon;
        std::map<U, int> levels;
        int damage, stability;
    };
    // In the last case Body 1 adds 2 and Ammo 1 adds 5, while Ammo 2 lies above the owned level:
    // 10 + 2 + 5 = 17 damage and 5 - 2 - 5 = -2 stability.
    Case cases[] = {
        {"no steps: base values whatever the levels", Rifle({}), {{U::Muzzle, 7}, {U::Clip, 3}}, 10, 5},
        {"levels 1, 2, 5 with owned 4 add 1 and 2", Rifle({Step(U::Muzzle, 1, 1), Step(U::Muzzle, 2, 2), Step(U::Muzzle, 5, 4)}),
         {{U::Muzzle, 4}}, 13, 2},
        {"owned 9 adds all three", Rifle({Step(U::Muzzle, 1, 1), Step(U::Muzzle, 2, 2), Step(U::Muzzle, 5, 4)}),
         {{U::Muzzle, 9}}, 17, -2},
        {"owned 0 adds nothing", Rifle({Step(U::Scope, 1, 3)}), {}, 10, 5},
        {"a step of level 0 always counts", Rifle({Step(U::Scope, 0, 3)}), {}, 13, 2},
        {"a level in a slot without steps adds nothing", Rifle({Step(U::Scope, 1, 3)}), {{U::Grip, 5}}, 10, 5},
        {"negative values may take a statistic below zero", Rifle({Step(U::Body, 1, -30)}), {{U::Body, 1}}, -20, 35},
        {"slots add up independently", Rifle({Step(U::Body, 1, 2), Step(U::Ammo, 1, 5), Step(U::Ammo, 2, 5)}),
         {{U::Body, 1}, {U::Ammo, 1}}, 17, -2},
    };
    // Taken by non-const reference because the levels are written into the case's own rifle before
    // its statistics are read.
    for (auto& c : cases) {
        for (auto [slot, level] : c.levels) c.weapon.UpgradeLevels[slot] = level;
        EXPECT_EQ(c.weapon.Damage(), c.damage) << c.what;
        EXPECT_EQ(c.weapon.Stability(), c.stability) << c.what;
        // No step here sets range, zoom or clip size, so these must stay at their base values
        // whatever levels are owned.
        EXPECT_EQ(c.weapon.Range(), 100) << c.what;
        EXPECT_EQ(c.weapon.MaxZoom(), 4) << c.what;
        EXPECT_EQ(c.weapon.ClipSize(), 6) << c.what;
    }
}

TEST(WeaponStatistics, ReadTheCurrentLevelsOnEveryCall) {
    using U = Enums::Upgrade;
    Weapon w = Rifle({Step(U::Clip, 1, 0, -0.5f), Step(U::Clip, 2, 0, -0.25f), Step(U::Muzzle, 1, 4, 0.1f)});
    EXPECT_FLOAT_EQ(w.ReloadTime(), 2.0f);
    w.UpgradeLevels[U::Clip] = 2;
    // Level 2 takes both Clip steps: 2.0 - 0.5 - 0.25 = 1.25. The Muzzle step stays out until its
    // own level is raised, which shows that no earlier sum is kept.
    EXPECT_FLOAT_EQ(w.ReloadTime(), 1.25f);
    w.UpgradeLevels[U::Muzzle] = 1;
    EXPECT_FLOAT_EQ(w.ReloadTime(), 2.0f - 0.5f - 0.25f + 0.1f);
    EXPECT_EQ(w.Damage(), 14);
    w.UpgradeLevels.clear();  // a rifle not yet given its levels counts every slot as 0
    EXPECT_EQ(w.Damage(), 10);
}

TEST(WeaponStatistics, ReloadTimeAddsStepsInLoadOrderBySlot) {
    using U = Enums::Upgrade;
    // Float addition is not associative: the order is slot of first appearance, then catalogue order.
    Weapon w = Rifle({Step(U::Grip, 1, 0, 1e8f), Step(U::Scope, 1, 0, 1.0f), Step(U::Grip, 2, 0, -1e8f)});
    // With a base of 0 the result rests on the order of the three steps alone. Neighbouring floats
    // near 1e8 are 8 apart, so a 1 added there vanishes.
    w.BaseReloadTime = 0.0f;
    w.UpgradeLevels[U::Grip] = 2;
    w.UpgradeLevels[U::Scope] = 1;
    EXPECT_EQ(w.ReloadTime(), 1.0f);  // (0 + 1e8 - 1e8) + 1, where catalogue order would lose the 1
}

}  // namespace
}  // namespace game
