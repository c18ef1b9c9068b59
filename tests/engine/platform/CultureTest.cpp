// Culture date-time text written and read back, refused across cultures, and the general number format.
#include "engine/platform/Culture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Checks how cultures write and read date-times and numbers, and how the device's culture is
// chosen. Formatting is compared with fixed text first, then fed back into the parser of the same
// culture and of others, where a refusal shows as an empty optional. The last tests go from
// environment variables through FromEnvironment to Device, with SetDevice taking precedence. That
// choice is process-wide state, so those tests run in a fixture that restores it.
const char* const kCultureNames[] = {"en-US", "en-GB", "de-DE", "fr-FR", "es-ES", "ru-RU"};

// Only for names that Find knows, because the result is dereferenced after the check. The
// reference is to the object Find itself returns, which lets a later test compare addresses.
const Culture& Get(const char* name) {
    const Culture* culture = Culture::Find(name);
    EXPECT_NE(culture, nullptr) << name;
    return *culture;
}

TEST(Culture, FormatsTheGeneralPattern) {
    const DateTime evening{2026, 12, 22, 18, 36, 19};
    // Every field is a single digit here, which shows where a pattern pads. es-ES pads neither
    // day, month nor hour, ru-RU leaves only the hour bare, and minutes and seconds have two
    // digits everywhere.
    const DateTime morning{2026, 3, 5, 6, 7, 8};
    struct Case { const char* culture; const char* evening; const char* morning; };
    const Case cases[] = {
        {"en-US", "12/22/2026 6:36:19 PM", "3/5/2026 6:07:08 AM"},
        {"en-GB", "22/12/2026 18:36:19", "05/03/2026 06:07:08"},
        {"de-DE", "22.12.2026 18:36:19", "05.03.2026 06:07:08"},
        {"fr-FR", "22/12/2026 18:36:19", "05/03/2026 06:07:08"},
        {"es-ES", "22/12/2026 18:36:19", "5/3/2026 6:07:08"},
        {"ru-RU", "22.12.2026 18:36:19", "05.03.2026 6:07:08"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Get(c.culture).FormatDateTime(evening), c.evening) << c.culture;
        EXPECT_EQ(Get(c.culture).FormatDateTime(morning), c.morning) << c.culture;
    }
    // On the 12-hour clock both hour 0 and hour 12 are written as 12, so only AM or PM tells
    // midnight from noon.
    EXPECT_EQ(Get("en-US").FormatDateTime({2026, 1, 1, 0, 0, 0}), "1/1/2026 12:00:00 AM");
    EXPECT_EQ(Get("en-US").FormatDateTime({2026, 1, 1, 12, 0, 0}), "1/1/2026 12:00:00 PM");
}

TEST(Culture, EveryCultureReadsBackItsOwnTextToTheSecond) {
    // Moments at the edges: midnight and noon for the 12-hour clock, the last second of a year, a
    // leap day, and single digits for the unpadded patterns.
    const DateTime moments[] = {
        {2026, 12, 22, 0, 0, 0},    {2026, 12, 22, 12, 0, 0}, {2026, 12, 31, 23, 59, 59},
        {2024, 2, 29, 11, 59, 59},  {2026, 1, 2, 3, 4, 5},    {1999, 10, 11, 12, 13, 14},
    };
    for (const char* name : kCultureNames) {
        for (const DateTime& t : moments) {
            const std::string text = Get(name).FormatDateTime(t);
            // An empty optional never equals a value, so a refused text fails here just as a wrong
            // moment does.
            EXPECT_EQ(Get(name).ParseDateTime(text), t) << name << " \"" << text << "\"";
        }
    }
}

