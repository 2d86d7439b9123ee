// The table base: its error texts, its indexes, plain and appended loads, and the data-bundle override.
#include <gtest/gtest.h>

#include <zip.h>

#include <functional>
#include <string>

#include "ConfigTestRecords.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"

namespace config_test {
namespace {

using VorFramework::ArgumentException;
using VorFramework::ArgumentNullException;
using VorFramework::ConfigException;
using VorFramework::InvalidOperationException;

const char* kRows = "id\tsmall\tflag\tratio\tname\n"
                    "1\t10\tTrue\t1\tfirst\n"
                    "2\t20\tTrue\t1\tsecond\n"
                    "1\t30\tFalse\t1\trepeat\n";

// A table that also indexes the text column, so text keys can be looked up.
class NamedTable : public VorFramework::VorConfigDataTable<PlainRow> {
public:
    NamedTable() : VorConfigDataTable("NamedTable") {}

protected:
    void OnDataLoaded() override {
        RebuildIndexField<std::int32_t>("id");
        RebuildIndexField<std::string>("name");
    }
};

// The table whose OnDataLoaded asks for an index on a field the record does not have.
class BadIndexTable : public VorFramework::VorConfigDataTable<PlainRow> {
protected:
    void OnDataLoaded() override { RebuildIndexField<std::int32_t>("missing"); }
};

struct ErrorCase {
    const char* name;
    std::function<void()> call;
    enum { Argument, NullArgument, InvalidOperation, General } kind;
    std::string text; // the whole message, or its start for the null argument
};

TEST(ConfigTable, EveryErrorText) {
    NamedTable loaded;
    loaded.LoadFromString(kRows);
    NamedTable fresh;
    BadIndexTable badIndex;
    CountingTable<PlainRow> other;
    const ErrorCase cases[] = {
        {"empty text", [&] { fresh.LoadFromString(""); }, ErrorCase::Argument, "Content is null or empty"},
        {"empty path", [&] { fresh.LoadFromAssetPath(""); }, ErrorCase::Argument, "Asset path is null or empty"},
        {"absent resource", [&] { fresh.LoadFromAsset(std::nullopt); }, ErrorCase::NullArgument,
         "Value cannot be null. (Parameter 'Asset data is invalid')"},
        {"no resource at the path", [&] { fresh.LoadFromAssetPath("Config/NoSuchTable"); }, ErrorCase::NullArgument,
         "Value cannot be null. (Parameter 'Asset data is invalid: Config/NoSuchTable')"},
        {"index on a field the record lacks", [&] { badIndex.LoadFromString(kRows); }, ErrorCase::General,
         "Field [missing] not found"},
        {"index with another key type than the field", [&] { loaded.RebuildIndexField<std::string>("id"); },
         ErrorCase::General, "Field [id] is a 32-bit signed number, not a text index key"},
        {"one record, missing index", [&] { loaded.FindRecordByIndex<std::int32_t>("small", 1); },
         ErrorCase::InvalidOperation, "Index not found 1: small"},
        {"one record, empty index name", [&] { loaded.FindRecordByIndex<std::int32_t>("", 1); },
         ErrorCase::InvalidOperation, "Index not found 1."},
        {"all records, missing index", [&] { loaded.FindRecordsByIndex<std::int32_t>("small", 1); },
         ErrorCase::InvalidOperation, "Index not found 2small"},
        {"all records, empty index name", [&] { loaded.FindRecordsByIndex<std::int32_t>("", 1); },
         ErrorCase::InvalidOperation, "Index not found 2."},
        {"one record, wrong key type", [&] { loaded.FindRecordByIndex<std::string>("id", "1"); },
         ErrorCase::InvalidOperation, "Index type and search key mismatch"},
        {"all records, wrong key type", [&] { loaded.FindRecordsByIndex<std::uint8_t>("id", 1); },
         ErrorCase::InvalidOperation, "Index type mismatch"},
    };
    for (const ErrorCase& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ArgumentNullException& e) {
            EXPECT_EQ(c.kind, ErrorCase::NullArgument) << c.name;
            EXPECT_EQ(e.what(), c.text) << c.name;
        } catch (const ArgumentException& e) {
            EXPECT_EQ(c.kind, ErrorCase::Argument) << c.name;
            EXPECT_EQ(e.what(), c.text) << c.name;
        } catch (const InvalidOperationException& e) {
            EXPECT_EQ(c.kind, ErrorCase::InvalidOperation) << c.name;
            EXPECT_EQ(e.what(), c.text) << c.name;
        } catch (const ConfigException& e) {
            EXPECT_EQ(c.kind, ErrorCase::General) << c.name;
            EXPECT_EQ(e.what(), c.text) << c.name;
        }
    }
    // A table with no rows has no index yet: like a table that never loaded, it finds nothing, without an error.
    EXPECT_EQ(other.FindRecordByIndex<std::int32_t>("id", 1), nullptr);
    EXPECT_EQ(other.FindRecordsByIndex<std::int32_t>("id", 1), nullptr);
}

TEST(ConfigTable, IndexesHandOutTheTablesOwnRecords) {
    NamedTable table;
    table.LoadFromString(kRows);
    ASSERT_EQ(table.count(), 3u);

    // A repeated key: the earlier row alone, or both rows in file order as the index's own list.
    auto one = table.FindRecordByIndex<std::int32_t>("id", 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->name, "first");
    EXPECT_EQ(one.get(), table.records()[0].get());
    auto both = table.FindRecordsByIndex<std::int32_t>("id", 1);
    ASSERT_NE(both, nullptr);
    ASSERT_EQ(both->size(), 2u);
    EXPECT_EQ((*both)[0]->name, "first");
    EXPECT_EQ((*both)[1]->name, "repeat");
    EXPECT_EQ(both.get(), table.FindRecordsByIndex<std::int32_t>("id", 1).get());

    // A single key: a fresh one-element list on every call.
    auto single = table.FindRecordsByIndex<std::int32_t>("id", 2);
    ASSERT_NE(single, nullptr);
    ASSERT_EQ(single->size(), 1u);
    EXPECT_EQ((*single)[0].get(), table.records()[1].get());
    EXPECT_NE(single.get(), table.FindRecordsByIndex<std::int32_t>("id", 2).get());

    // Absent keys give nothing, not an error; text keys match letter case exactly.
    EXPECT_EQ(table.FindRecordByIndex<std::int32_t>("id", 9), nullptr);
    EXPECT_EQ(table.FindRecordsByIndex<std::int32_t>("id", 9), nullptr);
    EXPECT_NE(table.FindRecordByIndex<std::string>("name", "second"), nullptr);
    EXPECT_EQ(table.FindRecordByIndex<std::string>("name", "Second"), nullptr);
    EXPECT_EQ(table.FindRecordsByIndex<std::string>("name", "Second"), nullptr);

    // A change through a lookup changes the table: records are shared, never copied.
    one->small = 99;
    EXPECT_EQ(table.records()[0]->small, 99);
    EXPECT_TRUE(table.IsFieldIndexed("id"));
    EXPECT_FALSE(table.IsFieldIndexed("small"));
}

TEST(ConfigTable, PlainAndAppendedLoads) {
    CountingTable<PlainRow> table;
    EXPECT_EQ(table.GetName(), "CountingTable");
    EXPECT_TRUE(table.isEmpty());

    // A header-only text gives an empty, loaded table; its hook runs but builds no index.
    table.LoadFromString("id\tsmall\tflag\tratio\tname\n");
    EXPECT_TRUE(table.isLoaded());
    EXPECT_EQ(table.loads, 1);
    EXPECT_FALSE(table.IsFieldIndexed("id"));

    // A plain load of a loaded table replaces its records.
    table.LoadFromString(kRows);
    table.LoadFromString("h\n5\t1\tTrue\t1\tfive\n");
    EXPECT_EQ(table.count(), 1u);
    EXPECT_EQ(table.loads, 3);
    EXPECT_NE(table.FindRecordByIndex<std::int32_t>("id", 5), nullptr);

    // An appended load adds, file after file, and runs the hook once at the end.
    table.BeginLoadAppend();
    EXPECT_TRUE(table.isAppendLoading());
    table.LoadFromString("h\n6\t1\tTrue\t1\tsix\n");
    table.LoadFromString("h\n7\t1\tTrue\t1\tseven\n");
    EXPECT_EQ(table.loads, 3);
    table.EndLoadAppend();
    EXPECT_FALSE(table.isAppendLoading());
    EXPECT_EQ(table.loads, 4);
    ASSERT_EQ(table.count(), 3u);
    EXPECT_EQ(table.records()[2]->name, "seven");
    table.EndLoadAppend(); // outside append mode it does nothing
    EXPECT_EQ(table.loads, 4);

    // Clear drops the records but keeps the indexes until the next load rebuilds them; an empty rebuild keeps
    // the old index too.
    auto kept = table.FindRecordByIndex<std::int32_t>("id", 7);
    table.Clear();
    EXPECT_FALSE(table.isLoaded());
    EXPECT_EQ(table.count(), 0u);
    EXPECT_EQ(table.FindRecordByIndex<std::int32_t>("id", 7), kept);
    table.RebuildIndexField<std::int32_t>("id");
    EXPECT_EQ(table.FindRecordByIndex<std::int32_t>("id", 7), kept);
    EXPECT_EQ(kept->name, "seven"); // a record a caller kept outlives the table's list
}

TEST(ConfigTable, WhatAFailedLoadLeaves) {
    // A plain reload of a loaded table has cleared it before the text failed.
    CountingTable<PlainRow> reloaded;
    reloaded.LoadFromString(kRows);
    EXPECT_THROW(reloaded.LoadFromString("h\nbad\n"), VorFramework::ConfigFormatException);
    EXPECT_EQ(reloaded.count(), 0u);
    EXPECT_FALSE(reloaded.isLoaded());

    // An empty text changes nothing.
    CountingTable<PlainRow> kept;
    kept.LoadFromString(kRows);
    EXPECT_THROW(kept.LoadFromString(""), ArgumentException);
    EXPECT_EQ(kept.count(), 3u);
    EXPECT_TRUE(kept.isLoaded());

    // In append mode the earlier files' records stay.
    CountingTable<PlainRow> appended;
    appended.BeginLoadAppend();
    appended.LoadFromString(kRows);
    EXPECT_THROW(appended.LoadFromString("h\n1\t2\n"), VorFramework::ConfigFormatException);
    EXPECT_EQ(appended.count(), 3u);

    // A hook that fails during EndLoadAppend leaves the table loaded and still in append mode.
    BadIndexTable bad;
    bad.BeginLoadAppend();
    bad.LoadFromString(kRows);
    EXPECT_THROW(bad.EndLoadAppend(), ConfigException);
    EXPECT_TRUE(bad.isLoaded());
    EXPECT_TRUE(bad.isAppendLoading());
    EXPECT_EQ(bad.GetName(), "BadIndexTable"); // the parameterless constructor names the table by its class
}

class ConfigBundle : public ::testing::Test {
protected:
    void SetUp() override {
        dg::Debug::SetEchoToStderr(false);
        dir.Write("Config/Zombie/ConfigZombieVR.txt", "h\n1\t1\tTrue\t1\tbuilt-in\n");
        dg::Resources::SetAssetRoot(dir.path());
    }
    void TearDown() override {
        dg::Resources::ClearDataBundle();
        dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
        dg::Debug::SetEchoToStderr(true);
    }
    void WriteBundle(const std::string& entry, const std::string& text) {
        std::string file = (dir.path() / "gameConst.kzobj").string();
        int error = 0;
        zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(archive, nullptr);
        zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
        ASSERT_GE(zip_file_add(archive, entry.c_str(), source, ZIP_FL_OVERWRITE), 0);
        ASSERT_EQ(zip_close(archive), 0);
        ASSERT_TRUE(dg::Resources::SetDataBundle(file));
    }
    std::string LoadedName(const char* path) {
        NamedTable table;
        table.LoadFromAssetPath(path);
        return table.records().at(0)->name;
    }
    testing_support::TempDir dir;
};

TEST_F(ConfigBundle, ATableNamedInTheBundleIsReadFromIt) {
    EXPECT_EQ(LoadedName("Config/Zombie/ConfigZombieVR"), "built-in");
    WriteBundle("ConfigZombieVR", "h\n1\t1\tTrue\t1\tfrom the bundle\n");
    // Only the last path segment is compared, so any folder finds the entry.
    EXPECT_EQ(LoadedName("Config/Zombie/ConfigZombieVR"), "from the bundle");
    EXPECT_EQ(LoadedName("Somewhere/Else/ConfigZombieVR"), "from the bundle");
}

TEST_F(ConfigBundle, ATableTheBundleLacksIsReadFromTheAssets) {
    WriteBundle("ConfigWeaponVR", "h\n1\t1\tTrue\t1\tweapons\n");
    EXPECT_EQ(LoadedName("Config/Zombie/ConfigZombieVR"), "built-in");
}

} // namespace
} // namespace config_test
