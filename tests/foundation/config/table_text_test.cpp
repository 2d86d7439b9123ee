// Text cells kept as views into the text a table keeps with its records (TableText): the same values as strings,
// alive as long as any record of the text, and owned by every copy.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace {

using VorFramework::RecordLayout;
using VorFramework::TableText;

template <class Text>
struct TextsRow {
    using Self = TextsRow;
    std::int32_t id = 0;
    Text icon;
    Text label;
    Text name;
    static void Describe(RecordLayout<Self>& r) {
        r.Field("id", &Self::id);
        r.Field("icon", &Self::icon);
        r.Field("label", &Self::label, "E");
        r.Field("name", &Self::name);
    }
};
using StringRow = TextsRow<std::string>;
using ViewRow = TextsRow<TableText>;

// Lines of every shape the reader treats apart: plain, CR LF, an empty cell with a null text, TABs kept in the last
// column, a line longer than the reader's index block, and a last line without a line break.
std::string Sample() {
    std::string text = "id\ticon\tlabel\tname\n";
    for (int i = 1; i <= 600; ++i)
        text += std::to_string(i) + "\ticon_" + std::to_string(i % 7) + "\t" + (i % 3 ? "label" : "") + "\tZombie wave " +
                std::to_string(i) + " of the night" + (i % 5 ? "\n" : "\r\n");
    text += "601\ti\tl\ta\tname\twith\ttabs\n";
    text += "602\ti\tl\t" + std::string(10000, 'n') + "\n";
    text += "603\tlast\t\tno line break";
    return text;
}

TEST(TableText, ViewsReadTheSameTextsAsStrings) {
    const std::string text = Sample();
    VorFramework::VorConfigDataTable<StringRow> strings("Strings");
    VorFramework::VorConfigDataTable<ViewRow> views("Views");
    strings.LoadFromString(text);
    views.LoadFromString(text);
    ASSERT_EQ(views.count(), strings.count());
    ASSERT_EQ(views.count(), 603u);
    for (std::size_t i = 0; i < views.count(); ++i) {
        const StringRow& s = *strings.records()[i];
        const ViewRow& v = *views.records()[i];
        ASSERT_TRUE(v.id == s.id && v.icon == s.icon && v.label == s.label && v.name == s.name)
            << "row " << i + 1 << ": '" << v.icon << "' '" << v.label << "' '" << v.name << "'";
    }
    EXPECT_EQ(views.records()[2]->label, "E") << "an empty cell gives the null text";
    EXPECT_EQ(views.records()[600]->name, "a\tname\twith\ttabs");
    EXPECT_EQ(views.records()[602]->name, "no line break");
}

// A record handed out by the table keeps its texts readable after the table is cleared, reloaded and destroyed
// (the sanitizer build reports a read of freed text); a copy of a record owns its texts.
TEST(TableText, TextsLiveAsLongAsTheirRecords) {
    std::shared_ptr<ViewRow> kept;
    ViewRow copied;
    {
        auto table = std::make_unique<VorFramework::VorConfigDataTable<ViewRow>>("Views");
        std::string text = Sample();
        table->LoadFromString(text);
        kept = table->records()[41];
        copied = *table->records()[98];
        TableText moved = std::move(table->records()[7]->name);
        EXPECT_EQ(moved, "Zombie wave 8 of the night");
        // The text the table was read from goes first, then the table itself.
        text.assign(text.size(), '#');
        table->Clear();
        table->LoadFromString("id\ticon\tlabel\tname\n1\tx\ty\tz\n");
        EXPECT_EQ(table->records()[0]->name, "z");
    }
    EXPECT_EQ(kept->name, "Zombie wave 42 of the night");
    EXPECT_EQ(copied.name, "Zombie wave 99 of the night");
    EXPECT_EQ(copied.icon.str() + "/" + std::string(copied.label), "icon_1/E");
    kept.reset();
    EXPECT_EQ(copied.name, "Zombie wave 99 of the night");
}

TEST(TableText, CopiesAndAssignmentsOwnTheirText) {
    TableText a("first");
    TableText b = a;
    a = std::string("second");
    EXPECT_EQ(b, "first");
    EXPECT_EQ(a, "second");
    // Short texts live inside the object: a moved or copied one must point at its own characters.
    TableText c = std::move(a);
    EXPECT_EQ(c, "second");
    EXPECT_TRUE(a.empty());
    std::string text = "a longer text that does not fit in the object itself";
    TableText d(text);
    text.assign(text.size(), '#');
    EXPECT_EQ(d, "a longer text that does not fit in the object itself");
    d = d;
    EXPECT_EQ(d.size(), 52u);
}

} // namespace
