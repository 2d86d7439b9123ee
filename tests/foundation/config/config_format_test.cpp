// The table text format: line ends, header lines, comment lines, cells, null values and number rules.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "engine/util/SystemRandom.h"

#include "ConfigTestRecords.h"

namespace config_test {
namespace {

// Checks how table text turns into records and which error a faulty text raises. The rule cases go
// through LoadKind, which maps a Kind to a record type, and LoadInto, which loads a fresh table
// and hands back the error text and the row count. Later tests hold the faster ways of reading
// long and large texts to the same results, comparing them with a short text, with the values
// written or with std::from_chars. A load that fails must leave the table empty.
enum class Kind { Plain, Commented, Nullable, Wide, TwoHeaders, OneText };

// The loads flag decides which expectation counts: rows is compared after a successful load,
// errorFragment is searched for after a failed one.
struct FormatCase {
    const char* name;
    Kind kind;
    std::string text;
    bool loads;
    std::size_t rows;          // when it loads
    const char* errorFragment; // when it fails: part of the message
};

// Loads text into a fresh table; returns the format error text ("" when it loaded) and the row count.
template <class Table>
std::string LoadInto(const std::string& text, std::size_t& rows) {
    Table table;
    std::string error;
    // Only format errors become text. Any other exception passes through and fails the test.
    try {
        table.LoadFromString(text);
    } catch (const VorFramework::ConfigFormatException& e) {
        error = e.what();
    }
    // The count is read after a failure too, which lets the caller check that no row was kept.
    rows = table.count();
    return error;
}

std::string LoadKind(Kind kind, const std::string& text, std::size_t& rows) {
    using VorFramework::VorConfigDataTable;
    // The record type is a template argument and must be known at compile time, so the run-time
    // Kind needs one branch per type.
    switch (kind) {
    case Kind::Plain: return LoadInto<CountingTable<PlainRow>>(text, rows);
    case Kind::Commented: return LoadInto<CountingTable<CommentedRow>>(text, rows);
    case Kind::Nullable: return LoadInto<CountingTable<NullableRow>>(text, rows);
    case Kind::Wide: return LoadInto<VorConfigDataTable<WideRow>>(text, rows);
    case Kind::TwoHeaders: return LoadInto<CountingTable<TwoHeaderRow>>(text, rows);
    case Kind::OneText: return LoadInto<VorConfigDataTable<OneTextRow>>(text, rows);
    }
    // Reached only with a value outside the enum. The text is not empty, so a case that expects to
    // load cannot pass by mistake.
    return "unknown kind";
}

TEST(ConfigFormat, EachRuleAsACase) {
    const FormatCase cases[] = {
        {"LF line ends", Kind::Plain, "h\n1\t2\tTrue\t1.5\tx\n2\t3\tFalse\t2\ty\n", true, 2, ""},
        {"CR LF line ends", Kind::Plain, "h\r\n1\t2\tTrue\t1.5\tx\r\n2\t3\tFalse\t2\ty\r\n", true, 2, ""},
        {"no line break after the last record", Kind::Plain, "h\n1\t2\tTrue\t1.5\tx", true, 1, ""},
        {"a second trailing line break is an empty line", Kind::Plain, "h\n1\t2\tTrue\t1.5\tx\n\n", false, 0, "empty line"},
        {"a second trailing CR LF is an empty line", Kind::Plain, "h\r\n1\t2\tTrue\t1.5\tx\r\n\r\n", false, 0, "empty line"},
        {"an empty line among the records fails", Kind::Plain, "h\n1\t2\tTrue\t1.5\tx\n\n2\t3\tTrue\t1\ty\n", false, 0, "line 3"},
        {"header only gives no records", Kind::Plain, "id\tsmall\tflag\tratio\tname\n", true, 0, ""},
        {"the header line holds anything", Kind::Plain, "\t\t// not a record\n1\t2\tTrue\t1.5\tx\n", true, 1, ""},
        {"too few cells fail", Kind::Plain, "h\n1\t2\tTrue\t1.5\n", false, 0, "4 cells, the record needs 5"},
        {"a short line fails the whole text", Kind::Plain, "h\n1\t2\tTrue\t1.5\tx\n2\t3\n", false, 0, "line 3"},
        {"the last field keeps further TABs", Kind::Plain, "h\n1\t2\tTrue\t1.5\ta\tb\tc\n", true, 1, ""},
        {"comment allowed after blanks", Kind::Commented, "h\n \t// note\n1\t2\tTrue\t1.5\tx\n", true, 1, ""},
        {"comment allowed at the start", Kind::Commented, "h\n//1\t2\tTrue\t1.5\tx\n", true, 0, ""},
        {"comment not allowed is a short line", Kind::Plain, "h\n  // note\n1\t2\tTrue\t1.5\tx\n", false, 0, "1 cells"},
        {"comment not allowed in a one-text record is a record", Kind::OneText, "h\n  // note\n", true, 1, ""},
        {"a single slash is no comment", Kind::Commented, "h\n/ note\n", false, 0, "1 cells"},
        {"empty number cell without a null value fails", Kind::Plain, "h\n1\t\tTrue\t1.5\tx\n", false, 0, "(small): empty cell"},
        {"empty boolean cell without a null value fails", Kind::Plain, "h\n1\t2\t\t1.5\tx\n", false, 0, "(flag): empty cell"},
        {"empty cells with null values", Kind::Nullable, "h\n1\t\t\t\t\tname\n", true, 1, ""},
        {"empty text cell gives the empty text", Kind::Plain, "h\n1\t2\tTrue\t1.5\t\n", true, 1, ""},
        {"256 in an 8-bit field fails", Kind::Plain, "h\n1\t256\tTrue\t1.5\tx\n", false, 0, "(small): '256' is out of range"},
        {"255 in an 8-bit field", Kind::Plain, "h\n1\t255\tTrue\t1.5\tx\n", true, 1, ""},
        {"a sign in an unsigned field fails", Kind::Plain, "h\n1\t-1\tTrue\t1.5\tx\n", false, 0, "(small): '-1' is not a valid"},
        {"a plus sign fails", Kind::Wide, "h\n+5\t1\t1\t1\n", false, 0, "(s16)"},
        {"16-bit signed limits", Kind::Wide, "h\n-32768\t65535\t-9223372036854775808\t2147483647\n", true, 1, ""},
        {"below 16-bit signed fails", Kind::Wide, "h\n-32769\t0\t0\t0\n", false, 0, "out of range"},
        {"above 16-bit unsigned fails", Kind::Wide, "h\n0\t65536\t0\t0\n", false, 0, "out of range"},
        {"above 32-bit signed fails", Kind::Wide, "h\n0\t0\t0\t2147483648\n", false, 0, "out of range"},
        {"blanks around a number are not trimmed", Kind::Plain, "h\n 1\t2\tTrue\t1.5\tx\n", false, 0, "(id): ' 1'"},
        {"a number with trailing letters fails", Kind::Plain, "h\n1x\t2\tTrue\t1.5\tx\n", false, 0, "(id)"},
        {"booleans in any case", Kind::Plain, "h\n1\t2\tTRUE\t1\tx\n2\t2\tfalse\t1\tx\n3\t2\ttRuE\t1\tx\n", true, 3, ""},
        {"a boolean must be a word", Kind::Plain, "h\n1\t2\t1\t1.5\tx\n", false, 0, "(flag): '1' is not a valid boolean"},
        {"a decimal comma fails", Kind::Plain, "h\n1\t2\tTrue\t1,5\tx\n", false, 0, "(ratio)"},
        {"an exponent fails", Kind::Plain, "h\n1\t2\tTrue\t1e3\tx\n", false, 0, "(ratio)"},
        {"nan fails", Kind::Plain, "h\n1\t2\tTrue\tnan\tx\n", false, 0, "(ratio)"},
        {"infinity fails", Kind::Plain, "h\n1\t2\tTrue\tinf\tx\n", false, 0, "(ratio)"},
        {"negative decimals", Kind::Plain, "h\n1\t2\tTrue\t-0.25\tx\n", true, 1, ""},
        {"two header lines are skipped", Kind::TwoHeaders, "id\tname\tids\tnames\n5\tx\n", true, 0, ""},
        {"the row after two header lines", Kind::TwoHeaders, "h1\nh2\n5\tx\n", true, 1, ""},
        {"a second header line read as a record fails", Kind::Plain, "h1\nh2\n1\t2\tTrue\t1.5\tx\n", false, 0, "line 2"},
        {"all or nothing: a bad later line keeps no row", Kind::Plain, "h\n1\t2\tTrue\t1.5\tx\nbad\t2\tTrue\t1\ty\n", false, 0, "line 3"},
    };
    for (const FormatCase& c : cases) {
        // Starts at a count that no case expects, so a load that failed to set it would be
        // noticed.
        std::size_t rows = 99;
        std::string error = LoadKind(c.kind, c.text, rows);
        if (c.loads) {
            EXPECT_EQ(error, "") << c.name;
            EXPECT_EQ(rows, c.rows) << c.name;
        } else {
            EXPECT_NE(error.find(c.errorFragment), std::string::npos) << c.name << ": got \"" << error << "\"";
            EXPECT_EQ(rows, 0u) << c.name;
        }
    }
}

TEST(ConfigFormat, CellValuesAsWritten) {
    CountingTable<PlainRow> plain;
    // The name is the fifth and last field, so it takes the rest of the line with its TABs. In the
    // second row that rest is empty once the CR LF has gone.
    plain.LoadFromString("h\r\n7\t255\ttrue\t-0.25\t \"quoted\"\tand\ttabs \r\n8\t0\tFALSE\t3\t\r\n");
    ASSERT_EQ(plain.count(), 2u);
    const PlainRow& a = *plain.records()[0];
    EXPECT_EQ(a.id, 7);
    EXPECT_EQ(a.small, 255);
    EXPECT_TRUE(a.flag);
    EXPECT_FLOAT_EQ(a.ratio, -0.25f);
    // Text is taken exactly: blanks, quotes and TABs stay; only the line end goes.
    EXPECT_EQ(a.name, " \"quoted\"\tand\ttabs ");
    const PlainRow& b = *plain.records()[1];
    EXPECT_FALSE(b.flag);
    EXPECT_EQ(b.name, "");

    CountingTable<NullableRow> nullable;
    // The first row leaves four cells empty, and each takes its field's null value: 7, true, 0.5
    // and "E". The name field has no null value, so the empty last cell of the second row stays an
    // empty text.
    nullable.LoadFromString("h\n1\t\t\t\t\tlast\n2\t3\tFalse\t2\tlabel\t\n");
    const NullableRow& n = *nullable.records()[0];
    EXPECT_EQ(n.small, 7);
    EXPECT_TRUE(n.flag);
    EXPECT_FLOAT_EQ(n.ratio, 0.5f);
    EXPECT_EQ(n.label, "E");
    EXPECT_EQ(n.name, "last");
    const NullableRow& m = *nullable.records()[1];
    EXPECT_EQ(m.small, 3);
    EXPECT_FALSE(m.flag);
    EXPECT_EQ(m.label, "label");
    EXPECT_EQ(m.name, "");

    VorFramework::VorConfigDataTable<WideRow> wide;
    // Each number sits on a limit of its type, which catches a reader that builds the positive
    // value first and overflows before applying the sign.
    wide.LoadFromString("h\n-32768\t65535\t-9223372036854775808\t-2147483648\n");
    EXPECT_EQ(wide.records()[0]->s16, -32768);
    EXPECT_EQ(wide.records()[0]->u16, 65535);
    EXPECT_EQ(wide.records()[0]->s64, INT64_MIN);
    EXPECT_EQ(wide.records()[0]->s32, INT32_MIN);

    VorFramework::VorConfigDataTable<OneTextRow> one;
    // This record type allows no comments and has a single text field, so the whole line is kept,
    // leading blanks included.
    one.LoadFromString("h\n  // note\n");
    EXPECT_EQ(one.records()[0]->text, "  // note");
}

// Decimal cells read to the same float as a correctly rounding conversion, on the short path and the long one.
TEST(ConfigFormat, DecimalsReadAsTheNearestFloat) {
    // 16777217 is 2 to the power 24 plus 1, the first whole number a float cannot hold, so it has
    // to round. The 39-digit number is the largest finite float, and the last two cells have
    // digits on one side of the point only.
    const char* cells[] = {"0.1", "1.2", "3.14159", "-7.25", "0.0000000001", "123.456", "9999999", "16777217",
                           "0.30000000000000004", "1234567.8", "340282346638528859811704183484516925440", ".5", "5."};
    for (const char* cell : cells) {
        // The two start with different values, so a parser that reports success without writing a
        // result is caught.
        float expected = 0, got = -1;
        std::string_view text(cell);
        // The fixed format takes no exponent, in line with the rule for cells.
        std::from_chars(text.data(), text.data() + text.size(), expected, std::chars_format::fixed);
        ASSERT_EQ(VorFramework::detail::ParseFloatCell(text, got), VorFramework::detail::CellError::None) << cell;
        // Compared exactly: a result one step away from the nearest float counts as wrong.
        EXPECT_EQ(got, expected) << cell;
    }
    float unused = 0;
    // The exponent makes this cell invalid in form, whatever its size. Sixty nines are well formed
    // but exceed the float range, so they give the other error.
    EXPECT_EQ(VorFramework::detail::ParseFloatCell("1e400", unused), VorFramework::detail::CellError::Invalid);
    EXPECT_EQ(VorFramework::detail::ParseFloatCell(std::string(60, '9'), unused), VorFramework::detail::CellError::OutOfRange);
    EXPECT_EQ(VorFramework::detail::ParseFloatCell(".", unused), VorFramework::detail::CellError::Invalid);
}

TEST(ConfigFormat, ErrorsNameTheLineAndTheField) {
    CountingTable<PlainRow> table;
    try {
        // The value 300 stands on the third line, counting the header, and in the second column,
        // counting from 1. The whole message is compared, so a change of wording shows up here.
        table.LoadFromString("h\n1\t2\tTrue\t1.5\tx\n2\t300\tTrue\t1\ty\n");
        FAIL() << "expected a format error";
    } catch (const VorFramework::ConfigFormatException& e) {
        EXPECT_STREQ(e.what(), "line 3, column 2 (small): '300' is out of range for a field of kind 8-bit unsigned number");
    }
}

// A bad cell is shown in its error line as resource paths are: control bytes, NUL and broken UTF-8 written out,
// so that the line is neither cut short nor split, and the log stays UTF-8.
TEST(ConfigFormat, ABadCellIsShownEscaped) {
    struct Case { const char* name; std::string cell; std::string shown; };
    // Each control byte is shown as four characters. The cut counts characters of the cell and not
    // of the shown text, so 50 bytes give 40 escapes followed by three dots.
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += "\\x01";
    // The first cell needs its explicit length, because a plain C string would end at the NUL. Its
    // literal is split so that the 2 is not read as part of the octal escape.
    const Case cases[] = {
        {"a NUL", std::string("4\0" "2", 3), "'4\\x002' is not a valid"},
        {"a carriage return inside the cell", "4\r2", "'4\\x0d2' is not a valid"},
        {"an escape byte", "\x1b[31m", "'\\x1b[31m' is not a valid"},
        {"broken UTF-8", "\xff\xfe", "'\\xff\\xfe' is not a valid"},
        {"a long cell is cut at 40 characters", std::string(50, '\x01'), "'" + forty + "...' is not a valid"},
    };
    for (const Case& c : cases) {
        std::size_t rows = 0;
        std::string error = LoadKind(Kind::Plain, "h\n1\t" + c.cell + "\tTrue\t1.5\tx\n", rows);
        EXPECT_NE(error.find(c.shown), std::string::npos) << c.name << ": " << error;
        // The error must be printable ASCII throughout. The cast matters where char is signed,
        // since bytes from 0x80 up would otherwise be negative.
        for (char ch : error) {
            EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7f)
                << c.name << ": a raw byte " << static_cast<int>(static_cast<unsigned char>(ch)) << " in " << error;
        }
    }
}

// Number cells away from the end of the text (where every read of eight bytes at once is allowed) read to the value
// a plain conversion gives: random integers of each width and random decimals of up to eight digits, each row
// padded with a text so that the cell is never near the end.
TEST(ConfigFormat, NumbersInLongTextsReadAsAConversionGivesThem) {
    dg::SystemRandom rng(7031);
    std::string text = "s16\tu16\ts64\ts32\n";
    std::string decimals = "id\tsmall\tflag\tratio\tname\n";
    struct Row { std::int16_t s16; std::uint16_t u16; std::int64_t s64; std::int32_t s32; };
    std::vector<Row> rows;
    std::vector<std::string> ratios;
    for (int i = 0; i < 4000; ++i) {
        // Lengths of every size, 1 to 8 digits and a few longer.
        auto digits = [&](int most) { return static_cast<std::int64_t>(rng.NextDouble() * std::pow(10.0, 1 + rng.Next(most))); };
        // The remainders keep each value within its type: at most 32767 for s16, which can also be
        // negated, and 65535 for u16. The signs change at different steps, so the columns do not
        // switch together.
        Row r{static_cast<std::int16_t>(digits(5) % 32768 * (i % 2 ? -1 : 1)), static_cast<std::uint16_t>(digits(5) % 65536),
              digits(12) * (i % 3 ? 1 : -1), static_cast<std::int32_t>(digits(9) % 2147483647 * (i % 5 ? 1 : -1))};
        rows.push_back(r);
        text += std::to_string(r.s16) + "\t" + std::to_string(r.u16) + "\t" + std::to_string(r.s64) + "\t" +
                std::to_string(r.s32) + "\n";
        // A decimal: whole digits, maybe a point, decimals (".5" and "5." included), maybe a sign.
        std::string ratio = (i % 7 == 0 ? "-" : "") + (i % 11 == 0 ? std::string() : std::to_string(digits(4)));
        // The point is left out for every thirteenth row unless the cell would then hold nothing
        // or a lone minus sign. Row 143 is such a row: it is divisible by 11 and 13, has no whole
        // digits and still gets its decimals.
        if (i % 13 != 0 || ratio.empty() || ratio == "-") ratio += "." + std::to_string(digits(4)).substr(0, 1 + rng.Next(4));
        // Makes the form with nothing after the point: row 17 becomes "17.". Rows divisible by 11
        // are passed over and keep the form that starts with the point.
        if (i % 17 == 0 && i % 11 != 0) ratio = std::to_string(i % 1000) + ".";
        ratios.push_back(ratio);
        decimals += std::to_string(i) + "\t1\tTrue\t" + ratio + "\tthe text that keeps the cell far from the end\n";
    }
    VorFramework::VorConfigDataTable<WideRow> wide;
    wide.LoadFromString(text);
    // Stops the test here on a wrong count, as the loop below uses the index for both lists.
    ASSERT_EQ(wide.count(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const WideRow& w = *wide.records()[i];
        ASSERT_TRUE(w.s16 == rows[i].s16 && w.u16 == rows[i].u16 && w.s64 == rows[i].s64 && w.s32 == rows[i].s32)
            << "row " << i << ": " << w.s16 << " " << w.u16 << " " << w.s64 << " " << w.s32;
    }
    CountingTable<PlainRow> plain;
    plain.LoadFromString(decimals);
    ASSERT_EQ(plain.count(), ratios.size());
    for (std::size_t i = 0; i < ratios.size(); ++i) {
        float expected = 0;
        std::from_chars(ratios[i].data(), ratios[i].data() + ratios[i].size(), expected, std::chars_format::fixed);
        // Compared without tolerance against the conversion of the same text, so the fast reading
        // may not differ even in the last bit.
        ASSERT_EQ(plain.records()[i]->ratio, expected) << ratios[i];
    }
}

// Every cell form reads alike at the text's top, where the cell readers take each line, and far into it, where the
// rows are read at the extents the separator index gives: the same values, or the same error after the line number.
TEST(ConfigFormat, CellsReadAlikeAtTheTopAndFarDown) {
    struct Case { const char* row; };
    // Valid and faulty cells are mixed, since errors must agree as well. Number lengths lie on
    // both sides of eight characters, such as 12345678 and 123456789, where reading eight bytes at
    // once stops being enough.
    const Case cases[] = {
        {"0\t0\tfalse\t0\tx"}, {"-0\t9\tTRUE\t-0\tx"}, {"12345678\t255\tTrue\t1234567\tx"},
        {"123456789\t1\tTrue\t12345678\tx"}, {"-2147483648\t1\tTrue\t0.1234567\tx"},
        {"2147483648\t1\tTrue\t1\tx"}, {"00000000000000000000042\t007\tTrue\t007.500\tx"},
        {"1\t256\tTrue\t1\tx"}, {"1\t-1\tTrue\t1\tx"}, {"-\t1\tTrue\t1\tx"}, {"1-\t1\tTrue\t1\tx"},
        {"1\t1\tTru\t1\tx"}, {"1\t1\tFalsey\t1\tx"}, {"1\t1\t true\t1\tx"}, {"1\t1\tT\t1\tx"},
        {"1\t1\tTrue\t1.\tx"}, {"1\t1\tTrue\t.5\tx"}, {"1\t1\tTrue\t-.5\tx"}, {"1\t1\tTrue\t.\tx"},
        {"1\t1\tTrue\t-\tx"}, {"1\t1\tTrue\t1.2.3\tx"}, {"1\t1\tTrue\t1e3\tx"}, {"1\t1\tTrue\t12.3456789\tx"},
        {"1\t1\tTrue\t0.00000001\tx"}, {"1\t1\tTrue\t1.5 \tx"}, {"1\t1\tTrue\t1.5\r\tx"},
        {"1\t1\tTrue\t1.5\t"}, {"1\t1\tTrue\t1.5\ta\tb\tc"}, {"1\t1\tTrue\t1.5"}, {"1\t1\tTrue\t1.5\tx\r"},
        {"\t1\tTrue\t1.5\tx"}, {"1\t\tTrue\t1.5\tx"}, {"1\t1\t\t1.5\tx"}, {"1\t1\tTrue\t\tx"},
    };
    struct Outcome {
        std::string error; // after the line number
        PlainRow row;
    };
    auto read = [](const std::string& text) {
        Outcome out;
        CountingTable<PlainRow> table;
        try {
            table.LoadFromString(text);
            // Takes the last row of the text, which is the tested row only if nothing follows it.
            // The row is copied because the table ends with this function.
            out.row = *table.records().back();
        } catch (const VorFramework::ConfigFormatException& e) {
            const std::string what = e.what();
            const std::size_t after = what.find_first_not_of("0123456789", what.find("line ") + 5);
            out.error = what.substr(after);
        }
        return out;
    };
    std::string above = "id\tsmall\tflag\tratio\tname\n";
    for (int i = 1; i <= 300; ++i) above += std::to_string(i) + "\t1\tTrue\t0.5\trow " + std::to_string(i) + "\n";
    for (const Case& c : cases) {
        for (const char* end : {"\n", "\r\n"}) {
            const Outcome top = read(std::string("h\n") + c.row + end);
            const Outcome far = read(above + c.row + end + "400\t1\tTrue\t0.5\tthe row after\n");
            const std::string name = std::string(c.row) + (end[0] == '\r' ? " (CR LF)" : " (LF)");
            EXPECT_EQ(far.error, top.error) << name;
            if (!top.error.empty()) continue;
            // With a row placed after the tested one, the last id must be 400. This shows that the
            // reader found the right start of the next line.
            EXPECT_EQ(far.row.id, 400) << name;
            const Outcome last = read(above + c.row + end); // the row as the last one, for its values
            // Ratios are compared by their bits, because == treats -0 and 0 as equal and would
            // miss a lost sign.
            EXPECT_TRUE(last.row.id == top.row.id && last.row.small == top.row.small && last.row.flag == top.row.flag &&
                        std::bit_cast<std::uint32_t>(last.row.ratio) == std::bit_cast<std::uint32_t>(top.row.ratio) &&
                        last.row.name == top.row.name)
                << name << ": " << last.row.id << " " << int(last.row.small) << " " << last.row.ratio << " '"
                << last.row.name << "' against " << top.row.id << " " << int(top.row.small) << " " << top.row.ratio
                << " '" << top.row.name << "'";
        }
    }
}

// Far into a text, where the fast path reads lines: a line of 20,000 characters, both line ends, the last line
// without a break, and faults and comments read as they do near the top.
TEST(ConfigFormat, LinesFarIntoALongText) {
    auto rows = [](int count, const char* end) {
        std::string text = "id\tsmall\tflag\tratio\tname";
        text += end;
        // The remainder keeps the small column at 199 or below, inside its 8 bits, however many
        // rows are asked for.
        for (int i = 1; i <= count; ++i)
            text += std::to_string(i) + "\t" + std::to_string(i % 200) + "\tFalse\t2.5\trow " + std::to_string(i) + end;
        return text;
    };
    for (const char* end : {"\n", "\r\n"}) {
        std::string text = rows(1800, end);
        const std::string longName(20000, 'z');
        // Comes after 1800 ordinary rows, so a line far longer than its neighbours is met once the
        // reading is well under way. The two rows after it in the checks are found at indexes 1800
        // and 1801.
        text += "1801\t1\tTrue\t0.5\t" + longName + end;
        text += "1802\t2\tTrue\t0.25\tlast, without a line break";
        CountingTable<PlainRow> table;
        table.LoadFromString(text);
        ASSERT_EQ(table.count(), 1802u) << "line end " << (end[0] == '\r' ? "CR LF" : "LF");
        for (std::size_t i = 0; i < 1800; ++i) {
            const PlainRow& r = *table.records()[i];
            ASSERT_TRUE(r.id == static_cast<int>(i) + 1 && r.small == (i + 1) % 200 && r.ratio == 2.5f &&
                        r.name == "row " + std::to_string(i + 1))
                << "row " << i + 1 << ": " << r.id << " '" << r.name << "'";
        }
        EXPECT_EQ(table.records()[1800]->name, longName);
        EXPECT_TRUE(table.records()[1800]->flag);
        EXPECT_EQ(table.records()[1801]->name, "last, without a line break");
    }
    struct Case { const char* name; int atRow; const char* inserted; bool commented; const char* error; };
    const Case cases[] = {
        {"an empty line far down", 1500, "\n", false, "line 1501: empty line"},
        {"a short line far down", 1200, "5\t5\n", false, "line 1201: 2 cells, the record needs 5"},
        {"a bad number far down", 900, "5\t5\tTrue\t1.5.5\tx\n", false, "line 901, column 4 (ratio)"},
        {"a comment far down", 1000, "  // later rows\n", true, ""},
    };
    for (const Case& c : cases) {
        std::string text = rows(1800, "\n");
        std::size_t at = 0;
        // Each turn moves just past the next line break, so the position ends at the start of a
        // line and the insertion splits no record.
        for (int line = 0; line < c.atRow; ++line) at = text.find('\n', at) + 1;
        text.insert(at, c.inserted);
        std::size_t count = 0;
        const std::string error = c.commented ? LoadInto<CountingTable<CommentedRow>>(text, count)
                                              : LoadInto<CountingTable<PlainRow>>(text, count);
        // Only the comment case expects no error. The skipped line adds no record, so the count
        // stays at 1800.
        if (*c.error == '\0') {
            EXPECT_EQ(error, "") << c.name;
            EXPECT_EQ(count, 1800u) << c.name;
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": got \"" << error << "\"";
        }
    }
}

// Texts of a megabyte or more are read in pieces on several threads; rows, line numbers and the reported fault must
// be those of a reading from top to bottom.
TEST(ConfigFormat, LargeTextsReadInPiecesKeepFileOrder) {
    auto big = [](int rows, int badLine, int secondBadLine) {
        std::string text = "id\tsmall\tflag\tratio\tname\r\n";
        for (int i = 1; i <= rows; ++i) {
            const int line = i + 1; // the header is line 1
            if (line == badLine || line == secondBadLine) text += std::to_string(i) + "\t999\tTrue\t1\tbad\r\n";
            else text += std::to_string(i) + "\t" + std::to_string(i % 256) + "\tTrue\t0.5\tzombie number " +
                         std::to_string(i) + "\r\n";
        }
        return text;
    };
    CountingTable<PlainRow> table;
    const std::string good = big(60000, -1, -1);
    // Makes sure that the text is really long enough to be read in pieces; with shorter rows the
    // test could pass without touching that path.
    ASSERT_GT(good.size(), std::size_t{2} << 20);
    table.LoadFromString(good);
    ASSERT_EQ(table.count(), 60000u);
    // Steps of 997 take about 60 samples spread over the whole table, so rows put together in the
    // wrong order would show.
    for (std::size_t i = 0; i < table.count(); i += 997) {
        EXPECT_EQ(table.records()[i]->id, static_cast<int>(i) + 1);
        EXPECT_EQ(table.records()[i]->name, "zombie number " + std::to_string(i + 1));
    }
    // The index has to cover rows from the end of the text too, not just those of the first piece.
    EXPECT_EQ(table.FindRecordByIndex<std::int32_t>("id", 59999)->name, "zombie number 59999");

    struct Fault {
        const char* name;
        int badLine, secondBadLine;
        int reportedLine;
    };
    const Fault faults[] = {{"a fault near the end", 59000, -1, 59000},
                            {"the earlier of two faults in different pieces", 45000, 5000, 5000},
                            {"a fault on the first row", 2, 50000, 2}};
    for (const Fault& f : faults) {
        CountingTable<PlainRow> bad;
        try {
            bad.LoadFromString(big(60000, f.badLine, f.secondBadLine));
            ADD_FAILURE() << f.name << ": loaded";
        } catch (const VorFramework::ConfigFormatException& e) {
            // A result of 0 from rfind with start 0 means that the message begins with this text,
            // so the line number must match in full.
            EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(f.reportedLine) + ", column 2 (small)", 0), 0u)
                << f.name << ": " << e.what();
        }
        // Rows from pieces that were read without a fault must be dropped as well.
        EXPECT_EQ(bad.count(), 0u) << f.name;
    }
    // An empty line is found wherever the pieces are cut.
    std::string holed = good;
    // The extra CR LF goes directly after a line break near the middle, where it forms an empty
    // line of its own and leaves both neighbouring records whole.
    holed.insert(holed.find("\n", holed.size() / 2) + 1, "\r\n");
    CountingTable<PlainRow> holedTable;
    EXPECT_THROW(holedTable.LoadFromString(holed), VorFramework::ConfigFormatException);
}

} // namespace
} // namespace config_test
