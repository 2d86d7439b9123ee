// Text cells kept as TableText: the characters live with the records (not in the caller's text, not in a heap block
// per cell), copies own theirs, and every line reads to the same values as the std::string fields of a twin record.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ConfigTestRecords.h"

namespace config_test {
namespace {

using VorFramework::TableText;

struct ViewRow {
    std::int32_t id = 0;
    TableText label;
    float ratio = 0;
    TableText name;
    static void Describe(RecordLayout<ViewRow>& r) {
        r.Field("id", &ViewRow::id);
        r.Field("label", &ViewRow::label, "none");
        r.Field("ratio", &ViewRow::ratio);
        r.Field("name", &ViewRow::name);
    }
};

// The twin with strings: what every TableText must read as.
struct StringRow {
    std::int32_t id = 0;
    std::string label;
    float ratio = 0;
    std::string name;
    static void Describe(RecordLayout<StringRow>& r) {
        r.Field("id", &StringRow::id);
        r.Field("label", &StringRow::label, "none");
        r.Field("ratio", &StringRow::ratio);
        r.Field("name", &StringRow::name);
    }
};

// Rows far from the text's top (the reading at known extents) and lines the cell readers take: the first row within
// a few bytes of the top, TABs in the last column, the last line without a break, empty cells, CR LF.
std::string MixedText(int rows) {
    std::string text = "h\n1\t\t0.5\tnear the top\r\n";
    for (int i = 2; i <= rows; ++i) {
        text += std::to_string(i) + "\t" + (i % 3 ? "label " + std::to_string(i) : std::string()) + "\t" +
                std::to_string(i % 10) + ".25\t";
        if (i % 7 == 0) text += "tabs\tin\tthe last column";
        else if (i % 5 != 0) text += "a longer text than a short string holds, row " + std::to_string(i);
        text += i % 2 ? "\r\n" : "\n";
    }
    return text + std::to_string(rows + 1) + "\tlast\t1\twithout a line break";
}

TEST(TableText, ReadsAsTheStringFieldsOfItsTwin) {
    for (int rows : {3, 2000, 40000}) { // one piece, a few index refills, pieces on threads
        auto text = std::make_unique<std::string>(MixedText(rows));
        VorFramework::VorConfigDataTable<StringRow> strings;
        strings.LoadFromString(*text);
        VorFramework::VorConfigDataTable<ViewRow> views;
        views.LoadFromString(*text);
        text.reset(); // the views must not point into the caller's text
        ASSERT_EQ(views.count(), strings.count()) << rows << " rows";
        ASSERT_EQ(views.count(), static_cast<std::size_t>(rows + 1));
        for (std::size_t i = 0; i < views.count(); ++i) {
            const ViewRow& v = *views.records()[i];
            const StringRow& s = *strings.records()[i];
            ASSERT_TRUE(v.id == s.id && v.label == s.label && v.ratio == s.ratio && v.name == s.name)
                << rows << " rows, row " << i << ": '" << v.label << "' '" << v.name << "' against '" << s.label
                << "' '" << s.name << "'";
        }
    }
}

TEST(TableText, KeptRecordsAndCopiesOutliveTheTable) {
    std::shared_ptr<ViewRow> kept;
    ViewRow copied;
    std::vector<ViewRow> moved;
    {
        VorFramework::VorConfigDataTable<ViewRow> table;
        table.LoadFromString(MixedText(500));
        kept = table.records()[100];
        copied = *table.records()[200];
        moved.push_back(std::move(*table.records()[302]));
        // A copy owns its characters: they are not the table's.
        EXPECT_NE(copied.name.data(), table.records()[200]->name.data());
        EXPECT_EQ(copied.name, table.records()[200]->name);
    }
    // The table is gone: the kept record holds its piece alive, the copies hold their own text.
    EXPECT_EQ(kept->name, "a longer text than a short string holds, row 101");
    EXPECT_EQ(copied.name, "a longer text than a short string holds, row 201");
    EXPECT_EQ(moved[0].name, "a longer text than a short string holds, row 303");
    EXPECT_EQ(kept->label, "label 101");
    ViewRow assigned;
    assigned.name = std::string("short");
    ViewRow shortMoved(std::move(assigned));
    EXPECT_EQ(shortMoved.name, "short"); // a short owned text moves inside its string: the view must follow it
    EXPECT_TRUE(assigned.name.empty());
}

TEST(TableText, EmptyCellsGiveTheNullText) {
    VorFramework::VorConfigDataTable<ViewRow> table;
    std::string text = "id\tlabel\tratio\tname\n";
    for (int i = 1; i <= 50; ++i) text += std::to_string(i) + "\t\t1\t\n";
    table.LoadFromString(text);
    ASSERT_EQ(table.count(), 50u);
    for (const auto& r : table) {
        EXPECT_EQ(r->label, "none");
        EXPECT_TRUE(r->name.empty());
    }
}

} // namespace
} // namespace config_test
