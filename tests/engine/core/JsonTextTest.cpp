// The bounded JSON rule every loader shares: hostile text is refused with a reason, never thrown or recursed on.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/reflect/JsonText.h"

namespace engine {
namespace {

// Builds text nested to a chosen depth around a single 1, and feeds it with other awkward input to
// the shared JSON parser. A refusal comes back as an empty result with its reason in the error
// string, while a number too large for a double still parses, as null, with a log message. The
// last test checks how values are shortened for messages.
std::string Nested(int depth, const char* open, const char* close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += "1";
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(JsonText, HostileTextIsRefusedWithAReason) {
    struct Case {
        std::string text;
        const char* reason;  // a part of the error; empty when the text must parse
    };
    // The third row sits exactly at kMaxJsonDepth and must parse, so the limit is inclusive. The
    // fourth has its brackets inside a string, where they must not count as nesting.
    const Case cases[] = {
        {Nested(58000, "[", "]"), "nested deeper than 256 levels"},
        {Nested(20000, "{\"a\":", "}"), "nested deeper than 256 levels"},
        {Nested(kMaxJsonDepth, "[", "]"), ""},
        {R"({"brackets in text": "[[[[{{{{\"[[["})", ""},
        {"{ \"objects\": [ ", "not valid JSON"},
        {"", "not valid JSON"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto parsed = ParseJson(c.text, error);
        if (*c.reason == '\0') {
            EXPECT_TRUE(parsed.has_value()) << c.text.substr(0, 40) << ": " << error;
        } else {
            EXPECT_FALSE(parsed.has_value()) << c.text.substr(0, 40);
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.text.substr(0, 40) << ": " << error;
        }
    }
}

TEST(JsonText, ANumberNoDoubleHoldsIsReadAsNullSoTheFieldReportsIt) {
    std::string error;
    LogCapture log;
    auto parsed = ParseJson(R"({"Ammo": 1e999, "Low": -2E+400, "Fine": 12.5e3, "Text": "1e999", "List": [1e999]})", error);
    ASSERT_TRUE(parsed.has_value()) << error;
    EXPECT_TRUE((*parsed)["Ammo"].is_null());
    EXPECT_TRUE((*parsed)["Low"].is_null());
    EXPECT_EQ((*parsed)["Fine"], 12500.0);
    EXPECT_EQ((*parsed)["Text"], "1e999");
    EXPECT_TRUE((*parsed)["List"][0].is_null());
    // The position counts from 0: the brace is byte 0, the quoted key takes 1 to 6, then colon and
    // space, which puts the number at 9.
    EXPECT_TRUE(log.Contains("the number 1e999 at byte 9 is too large to hold; it is read as null"));
}

TEST(JsonText, QuotesAreShort) {
    EXPECT_EQ(QuoteJson(nlohmann::json("many")), "\"many\"");
    EXPECT_EQ(QuoteJson(nlohmann::json(40)), "40");
    std::string quoted = QuoteJson(nlohmann::json(std::string(5000, 'x')), 20);
    // The limit of 20 covers the opening quote and 19 letters; the dots come on top, and there is
    // no closing quote.
    EXPECT_EQ(quoted, "\"" + std::string(19, 'x') + "...");
}

}  // namespace
}  // namespace engine
