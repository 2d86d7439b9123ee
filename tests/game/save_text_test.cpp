// The text forms of the save, pinned to the character: old saves must read, new saves must read in old builds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/KelEnums.h"
#include "game/SaveText.h"
#include "game/SkinData.h"

using namespace KelProject;
using SaveText::IntIntMap;

namespace {

// Used for failure messages only: it prints the pairs in the map's own order, so a difference can
// be read from the test output.
template <class Map>
std::string Dump(const Map& map) {
    std::string out;
    for (const auto& [k, v] : map) out += std::to_string(k) + "=" + std::to_string(v) + " ";
    return out;
}

} // namespace

// A piece counts only once a bar closes it. In "4|0" the 0 is not closed, which leaves the 4
// without a partner, so nothing is read; "1|2|3|" gives the pair 1, 2 and drops the 3.
TEST(SaveText, DictionaryFormRoundTripsAndReadsOldTexts) {
    EXPECT_EQ(SaveText::DictionaryText(IntIntMap{{1, 0}, {5, 3}}), "1|0|5|3|");
    EXPECT_EQ(SaveText::DictionaryText(IntIntMap{}), "");
    EXPECT_EQ(SaveText::DictionaryText(SaveText::IntLongMap{{4, 63842956800}}), "4|63842956800|");

    struct Case {
        const char* name;
        const char* text;
        IntIntMap expected;
    } cases[] = {
        {"two pairs", "1|0|5|3|", {{1, 0}, {5, 3}}},
        {"keeps the text's order", "5|3|1|0|", {{5, 3}, {1, 0}}},
        {"one pair without the final bar reads nothing", "4|0", {}},
        {"one pair with its final bar", "4|0|", {{4, 0}}},
        {"empty text", "", {}},
        {"a lone bar", "|", {}},
        {"an unpaired piece at the end is dropped", "1|2|3|", {{1, 2}}},
        {"negative values", "7|-1|", {{7, -1}}},
    };
    for (const auto& c : cases) {
        auto read = SaveText::ParseDictionaryIntInt(c.text);
        EXPECT_TRUE(read == c.expected) << c.name << ": " << Dump(read);
    }
}

