// The saves' fixed text form, byte for byte.
#include <gtest/gtest.h>

#include "game/data/SaveText.h"

namespace game {
namespace {

using oj = nlohmann::ordered_json;

TEST(SaveText, WritesTheFixedFormByteForByte) {
    struct Case {
        oj value;
        const char* text;
    };
    // Numbers and booleans are written as quoted text, and 3.0 loses its fraction. An array has
    // one space inside each bracket, so an empty one holds two. Object keys keep their insertion
    // order, hence "b" before "a".
    const Case cases[] = {
        {oj::object({{"Weapons", oj::array()}}), R"({"Weapons":[  ]})"},
        {oj::object(), "{}"},
        {oj::object({{"b", 1}, {"a", true}, {"c", "x"}}), R"({"b":"1", "a":"true", "c":"x"})"},
        {oj::array({1, -2, false, 2.5, 3.0}), R"([ "1", "-2", "false", "2.5", "3" ])"},
        {oj::object({{"s", "a\"b\\c\nd\re\tf\bg\fh/é"}}), R"({"s":"a\"b\\c\nd\re\tf\bg\fh/é"})"},
        {oj::object({{"s", std::string("x\x01y")}}), R"({"s":"x\u0001y"})"},
        {oj::array({oj::array(), oj::object({{"k", oj::array({"v"})}})}), R"([ [  ], {"k":[ "v" ]} ])"},
    };
    for (const auto& c : cases) EXPECT_EQ(WriteSaveText(c.value), c.text) << c.value.dump();
}

TEST(SaveText, ReadsBackAsStandardJson) {
    oj value = oj::object({{"Name", "Tab\there \"quoted\""}, {"Level", 4}, {"List", oj::array({true, "x"})}});
    // The general parser reads the text here, so the padding and escapes must be valid JSON.
    auto back = nlohmann::json::parse(WriteSaveText(value));
    EXPECT_EQ(back["Name"], "Tab\there \"quoted\"");
    // The types do not survive: the number 4 returns as the string "4", so a reader has to accept
    // text forms.
    EXPECT_EQ(back["Level"], "4");
    EXPECT_EQ(back["List"][0], "true");
}

}  // namespace
}  // namespace game
