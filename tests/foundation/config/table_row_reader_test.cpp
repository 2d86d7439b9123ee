// The row reader built for a record type's listed columns: over generated tables, every cell form reads as the cell
// readers read it (at the text's top, where they take each line, and at its end without a line break) wherever the
// row stands, with the same error text after the line number; decimals round to the nearest float, bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "foundation/config/ConfigResourceString.h"
#include "foundation/config/ConfigRowReader.h"
#include "foundation/config/ConfigUpgradeWeapon.h"
#include "foundation/config/VorConfigDataTable.h"

namespace config_test {
namespace {

using VorFramework::RecordLayout;
using VorFramework::TableText;
using VorFramework::detail::RowReader;
using VorFramework::detail::RowReaderFor;

// How a test record's rows are read: by the layout's column list, by the listed columns in the widest build this
// processor runs, or by the listed columns in one build (the word arithmetic, SSSE3, AVX2).
enum class Reading { ByLayout, Listed, Scalar, Ssse3, Avx2 };
constexpr Reading kReadings[] = {Reading::ByLayout, Reading::Listed, Reading::Scalar, Reading::Ssse3, Reading::Avx2};

const char* ReadingName(Reading how) {
    switch (how) {
    case Reading::ByLayout: return "by the layout";
    case Reading::Listed: return "listed";
    case Reading::Scalar: return "listed, word arithmetic";
    case Reading::Ssse3: return "listed, SSSE3";
    case Reading::Avx2: return "listed, AVX2";
    }
    return "";
}

// Every field kind, with and without a null value, each number kind more than once so that a row fills more than
// one group of four number lanes; read as `How` says.
template <Reading How>
struct AllKindsOf {
    using Row = AllKindsOf;
    std::uint8_t u8 = 0;
    std::int32_t i32 = 0;
    float ratio = 0;
    std::uint16_t u16 = 0;
    std::int16_t i16 = 0;
    bool flag = false;
    std::int64_t i64 = 0;
    std::string label;
    float scale = 0;
    std::int32_t bonus = 0;
    bool special = false;
    TableText icon;
    std::uint8_t count = 0;
    std::string name;
    static void Describe(RecordLayout<Row>& r) {
        r.Field("u8", &Row::u8);
        r.Field("i32", &Row::i32);
        r.Field("ratio", &Row::ratio);
        r.Field("u16", &Row::u16, 9);
        r.Field("i16", &Row::i16);
        r.Field("flag", &Row::flag);
        r.Field("i64", &Row::i64, -5);
        r.Field("label", &Row::label, "E");
        r.Field("scale", &Row::scale, 0.5f);
        r.Field("bonus", &Row::bonus, 3);
        r.Field("special", &Row::special, true);
        r.Field("icon", &Row::icon);
        r.Field("count", &Row::count);
        r.Field("name", &Row::name);
    }
    static RowReader TableRowReader()
        requires(How != Reading::ByLayout)
    {
        using VorFramework::detail::RowBuild;
        using VorFramework::detail::RowReaderBuiltFor;
        constexpr RowBuild build = How == Reading::Scalar ? RowBuild::Scalar
                                   : How == Reading::Ssse3 ? RowBuild::Ssse3
                                                           : RowBuild::Avx2;
        if constexpr (How == Reading::Listed)
            return RowReaderFor<Row, &Row::u8, &Row::i32, &Row::ratio, &Row::u16, &Row::i16, &Row::flag, &Row::i64,
                                &Row::label, &Row::scale, &Row::bonus, &Row::special, &Row::icon, &Row::count,
                                &Row::name>();
        else
            return RowReaderBuiltFor<build, Row, &Row::u8, &Row::i32, &Row::ratio, &Row::u16, &Row::i16, &Row::flag,
                                     &Row::i64, &Row::label, &Row::scale, &Row::bonus, &Row::special, &Row::icon,
                                     &Row::count, &Row::name>();
    }
};
using ListedRow = AllKindsOf<Reading::Listed>;
using ShapeRow = AllKindsOf<Reading::ByLayout>;

// Whether this processor runs the build a reading forces (one it lacks would quietly read by the layout).
bool Runs(Reading how) {
    switch (how) {
    case Reading::Ssse3: return AllKindsOf<Reading::Ssse3>::TableRowReader() != nullptr;
    case Reading::Avx2: return AllKindsOf<Reading::Avx2>::TableRowReader() != nullptr;
    default: return true;
    }
}


// A view row ending in a number column (the last cell's CR and line end), texts only in the middle.
struct NumberLastRow {
    TableText text;
    float ratio = 0;
    std::int16_t last = 0;
    static void Describe(RecordLayout<NumberLastRow>& r) {
        r.Field("text", &NumberLastRow::text);
        r.Field("ratio", &NumberLastRow::ratio);
        r.Field("last", &NumberLastRow::last, -1);
    }
    static RowReader TableRowReader() {
        return RowReaderFor<NumberLastRow, &NumberLastRow::text, &NumberLastRow::ratio, &NumberLastRow::last>();
    }
};

// Columns listed out of their order: the list is not the layout's, so it is not used.
struct MislistedRow {
    std::int32_t a = 0;
    std::int32_t b = 0;
    static void Describe(RecordLayout<MislistedRow>& r) {
        r.Field("a", &MislistedRow::a);
        r.Field("b", &MislistedRow::b);
    }
    static RowReader TableRowReader() { return RowReaderFor<MislistedRow, &MislistedRow::b, &MislistedRow::a>(); }
};

// A column kind's cells, of every form: plain values of each length, the edges of each range, leading zeros, signs,
// points and exponents where they do not belong, empty cells and stray bytes.
enum class Form { Unsigned, Signed, Decimal, Boolean, Text };

std::string Digits(std::mt19937& rng, int count) {
    std::string d;
    for (int i = 0; i < count; ++i) d += static_cast<char>('0' + rng() % 10);
    return d;
}

std::string OddCell(std::mt19937& rng, Form form) {
    static const char* const numbers[] = {"", "-", "1-", "+1", " 1", "1 ", "x", "0x10", "1\r", "255", "256", "-0",
                                          "32767", "32768", "-32768", "-32769", "65535", "65536", "2147483647",
                                          "2147483648", "-2147483648", "-2147483649", "99999999", "100000000",
                                          "00000000000000000000042", "007", "9223372036854775807",
                                          "9223372036854775808", "-9223372036854775808", "123456789012345678901"};
    static const char* const decimals[] = {"", ".", "-.", "-", "1.", ".5", "-.5", "1.2.3", "1e3", "nan", "inf",
                                           "-inf", "1.5 ", " 1.5", "12.3456789", "0.00000001", "1234567.", "12345678",
                                           "1234567.8", "0.1234567", "007.500", "99999999.9", "1.0000000001",
                                           "340282350000000000000000000000000000000.0", "1..", "1.-", "0", "-0.0"};
    static const char* const bools[] = {"", "Tru", "Falsey", "T", " true", "TRUE", "fAlSe", "true\r", "yes"};
    switch (form) {
    case Form::Unsigned:
    case Form::Signed: return numbers[rng() % std::size(numbers)];
    case Form::Decimal: return decimals[rng() % std::size(decimals)];
    case Form::Boolean: return bools[rng() % std::size(bools)];
    case Form::Text: break;
    }
    static const char* const texts[] = {"", "//", "a\rb", "\r", " ", "17", "TRUE"};
    return texts[rng() % std::size(texts)];
}

std::string PlainCell(std::mt19937& rng, Form form) {
    const bool negative = rng() % 4 == 0;
    switch (form) {
    case Form::Unsigned: return Digits(rng, 1 + static_cast<int>(rng() % 3));
    case Form::Signed: return (negative ? "-" : "") + Digits(rng, 1 + static_cast<int>(rng() % 9));
    case Form::Decimal: {
        const int whole = static_cast<int>(rng() % 5);
        const int fraction = static_cast<int>(rng() % 5);
        return (negative ? "-" : "") + Digits(rng, whole == 0 && fraction == 0 ? 1 : whole) +
               (fraction || rng() % 2 ? "." : "") + Digits(rng, fraction);
    }
    case Form::Boolean: {
        std::string word = rng() % 2 ? "true" : "false";
        for (char& c : word)
            if (rng() % 2) c = static_cast<char>(c - 'a' + 'A');
        return word;
    }
    case Form::Text: break;
    }
    std::string text;
    const int length = static_cast<int>(rng() % 24);
    for (int i = 0; i < length; ++i) text += static_cast<char>(' ' + rng() % 95);
    return text;
}

constexpr Form kColumns[] = {Form::Unsigned, Form::Signed,  Form::Decimal, Form::Unsigned, Form::Signed,
                             Form::Boolean,  Form::Signed,  Form::Text,    Form::Decimal,  Form::Signed,
                             Form::Boolean,  Form::Text,    Form::Unsigned, Form::Text};

// A row of the all-kinds record: mostly plain cells, now and then an odd one, a short row or TABs in the last cell.
std::string GeneratedRow(std::mt19937& rng) {
    std::string row;
    std::size_t columns = std::size(kColumns);
    if (rng() % 40 == 0) columns -= 1 + rng() % 3;
    for (std::size_t c = 0; c < columns; ++c) {
        if (c) row += '\t';
        row += rng() % 12 == 0 ? OddCell(rng, kColumns[c]) : PlainCell(rng, kColumns[c]);
    }
    if (rng() % 40 == 0) row += "\tmore\tcells";
    return row;
}

struct Outcome {
    std::string error; // after the line number
    std::vector<std::shared_ptr<ListedRow>> rows;
};

template <class Row>
Outcome Read(const std::string& text) {
    Outcome out;
    VorFramework::VorConfigDataTable<Row> table("Generated");
    try {
        table.LoadFromString(text);
        for (const auto& r : table.records()) {
            auto copy = std::make_shared<ListedRow>();
            copy->u8 = r->u8, copy->i32 = r->i32, copy->ratio = r->ratio, copy->u16 = r->u16, copy->i16 = r->i16;
            copy->flag = r->flag, copy->i64 = r->i64, copy->label = r->label, copy->scale = r->scale;
            copy->bonus = r->bonus, copy->special = r->special, copy->icon = r->icon, copy->count = r->count;
            copy->name = r->name;
            out.rows.push_back(copy);
        }
    } catch (const VorFramework::ConfigFormatException& e) {
        const std::string what = e.what();
        const std::size_t after = what.find_first_not_of("0123456789", what.find("line ") + 5);
        out.error = what.substr(after);
    }
    return out;
}

// The text read as `how` says.
Outcome ReadAs(Reading how, const std::string& text) {
    switch (how) {
    case Reading::ByLayout: return Read<AllKindsOf<Reading::ByLayout>>(text);
    case Reading::Listed: return Read<AllKindsOf<Reading::Listed>>(text);
    case Reading::Scalar: return Read<AllKindsOf<Reading::Scalar>>(text);
    case Reading::Ssse3: return Read<AllKindsOf<Reading::Ssse3>>(text);
    case Reading::Avx2: return Read<AllKindsOf<Reading::Avx2>>(text);
    }
    return {};
}

std::string Describe(const ListedRow& r) {
    return std::to_string(r.u8) + " " + std::to_string(r.i32) + " " + std::to_string(std::bit_cast<std::uint32_t>(r.ratio)) +
           " " + std::to_string(r.u16) + " " + std::to_string(r.i16) + " " + std::to_string(r.flag) + " " +
           std::to_string(r.i64) + " '" + r.label + "' " + std::to_string(std::bit_cast<std::uint32_t>(r.scale)) + " " +
           std::to_string(r.bonus) + " " + std::to_string(r.special) + " '" + r.icon.str() + "' " +
           std::to_string(r.count) + " '" + r.name + "'";
}

TEST(TableRowReader, ListedColumnsAreUsedOnlyWhenTheyAreTheLayouts) {
    EXPECT_NE(ListedRow::TableRowReader(), nullptr);
    EXPECT_NE(NumberLastRow::TableRowReader(), nullptr);
    EXPECT_EQ(MislistedRow::TableRowReader(), nullptr);
    // The game's records that list their columns: a Describe changed without its list would quietly lose them.
    struct Listed {
        const char* record;
        RowReader reader;
    };
    const Listed game[] = {
        {"UpgradeWeaponRecord", KelProject::UpgradeWeaponRecord::TableRowReader()},
        {"ResourceStringConfig", KelProject::ResourceStringConfig::TableRowReader()},
    };
    for (const Listed& listed : game) EXPECT_NE(listed.reader, nullptr) << listed.record;
    // Read by the layout's column list instead, each value in its own field.
    VorFramework::VorConfigDataTable<MislistedRow> table("Mislisted");
    std::string text = "a\tb\n";
    for (int i = 0; i < 40; ++i) text += std::to_string(i) + "\t" + std::to_string(1000 + i) + "\n";
    table.LoadFromString(text);
    ASSERT_EQ(table.count(), 40u);
    EXPECT_EQ(table.records()[39]->a, 39);
    EXPECT_EQ(table.records()[39]->b, 1039);
}

// Each generated row at the top (the cell readers), between rows far down (the listed row reader), as the last line
// with and without its line break, with LF and CR LF line ends, read by the listed and the layout-driven records.
TEST(TableRowReader, GeneratedRowsReadAsTheCellReadersReadThem) {
    std::mt19937 rng(20261229);
    std::string filler;
    for (int i = 0; i < 3; ++i) {
        filler += "1\t2\t3.5\t4\t-5\tTrue\t6\tlabel\t0.25\t7\tFalse\ticon\t8\tfiller " + std::to_string(i);
        filler += "\n";
    }
    const std::string header = "header\n";
    int faulty = 0;
    for (int n = 0; n < 1500; ++n) {
        const std::string row = GeneratedRow(rng);
        const std::string end = n % 2 ? "\r\n" : "\n";
        std::string crlfFiller = filler;
        if (n % 2)
            for (std::size_t at = crlfFiller.find('\n'); at != std::string::npos; at = crlfFiller.find('\n', at + 2))
                crlfFiller.insert(at, "\r");
        // A CR that ends the last cell is part of the cell before a line break, and the line end without one.
        const Outcome top = Read<ListedRow>("h" + end + row + end);
        const Outcome topUnbroken = Read<ListedRow>("h" + end + row);
        faulty += !top.error.empty();
        struct Place {
            const char* name;
            std::string text;
            std::size_t index; // of the row among the records
            const Outcome& expected;
        };
        const Place places[] = {
            {"in the middle", header + crlfFiller + row + end + crlfFiller, 3, top},
            {"last, with its line break", header + crlfFiller + row + end, 3, top},
            {"last, without a line break", header + crlfFiller + row, 3, topUnbroken},
        };
        for (const Place& place : places) {
            const Outcome& top = place.expected;
            for (const Reading how : kReadings) {
                if (!Runs(how)) continue;
                const Outcome got = ReadAs(how, place.text);
                const std::string name = "'" + row + "' " + place.name + " (" + ReadingName(how) + ")" +
                                         (n % 2 ? " CR LF" : " LF");
                ASSERT_EQ(got.error, top.error) << name;
                if (!top.error.empty()) continue;
                ASSERT_EQ(top.rows.size(), 1u);
                ASSERT_GT(got.rows.size(), place.index) << name;
                EXPECT_EQ(Describe(*got.rows[place.index]), Describe(*top.rows[0])) << name;
            }
        }
    }
    // The generator gives both kinds of row.
    EXPECT_GT(faulty, 100);
    EXPECT_LT(faulty, 1400);
}

// The last column a number: its CR before the line end, an empty last cell, and a TAB in it.
TEST(TableRowReader, ANumberInTheLastColumn) {
    struct Case {
        const char* row;
        float ratio;
        std::int16_t last;
        const char* error; // part of the message when it fails
    };
    const Case cases[] = {
        {"x\t1.5\t12\r", 1.5f, 12, ""}, {"x\t1.5\t-32768", 1.5f, -32768, ""}, {"x\t1.5\t", 1.5f, -1, ""},
        {"x\t1.5\t\r", 1.5f, -1, ""},  {"x\t1.5\t32768", 0, 0, "out of range"}, {"x\t1.5\t1\t2", 0, 0, "not a valid"},
        {"x\t1.5\t1 ", 0, 0, "not a valid"}, {"x\t-.25\t7", -0.25f, 7, ""},
    };
    for (const Case& c : cases) {
        std::string text = "text\tratio\tlast\n";
        for (int i = 0; i < 5; ++i) text += "row\t0.5\t" + std::to_string(i) + "\n";
        text += std::string(c.row) + "\n";
        VorFramework::VorConfigDataTable<NumberLastRow> table("NumberLast");
        std::string error;
        try {
            table.LoadFromString(text);
        } catch (const VorFramework::ConfigFormatException& e) {
            error = e.what();
        }
        if (*c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.row << ": " << error;
            EXPECT_NE(error.find("line 7, column 3 (last)"), std::string::npos) << c.row << ": " << error;
            continue;
        }
        ASSERT_EQ(error, "") << c.row;
        ASSERT_EQ(table.count(), 6u) << c.row;
        EXPECT_EQ(table.records()[5]->ratio, c.ratio) << c.row;
        EXPECT_EQ(table.records()[5]->last, c.last) << c.row;
        EXPECT_EQ(table.records()[5]->text, "x") << c.row;
    }
}

// Many random decimals of every length and point place, far into one table: each the nearest float to its text, as
// the correctly rounding conversion gives it, bit for bit, and the same as the layout-driven reading.
TEST(TableRowReader, DecimalsRoundToTheNearestFloat) {
    std::mt19937 rng(7);
    std::vector<std::string> cells;
    std::string text = "header\n";
    for (int i = 0; i < 40000; ++i) {
        const int digits = 1 + static_cast<int>(rng() % 9);
        std::string cell = Digits(rng, digits);
        const int point = static_cast<int>(rng() % (digits + 2)); // digits + 1: none
        if (point <= digits) cell.insert(static_cast<std::size_t>(point), ".");
        if (rng() % 3 == 0) cell.insert(0, "-");
        cells.push_back(cell);
    }
    for (std::size_t i = 0; i + 1 < cells.size(); i += 2) {
        text += "1\t2\t" + cells[i] + "\t4\t5\tTrue\t6\t\t" + cells[i + 1] + "\t7\tFalse\ticon\t8\tname\n";
    }
    for (const Reading how : kReadings) {
        if (!Runs(how)) continue;
        const Outcome read = ReadAs(how, text);
        ASSERT_EQ(read.error, "") << ReadingName(how);
        ASSERT_EQ(read.rows.size(), cells.size() / 2) << ReadingName(how);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const std::string& cell = cells[i];
            float expected = 0;
            std::from_chars(cell.data(), cell.data() + cell.size(), expected, std::chars_format::fixed);
            const float got = i % 2 ? read.rows[i / 2]->scale : read.rows[i / 2]->ratio;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected))
                << cell << " (" << ReadingName(how) << ")";
        }
    }
}