// Unlike an incomplete pair at the end, which is dropped quietly, a complete pair with a bad or
// repeated key or a bad value rejects the whole text. 2147483648 is one more than a 32-bit integer
// holds.
TEST(SaveText, DictionaryFormRefusesBrokenText) {
    struct Case {
        const char* name;
        const char* text;
    } cases[] = {
        {"a duplicate key", "1|0|1|3|"},
        {"a key that is not a number", "x|0|"},
        {"a value that is not a number", "1|y|"},
        {"a value beyond 32 bits", "1|2147483648|"},
        {"an empty key", "|0|"},
    };
    for (const auto& c : cases) EXPECT_THROW(SaveText::ParseDictionaryIntInt(c.text), SaveFormatError) << c.name;
    // The largest 64-bit value still reads, and one more is refused rather than wrapped around.
    EXPECT_EQ(SaveText::ParseDictionaryIntLong("4|9223372036854775807|").at(4), std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW(SaveText::ParseDictionaryIntLong("4|9223372036854775808|"), SaveFormatError);
}

// These lists put commas between the pieces, with none at the end. Booleans are written as True
// and False but read in any case.
TEST(SaveText, ListForms) {
    EXPECT_EQ(SaveText::BoolListText({true, false, false}), "True,False,False");
    EXPECT_EQ(SaveText::IntListText({1, 0, 12}), "1,0,12");
    EXPECT_EQ(SaveText::ParseBoolList("True,false,TRUE"), (std::vector<bool>{true, false, true}));
    EXPECT_THROW(SaveText::ParseBoolList(""), SaveFormatError); // one empty piece is not a boolean
    EXPECT_THROW(SaveText::ParseBoolList("True,1"), SaveFormatError);

    // The lenient reader drops what is not a number but reports how many pieces it saw, which the
    // caller needs for padding. Empty text is one empty piece, hence an empty list with a count of
    // 1.
    std::size_t pieces = 0;
    EXPECT_EQ(SaveText::ParseIntListLenient("1,x,0", &pieces), (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(pieces, 3u); // the skipped piece still counts
    EXPECT_EQ(SaveText::ParseIntListLenient("", &pieces), std::vector<std::int32_t>{});
    EXPECT_EQ(pieces, 1u);
}

// Arrays close each element with a bar, and what follows the last bar is ignored, so "4|5" reads
// as just 4. Without any bar the result is nullopt, not an empty array.
TEST(SaveText, ArrayForms) {
    EXPECT_EQ(SaveText::ArrayText(std::vector<std::int32_t>{4, 5}), "4|5|");
    EXPECT_EQ(SaveText::ArrayText(std::vector<bool>{true, false}), "True|False|");
    EXPECT_EQ(SaveText::ArrayText(std::vector<float>{0.1f, 2.5f}), "0.1|2.5|");
    EXPECT_EQ(SaveText::ParseIntArray("4|5|"), (std::vector<std::int32_t>{4, 5}));
    EXPECT_EQ(SaveText::ParseIntArray("4|5"), (std::vector<std::int32_t>{4}));
    EXPECT_EQ(SaveText::ParseIntArray("4"), std::nullopt);
    EXPECT_EQ(SaveText::ParseIntArray(""), std::nullopt);
    EXPECT_EQ(SaveText::ParseLongArray("-1|63842956800|"), (std::vector<std::int64_t>{-1, 63842956800}));
    EXPECT_EQ(SaveText::ParseBoolArray("true|FALSE|"), (std::vector<bool>{true, false}));
    EXPECT_EQ(SaveText::ParseFloatArray("0.1|1.5E+20|"), (std::vector<float>{0.1f, 1.5e20f}));
    EXPECT_THROW(SaveText::ParseIntArray("4|x|"), SaveFormatError);
}

// 1/3 stops after seven digits, and 123456789 is rounded to 1.234568E+08. Small values change form
// between 0.0001, written plainly, and 1E-05. Comparing text also lets NaN be checked, which does
// not equal itself as a number.
TEST(SaveText, FloatsUseSevenSignificantDigits) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},          {100.f, "100"},           {-2.5f, "-2.5"},          {1.0f / 3.0f, "0.3333333"},
        {123456789.f, "1.234568E+08"}, {1.5e20f, "1.5E+20"}, {1e-5f, "1E-05"},   {0.0001f, "0.0001"},
        {std::numeric_limits<float>::infinity(), "Infinity"}, {std::nanf(""), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(SaveText::FloatText(c.value), c.text) << c.text;
}

// Three numbers make one entry: the key and the two values of its InfoArmor. Dropping empty pieces
// keeps "2||3|80|" aligned. Fewer than three pieces give an empty map, but a repeated key, here 2,
// is an error.
TEST(SaveText, ArmourForm) {
    OrderedMap<std::int32_t, InfoArmor> armor{{2, {3, 80}}};
    EXPECT_EQ(SaveText::ArmorText(armor), "2|3|80|");
    EXPECT_TRUE(SaveText::ParseArmor("2|3|80|") == armor);
    EXPECT_TRUE(SaveText::ParseArmor("2||3|80|") == armor); // empty pieces are dropped
    EXPECT_TRUE(SaveText::ParseArmor("2|3").empty());
    EXPECT_TRUE(SaveText::ParseArmor("").empty());
    EXPECT_THROW(SaveText::ParseArmor("2|3|80|2|4|90|"), SaveFormatError);
}

TEST(SaveText, TextKeyedAndListForms) {
    OrderedMap<std::int32_t, std::string> intString{{1, "a"}, {2, "b"}};
    EXPECT_EQ(SaveText::IntStringText(intString), "1|a|2|b|");
    EXPECT_TRUE(SaveText::ParseIntString("1|a|2|b|") == intString);
    EXPECT_TRUE(SaveText::ParseIntString("1|a").empty());
    EXPECT_THROW(SaveText::ParseIntString("1|a|1|b|"), SaveFormatError);

    OrderedMap<std::string, std::int32_t> stringInt{{"x", 1}};
    EXPECT_EQ(SaveText::StringIntText(stringInt), "x|1|");
    EXPECT_TRUE(SaveText::ParseStringInt("x|1|") == stringInt);
    EXPECT_THROW(SaveText::ParseStringInt("x|one|"), SaveFormatError);

    EXPECT_EQ(SaveText::ListIntText({3, 4}), "3|4|");
    // The list reader skips the empty piece and the "x", whereas ParseIntArray throws on a piece
    // that is not a number.
    EXPECT_EQ(SaveText::ParseListInt("3||x|4|"), (std::vector<std::int32_t>{3, 4}));
    EXPECT_EQ(SaveText::ParseListString("a||b|"), (std::vector<std::string>{"a", "b"}));
}

// A piece is used when it has exactly one colon: "junk" has none and "3:1:4" has two, so only 2:7
// and 5:9 remain. Once the shape is right the value must parse, which is why "2:x" throws instead
// of being ignored.
TEST(SaveText, ColonMapsSetWellFormedPiecesAndIgnoreOthers) {
    OrderedMap<AchievementType, std::int32_t> data{{static_cast<AchievementType>(2), 7}};
    EXPECT_EQ(SaveText::ColonMapText(data), "2:7|");
    auto read = SaveText::ParseColonMapInt<AchievementType>("2:7|junk|3:1:4|5:9|");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read.at(static_cast<AchievementType>(2)), 7);
    EXPECT_EQ(read.at(static_cast<AchievementType>(5)), 9);
    auto flags = SaveText::ParseColonMapBool<std::int32_t>("4:True|6:false|");
    EXPECT_TRUE(flags.at(4));
    EXPECT_FALSE(flags.at(6));
    EXPECT_EQ(SaveText::ColonMapText(flags), "4:True|6:False|");
    EXPECT_THROW(SaveText::ParseColonMapInt<std::int32_t>("2:x|"), SaveFormatError);
}

// Two numbers are each closed by a semicolon, then the map follows as key and value pieces closed
// by colons: "1:0:2:4:" means 1 to 0 and 2 to 4. An empty map leaves nothing after the second
// semicolon. Text with missing fields, such as "5", is refused.
TEST(SaveText, SkinRecordTextForm) {
    SkinData skin(3, 0, {{1, 0}, {2, 4}});
    EXPECT_EQ(skin.ToString(), "3;0;1:0:2:4:");
    EXPECT_TRUE(SkinData::Parse("3;0;1:0:2:4:") == skin);
    EXPECT_EQ(SkinData(7).ToString(), "7;0;");
    EXPECT_TRUE(SkinData::Parse("7;0;") == SkinData(7));
    EXPECT_TRUE(SkinData::Parse("5;1;1:3:2") == SkinData(5, 1, {{1, 3}})); // an unpaired last piece is dropped
    EXPECT_THROW(SkinData::Parse("5;x;"), SaveFormatError);
    EXPECT_THROW(SkinData::Parse("5"), SaveFormatError);
}