TEST(Culture, TextOfOneCultureIsRefusedOrReadTheSameByAnother) {
    // All non-US patterns are day first, so no culture ever reads another's text as a different moment:
    // it either gets the same moment (same field order, looser digit counts) or refuses the text.
    const DateTime t{2026, 3, 5, 18, 7, 8};  // day and month both <= 12, the case a reader could mix up
    struct Case { const char* writer; const char* reader; bool sameMoment; };
    const Case cases[] = {
        {"en-US", "en-GB", false},  // "3/5/2026 6:07:08 PM": single digits and AM/PM refused
        {"en-US", "es-ES", false},  // trailing " PM"
        {"en-GB", "en-US", false},  // no AM/PM, and 18 is no 12-hour hour
        {"en-GB", "fr-FR", true},   // the very same pattern
        {"en-GB", "es-ES", true},   // es-ES takes "05" for d
        {"en-GB", "de-DE", false},  // '/' against '.'
        {"de-DE", "ru-RU", true},   // ru-RU takes "18" for H
        {"es-ES", "en-GB", false},  // "5/3/2026" lacks dd and MM
        {"ru-RU", "de-DE", true},   // "18" fits HH; a morning hour would not, see below
    };
    for (const Case& c : cases) {
        const std::string text = Get(c.writer).FormatDateTime(t);
        const auto read = Get(c.reader).ParseDateTime(text);
        if (c.sameMoment)
            EXPECT_EQ(read, t) << c.writer << " -> " << c.reader << " \"" << text << "\"";
        else
            EXPECT_FALSE(read) << c.writer << " -> " << c.reader << " \"" << text << "\"";
    }
    // ru-RU writes this hour as "6", and de-DE insists on two digits. The 18 in the table passes
    // because it has two digits either way.
    EXPECT_FALSE(Get("de-DE").ParseDateTime(Get("ru-RU").FormatDateTime({2026, 3, 5, 6, 7, 8})));
}

TEST(Culture, ParseRefusesGarbageAndOutOfRangeFields) {
    struct Case { const char* culture; const char* text; };
    // The rows go from wrong shape to wrong value. Missing parts, stray spaces and wrong digit
    // counts are refused, then fields out of range, including days the month lacks: 2025 has no 29
    // February and April no 31st. With AM/PM the hour must be 1 to 12, so 0 and 13 fail.
    const Case cases[] = {
        {"de-DE", ""}, {"de-DE", "nope"}, {"de-DE", "22.12.2026"}, {"de-DE", "22.12.2026 18:36"},
        {"de-DE", "22.12.2026 18:36:19 "}, {"de-DE", " 22.12.2026 18:36:19"}, {"de-DE", "22.12.26 18:36:19"},
        {"de-DE", "22.12.2026 18:36:1x"}, {"de-DE", "2.12.2026 18:36:19"},
        {"de-DE", "32.12.2026 18:36:19"}, {"de-DE", "29.02.2025 18:36:19"}, {"de-DE", "00.12.2026 18:36:19"},
        {"de-DE", "22.13.2026 18:36:19"}, {"de-DE", "22.12.2026 24:00:00"}, {"de-DE", "22.12.2026 18:60:19"},
        {"de-DE", "22.12.2026 18:36:60"}, {"de-DE", "22.12.0000 18:36:19"},
        {"en-US", "12/22/2026 0:36:19 PM"}, {"en-US", "12/22/2026 13:36:19 PM"}, {"en-US", "12/22/2026 6:36:19"},
        {"en-US", "12/22/2026 6:36:19 XM"}, {"en-US", "12/22/2026 6:36:19 P"}, {"en-US", "123/22/2026 6:36:19 PM"},
        {"es-ES", "31/4/2026 6:00:00"}, {"ru-RU", "22.12.2026 123:36:19"},
    };
    for (const Case& c : cases) EXPECT_FALSE(Get(c.culture).ParseDateTime(c.text)) << c.culture << " \"" << c.text << "\"";
}

TEST(Culture, GeneralNumberFormat) {
    struct Case { float value; const char* us; const char* de; };
    // Numbers are rounded to seven significant digits, which hides binary noise such as that in
    // 0.45f * 100. Plain notation holds from 0.0001 up to seven whole digits. Beyond that comes an
    // exponent with a sign and at least two digits: 12345678 becomes 1.2345678, rounded to
    // 1.234568E+07. Trailing zeros are dropped, and negative zero loses its sign.
    const Case cases[] = {
        {45.0f, "45", "45"},
        {0.45f * 100.0f, "45", "45"},
        {0.1f * 100.0f, "10", "10"},
        {0.9f * 100.0f, "90", "90"},
        {100.0f, "100", "100"},
        {12.5f, "12.5", "12,5"},
        {0.0f, "0", "0"},
        {-0.0f, "0", "0"},
        {-3.25f, "-3.25", "-3,25"},
        {1.0f / 3.0f, "0.3333333", "0,3333333"},
        {123456.7f, "123456.7", "123456,7"},
        {1234567.0f, "1234567", "1234567"},
        {9999999.0f, "9999999", "9999999"},
        {12345678.0f, "1.234568E+07", "1,234568E+07"},
        {1e10f, "1E+10", "1E+10"},
        {-2.5e20f, "-2.5E+20", "-2,5E+20"},
        {0.0001f, "0.0001", "0,0001"},
        {0.00001f, "1E-05", "1E-05"},
        {1.5e-7f, "1.5E-07", "1,5E-07"},
        {3.4028235e38f, "3.402823E+38", "3,402823E+38"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Get("en-US").FormatNumber(c.value), c.us) << c.us;
        // Only the decimal separator differs between the two; digits and exponent are the same.
        EXPECT_EQ(Get("de-DE").FormatNumber(c.value), c.de) << c.us;
    }
    EXPECT_EQ(Get("en-GB").FormatNumber(12.5f), "12.5");
    EXPECT_EQ(Get("fr-FR").FormatNumber(12.5f), "12,5");
    EXPECT_EQ(Get("es-ES").FormatNumber(12.5f), "12,5");
    EXPECT_EQ(Get("ru-RU").FormatNumber(12.5f), "12,5");
}

