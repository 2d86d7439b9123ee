// The table text format: line ends, header lines, comment lines, cells, null values and number rules.
#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "ConfigTestRecords.h"

namespace config_test {
namespace {

enum class Kind { Plain, Commented, Nullable, Wide, TwoHeaders, OneText };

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
    try {
        table.LoadFromString(text);
    } catch (const VorFramework::ConfigFormatException& e) {
        error = e.what();
    }
    rows = table.count();
    return error;
}

std::string LoadKind(Kind kind, const std::string& text, std::size_t& rows) {
    using VorFramework::VorConfigDataTable;
    switch (kind) {
    case Kind::Plain: return LoadInto<CountingTable<PlainRow>>(text, rows);
    case Kind::Commented: return LoadInto<CountingTable<CommentedRow>>(text, rows);
    case Kind::Nullable: return LoadInto<CountingTable<NullableRow>>(text, rows);
    case Kind::Wide: return LoadInto<VorConfigDataTable<WideRow>>(text, rows);
    case Kind::TwoHeaders: return LoadInto<CountingTable<TwoHeaderRow>>(text, rows);
    case Kind::OneText: return LoadInto<VorConfigDataTable<OneTextRow>>(text, rows);
    }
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
    wide.LoadFromString("h\n-32768\t65535\t-9223372036854775808\t-2147483648\n");
    EXPECT_EQ(wide.records()[0]->s16, -32768);
    EXPECT_EQ(wide.records()[0]->u16, 65535);
    EXPECT_EQ(wide.records()[0]->s64, INT64_MIN);
    EXPECT_EQ(wide.records()[0]->s32, INT32_MIN);

    VorFramework::VorConfigDataTable<OneTextRow> one;
    one.LoadFromString("h\n  // note\n");
    EXPECT_EQ(one.records()[0]->text, "  // note");
}

// Decimal cells read to the same float as a correctly rounding conversion, on the short path and the long one.
TEST(ConfigFormat, DecimalsReadAsTheNearestFloat) {
    const char* cells[] = {"0.1", "1.2", "3.14159", "-7.25", "0.0000000001", "123.456", "9999999", "16777217",
                           "0.30000000000000004", "1234567.8", "340282346638528859811704183484516925440", ".5", "5."};
    for (const char* cell : cells) {
        float expected = 0, got = -1;
        std::string_view text(cell);
        std::from_chars(text.data(), text.data() + text.size(), expected, std::chars_format::fixed);
        ASSERT_EQ(VorFramework::detail::ParseFloatCell(text, got), VorFramework::detail::CellError::None) << cell;
        EXPECT_EQ(got, expected) << cell;
    }
    float unused = 0;
    EXPECT_EQ(VorFramework::detail::ParseFloatCell("1e400", unused), VorFramework::detail::CellError::Invalid);
    EXPECT_EQ(VorFramework::detail::ParseFloatCell(std::string(60, '9'), unused), VorFramework::detail::CellError::OutOfRange);
    EXPECT_EQ(VorFramework::detail::ParseFloatCell(".", unused), VorFramework::detail::CellError::Invalid);
}

TEST(ConfigFormat, ErrorsNameTheLineAndTheField) {
    CountingTable<PlainRow> table;
    try {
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
    std::string forty;
    for (int i = 0; i < 40; ++i) forty += "\\x01";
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
        for (char ch : error) {
            EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7f)
                << c.name << ": a raw byte " << static_cast<int>(static_cast<unsigned char>(ch)) << " in " << error;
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
    ASSERT_GT(good.size(), std::size_t{2} << 20);
    table.LoadFromString(good);
    ASSERT_EQ(table.count(), 60000u);
    for (std::size_t i = 0; i < table.count(); i += 997) {
        EXPECT_EQ(table.records()[i]->id, static_cast<int>(i) + 1);
        EXPECT_EQ(table.records()[i]->name, "zombie number " + std::to_string(i + 1));
    }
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
            EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(f.reportedLine) + ", column 2 (small)", 0), 0u)
                << f.name << ": " << e.what();
        }
        EXPECT_EQ(bad.count(), 0u) << f.name;
    }
    // An empty line is found wherever the pieces are cut.
    std::string holed = good;
    holed.insert(holed.find("\n", holed.size() / 2) + 1, "\r\n");
    CountingTable<PlainRow> holedTable;
    EXPECT_THROW(holedTable.LoadFromString(holed), VorFramework::ConfigFormatException);
}

} // namespace
} // namespace config_test