#if DG_ROW_SSSE3
// Eight characters as the word a lane holds (the first character in the lowest byte, as loaded from the text).
std::uint64_t Word(const char (&digits)[9]) {
    std::uint64_t w = 0;
    std::memcpy(&w, digits, 8);
    return w;
}

// A processor without SSSE3 converts the number lanes with word arithmetic: over known words and random bytes near
// the digits' edges ('/', ':', bytes with the top bit set, zeros), both forms agree on whether every lane is eight
// digits and, when they are, on every value.
TEST(TableRowReader, TheWordArithmeticConvertsLanesAsTheVectorFormDoes) {
    using VorFramework::detail::ConvertLanesScalar;
    using VorFramework::detail::ConvertLanesSsse3;
    using VorFramework::detail::HasSsse3;
    if (!HasSsse3()) GTEST_SKIP() << "no SSSE3 here to compare with";
    struct Case {
        std::uint64_t words[4];
        bool digits;
        std::uint32_t values[4];
    };
    const Case cases[] = {
        {{Word("12345678"), Word("00000000"), Word("99999999"), Word("00000001")}, true,
         {12345678u, 0u, 99999999u, 1u}},
        {{Word("1234567/"), Word("00000000"), Word("99999999"), Word("00000001")}, false, {}},
        {{Word("12345678"), Word("0000:000"), Word("99999999"), Word("00000001")}, false, {}},
        {{Word("12345678"), Word("00000000"), Word("99999999"), Word("\xb0" "0000001")}, false, {}},
    };
    for (const Case& c : cases) {
        std::uint32_t scalar[4] = {}, vector[4] = {};
        EXPECT_EQ(ConvertLanesScalar(c.words, scalar), c.digits);
        EXPECT_EQ(ConvertLanesSsse3(c.words, vector), c.digits);
        if (!c.digits) continue;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(scalar[i], c.values[i]) << "lane " << i;
            EXPECT_EQ(vector[i], c.values[i]) << "lane " << i;
        }
    }
    std::mt19937_64 random(7);
    const unsigned char edges[] = {'/', ':', 0x00, 0xFF, 0xB0, 0xB9, 0x80, ' '};
    int allDigits = 0;
    for (int n = 0; n < 200000; ++n) {
        std::uint64_t words[4];
        for (std::uint64_t& w : words) {
            unsigned char bytes[8];
            for (unsigned char& b : bytes) {
                const std::uint64_t r = random();
                b = (r % 64 == 0) ? edges[(r >> 8) % std::size(edges)] : static_cast<unsigned char>('0' + (r >> 8) % 10);
            }
            std::memcpy(&w, bytes, 8);
        }
        std::uint32_t scalar[4] = {}, vector[4] = {};
        const bool s = ConvertLanesScalar(words, scalar);
        ASSERT_EQ(s, ConvertLanesSsse3(words, vector)) << "case " << n;
        if (!s) continue;
        ++allDigits;
        for (int i = 0; i < 4; ++i) ASSERT_EQ(scalar[i], vector[i]) << "case " << n << " lane " << i;
    }
    EXPECT_GT(allDigits, 10000); // the random words reach both answers
}
#endif

} // namespace
} // namespace config_test