// Underscore and hyphen are equal, case does not matter, and an encoding after '.' or a modifier
// after '@' is ignored. Language and region must both match: "de" alone and "de-AT" do not fall
// back to de-DE.
TEST(Culture, FindAcceptsLocaleSpellings) {
    for (const char* spelling : {"de-DE", "de_DE", "de_DE.UTF-8", "de_DE@euro", "DE_de.utf8"})
        EXPECT_EQ(Culture::Find(spelling), &Get("de-DE")) << spelling;
    for (const char* unknown : {"", "de", "C", "POSIX", "C.UTF-8", "de-AT", "xx-YY"})
        EXPECT_EQ(Culture::Find(unknown), nullptr) << unknown;
}

// Gives each test an environment without locale variables and puts the old one back afterwards.
// Entry i of saved belongs to entry i of kVariables, so both loops must go in the same order.
class CultureEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* v : kVariables) {
            const char* value = std::getenv(v);
            // A variable that was unset is kept apart from one set to an empty text, so that
            // TearDown can restore either state exactly.
            saved.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(v);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < saved.size(); ++i) {
            if (saved[i]) setenv(kVariables[i], saved[i]->c_str(), 1);
            else unsetenv(kVariables[i]);
        }
        // Drops any culture forced with SetDevice, which would otherwise carry over into later
        // tests.
        Culture::ResetDevice();
    }
    // Listed from strongest to weakest, the order in which the lookup consults them.
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_TIME", "LANG"};
    std::vector<std::optional<std::string>> saved;
};

TEST_F(CultureEnvironment, FirstSetVariableDecides) {
    EXPECT_EQ(Culture::FromEnvironment(), "");
    EXPECT_EQ(Culture::Device().Name(), "en-US");

    // The variables are set from the weakest to the strongest, so each step shows the new one
    // overruling those already there.
    setenv("LANG", "ru_RU.UTF-8", 1);
    EXPECT_EQ(Culture::FromEnvironment(), "ru-RU");
    setenv("LC_TIME", "fr_FR.UTF-8", 1);
    EXPECT_EQ(Culture::FromEnvironment(), "fr-FR");
    setenv("LC_ALL", "", 1);  // empty counts as unset
    EXPECT_EQ(Culture::FromEnvironment(), "fr-FR");
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(Culture::FromEnvironment(), "de-DE");
    // Device follows the environment as it is now, although it was already asked above, as long as
    // no culture has been forced.
    EXPECT_EQ(Culture::Device().Name(), "de-DE");
    setenv("LC_ALL", "C", 1);  // the C locale is in force: none of ours
    EXPECT_EQ(Culture::FromEnvironment(), "");
    EXPECT_EQ(Culture::Device().Name(), "en-US");
}

TEST_F(CultureEnvironment, SetDeviceOverridesAndFallsBackWithAWarning) {
    setenv("LANG", "ru_RU.UTF-8", 1);
    Culture::SetDevice("es_ES");
    EXPECT_EQ(Culture::Device().Name(), "es-ES");

    LogCapture log;
    Culture::SetDevice("klingon");
    // An unknown name leads to en-US, not back to the ru-RU that LANG would give.
    EXPECT_EQ(Culture::Device().Name(), "en-US");
    EXPECT_TRUE(log.Contains("klingon"));
}

}  // namespace
}  // namespace engine
