/*
 * Exercises the PlayerPrefs key-value store through its public calls and checks the saved SQLite
 * file through separate connections. The store is reached through static calls, so its state
 * outlives a test; the fixture closes it before and after each one and gives each its own folder.
 * The usual path is Open, some sets and deletes, Save, then a reopen that forces the reads to come
 * from the file. Error lines logged meanwhile are collected, so a test can demand silence or one
 * particular message.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

namespace fs = std::filesystem;
using dg::PlayerPrefs;

namespace {

// A fresh folder per test, the store closed around each test, and the error lines the store logs.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Whatever an earlier test left in the store would otherwise be visible here, since
        // closing is what empties it.
        PlayerPrefs::Close();
        // mkdtemp writes the final name over the X's in this very buffer, so the string must be
        // writable and dir_ may be set from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "dg-prefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "prefs.sqlite";
        dg::Debug::SetEchoToStderr(false);
        // The message arrives as a view, so it is copied into a string that outlives the callback.
        // The lambda holds this, which is why TearDown has to unregister it before the fixture is
        // destroyed.
        token_ = dg::Debug::AddCallback([this](std::string_view m, dg::LogType t) {
            if (t == dg::LogType::Error) errors_.emplace_back(m);
        });
    }
    void TearDown() override {
        // Closing writes pending changes and may log, so it comes while the folder and the
        // callback still exist.
        PlayerPrefs::Close();
        dg::Debug::RemoveCallback(token_);
        dg::Debug::SetEchoToStderr(true);
        // With an error_code, a cleanup that fails is ignored instead of throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Closing drops the copy in memory, so whatever a test reads afterwards was loaded from the
    // file. Pending changes are saved by that Close too, so a test of Save itself must call Save
    // and check its result first.
    void Reopen() {
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(file_));
    }
    // What the file holds, read through a connection of its own: "key=kind:value" lines in key order.
    std::vector<std::string> FileRows() {
        sqlite3* db = nullptr;
        std::vector<std::string> rows;
        // Read-only mode also keeps SQLite from creating a missing file, so a store that was never
        // written shows up as a failed expectation.
        EXPECT_EQ(sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        // Text is held in svalue and numbers in ivalue, and coalesce takes whichever is not NULL:
        // SetInt("d", 4) reads back as "d=1:4", SetString("a", "one") as "a=3:one".
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT key, kind, coalesce(svalue, ivalue) FROM prefs ORDER BY key", -1, &s,
                                     nullptr),
                  SQLITE_OK);
        // The statement stays null when preparing it failed; the loop is then skipped and the rows
        // come back empty.
        while (s && sqlite3_step(s) == SQLITE_ROW)
            rows.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) + "=" +
                           std::to_string(sqlite3_column_int(s, 1)) + ":" +
                           reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
        // The statement must go first: sqlite3_close refuses to close a connection that still has
        // one.
        sqlite3_finalize(s);
        sqlite3_close(db);
        return rows;
    }
    // Changes the file behind the store's back, possibly while the store has it open.
    void Exec(const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
        // Waits up to 2000 ms for a lock held by another connection instead of failing at once
        // with SQLITE_BUSY.
        sqlite3_busy_timeout(db, 2000);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        // SQLite allocated the message, so SQLite must free it; a null pointer is fine when there
        // was no error.
        sqlite3_free(error);
        sqlite3_close(db);
    }

    // SetUp creates the folder but not the file, so a test decides what, if anything, stands at
    // file_ before the first Open.
    fs::path dir_, file_;
    std::vector<std::string> errors_;
    int token_ = 0;
};

// Floats are compared by bit pattern because == would call -0 and 0 equal and a NaN unequal to
// itself.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Defaults that no case stores, so a read that wrongly finds a value cannot pass by accident.
constexpr std::int32_t kDefInt = -77;
constexpr float kDefFloat = -7.5f;
const std::string kDefString = "<default>";

// One history of key "k" and what each getter must then return. At most one want field differs
// from its default, because a key has one kind at a time.
struct KindCase {
    const char* name;
    std::function<void()> arrange; // acts on key "k"
    bool has;
    std::int32_t wantInt;
    float wantFloat;
    std::string wantString;
};

// The cases are built once and shared by both passes. Their arrange functions capture nothing and
// act on the store alone, so they can be run again.
const std::vector<KindCase>& KindCases() {
    static const std::vector<KindCase> cases = {
        {"absent", [] {}, false, kDefInt, kDefFloat, kDefString},
        {"int", [] { PlayerPrefs::SetInt("k", 42); }, true, 42, kDefFloat, kDefString},
        {"int zero is still an int", [] { PlayerPrefs::SetInt("k", 0); }, true, 0, kDefFloat, kDefString},
        {"float", [] { PlayerPrefs::SetFloat("k", 2.5f); }, true, kDefInt, 2.5f, kDefString},
        {"float with an integral value", [] { PlayerPrefs::SetFloat("k", 3.f); }, true, kDefInt, 3.f, kDefString},
        {"string", [] { PlayerPrefs::SetString("k", "12"); }, true, kDefInt, kDefFloat, "12"},
        {"empty string", [] { PlayerPrefs::SetString("k", ""); }, true, kDefInt, kDefFloat, ""},
        {"int replaced by string",
         [] {
             PlayerPrefs::SetInt("k", 5);
             PlayerPrefs::SetString("k", "five");
         },
         true, kDefInt, kDefFloat, "five"},
        {"string replaced by float",
         [] {
             PlayerPrefs::SetString("k", "x");
             PlayerPrefs::SetFloat("k", 0.25f);
         },
         true, kDefInt, 0.25f, kDefString},
        {"float replaced by int",
         [] {
             PlayerPrefs::SetFloat("k", 1.f);
             PlayerPrefs::SetInt("k", 1);
         },
         true, 1, kDefFloat, kDefString},
        {"deleted",
         [] {
             PlayerPrefs::SetInt("k", 9);
             PlayerPrefs::DeleteKey("k");
         },
         false, kDefInt, kDefFloat, kDefString},
        {"deleted by DeleteAll",
         [] {
             PlayerPrefs::SetString("k", "gone");
             PlayerPrefs::DeleteAll();
         },
         false, kDefInt, kDefFloat, kDefString},
        {"other key only", [] { PlayerPrefs::SetInt("K", 3); }, false, kDefInt, kDefFloat, kDefString},
    };
    return cases;
}

// Each kind reads back only as itself, in memory and again after the store went through the file.
TEST_F(PrefsTest, ReadsGiveTheDefaultForAbsentKeysAndOtherKinds) {
    for (bool throughFile : {false, true}) {
        for (const KindCase& c : KindCases()) {
            SCOPED_TRACE(std::string(c.name) + (throughFile ? " (saved and reopened)" : " (memory only)"));
            // Empties the store, so "k" from the previous case cannot leak into this one. The
            // memory-only pass stays closed from here on.
            PlayerPrefs::Close();
            if (throughFile) {
                // Must follow Close, which could still write to the file. Without it the previous
                // case's "k" would be loaded again, and "absent" would fail; removing a file that
                // does not exist is no error.
                fs::remove(file_);
                ASSERT_TRUE(PlayerPrefs::Open(file_));
            }
            c.arrange();
            if (throughFile) {
                ASSERT_TRUE(PlayerPrefs::Save());
                Reopen();
            }
            EXPECT_EQ(PlayerPrefs::HasKey("k"), c.has);
            EXPECT_EQ(PlayerPrefs::GetInt("k", kDefInt), c.wantInt);
            EXPECT_EQ(Bits(PlayerPrefs::GetFloat("k", kDefFloat)), Bits(c.wantFloat));
            EXPECT_EQ(PlayerPrefs::GetString("k", kDefString), c.wantString);
        }
    }
    // Asking for a key as the wrong kind gives the default quietly; it is not logged as an error.
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PrefsTest, DefaultArgumentsAreZeroAndEmpty) {
    EXPECT_EQ(PlayerPrefs::GetInt("none"), 0);
    EXPECT_EQ(Bits(PlayerPrefs::GetFloat("none")), Bits(0.f));
    EXPECT_EQ(PlayerPrefs::GetString("none"), "");
}

TEST_F(PrefsTest, NeverOpenedStoreWorksInMemoryAndSaveDoesNothing) {
    PlayerPrefs::SetInt("coins", 10);
    PlayerPrefs::SetString("name", "Kel");
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    // With no file to write, Save still reports success and clears the pending count, while the
    // values stay readable.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::PendingChangeCount(), 0u);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 10);
    EXPECT_EQ(PlayerPrefs::KeyCount(), 2u);
    // Nothing backs the store here, so closing it discards both keys.
    PlayerPrefs::Close();
    EXPECT_EQ(PlayerPrefs::KeyCount(), 0u);
    EXPECT_FALSE(fs::exists(file_));
}

// Values that a text or REAL column would bend: NaN payloads, signed zero, extremes, NULs, quotes, long text.
TEST_F(PrefsTest, EveryValueAndKeyRoundTripsExactly) {
    // A quiet NaN with extra low bits set; a store that kept merely "NaN" would return another
    // pattern and fail the bit comparison.
    const float nanWithPayload = std::bit_cast<float>(0x7fc01234u);
    const std::vector<std::pair<std::string, float>> floats = {
        {"f.tenth", 0.1f},
        {"f.negzero", -0.f},
        {"f.zero", 0.f},
        {"f.max", std::numeric_limits<float>::max()},
        {"f.lowest", std::numeric_limits<float>::lowest()},
        {"f.min", std::numeric_limits<float>::min()},
        {"f.denorm", std::numeric_limits<float>::denorm_min()},
        {"f.inf", std::numeric_limits<float>::infinity()},
        {"f.-inf", -std::numeric_limits<float>::infinity()},
        {"f.nan", nanWithPayload},
        {"f.big integral", 16777216.f},
    };
    const std::vector<std::pair<std::string, std::int32_t>> ints = {
        {"i.min", INT32_MIN}, {"i.max", INT32_MAX}, {"i.zero", 0}, {"i.minus", -1}};
    // Strings with a NUL inside are given their length (10 and 3), as a plain literal would be cut
    // at the NUL. "Key" and "key" must stay two entries.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"", "value under the empty key"},
        {"ключ", "значение"},
        {"🔑", "🧟‍♂️ zombies: 100"},
        {"Key", "upper"},
        {"key", "lower"},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
        {"k'); DROP TABLE prefs; --", "'\"; --"},
        {"long", std::string(100000, 'x')},
        {"s.empty", ""},
    };
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    for (auto& [k, v] : floats) PlayerPrefs::SetFloat(k, v);
    for (auto& [k, v] : ints) PlayerPrefs::SetInt(k, v);
    for (auto& [k, v] : strings) PlayerPrefs::SetString(k, v);
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    // The sum, 11 + 4 + 9 = 24, holds because no key appears twice across the three lists; keep
    // new entries distinct.
    EXPECT_EQ(PlayerPrefs::KeyCount(), floats.size() + ints.size() + strings.size());
    // The fallbacks 1.f, 12345 and "?" are not among the stored values, so a lost key cannot pass
    // for a saved one.
    for (auto& [k, v] : floats) EXPECT_EQ(Bits(PlayerPrefs::GetFloat(k, 1.f)), Bits(v)) << k;
    for (auto& [k, v] : ints) EXPECT_EQ(PlayerPrefs::GetInt(k, 12345), v) << k;
    for (auto& [k, v] : strings) EXPECT_EQ(PlayerPrefs::GetString(k, "?"), v) << k;
    EXPECT_FALSE(PlayerPrefs::HasKey("nul")); // the key is the whole text, not up to its NUL
    EXPECT_TRUE(errors_.empty());
}

// Deletes, kind changes and DeleteAll are changes like any other: they reach the file at the next save.
TEST_F(PrefsTest, DeletesAndDeleteAllPersist) {
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetFloat("b", 2.f);
    PlayerPrefs::SetString("c", "3");
    ASSERT_TRUE(PlayerPrefs::Save());

    PlayerPrefs::DeleteKey("b");
    PlayerPrefs::SetString("a", "one");
    PlayerPrefs::DeleteKey("c");
    PlayerPrefs::SetString("c", "again"); // deleted then set before the save: the set wins
    // Deleting an unknown key must neither fail the save nor leave a row.
    PlayerPrefs::DeleteKey("never there");
    ASSERT_TRUE(PlayerPrefs::Save());
    // Read while the store is still open, so this shows that Save itself committed. The kind of
    // "a" went from 1 to 3 and "b" is gone.
    EXPECT_EQ(FileRows(), (std::vector<std::string>{"a=3:one", "c=3:again"}));
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetString("a"), "one");
    // "a" is now a string, so the integer getter falls back to -1; the old value 1 must not shine
    // through.
    EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));

    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("d", 4); // set after DeleteAll in the same save survives it
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(FileRows(), (std::vector<std::string>{"d=1:4"}));

    PlayerPrefs::DeleteAll();
    ASSERT_TRUE(PlayerPrefs::Save());
    Reopen();
    EXPECT_EQ(PlayerPrefs::KeyCount(), 0u);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PrefsTest, CloseSavesPendingChangesAndEmptiesTheStore) {
    ASSERT_TRUE(PlayerPrefs::Open(dir_ / "new folder" / "prefs.sqlite")); // missing folders are created
    PlayerPrefs::SetInt("level", 7);
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_FALSE(PlayerPrefs::HasKey("level"));
    ASSERT_TRUE(PlayerPrefs::Open(dir_ / "new folder" / "prefs.sqlite"));
    // The previous Close emptied memory without an explicit Save before it, so this 7 can only
    // come from the file. Loading it does not count as a change.
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 7);
    EXPECT_EQ(PlayerPrefs::PendingChangeCount(), 0u);
}

// A save that fails part-way leaves the file exactly as the previous save left it, and nothing is lost from
// memory: the next save writes the same changes. A trigger on the last key written makes the failure.
TEST_F(PrefsTest, AFailedSaveWritesNothingAndKeepsItsChangesPending) {
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    PlayerPrefs::SetInt("a.old", 1);
    PlayerPrefs::SetString("b.old", "kept");
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::vector<std::string> before = FileRows();
    // The trigger lives in the database file, so it fires for the store's own connection as well.
    // RAISE(ABORT) fails the insert and supplies the text later looked for in the log.
    Exec("CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'zz.poison' "
         "BEGIN SELECT RAISE(ABORT, 'refused by test'); END");

    // The second round starts with the first round's changes still pending and puts a DeleteAll on
    // top, so the rollback must also bring back cleared rows.
    for (bool withDeleteAll : {false, true}) {
        SCOPED_TRACE(withDeleteAll ? "with DeleteAll" : "sets and deletes");
        errors_.clear();
        if (withDeleteAll) PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("a.old", 2);
        PlayerPrefs::DeleteKey("b.old");
        for (int i = 0; i < 20; ++i) PlayerPrefs::SetFloat("m." + std::to_string(i), float(i) + 0.5f);
        PlayerPrefs::SetInt("zz.poison", 3);
        // Taken from the store rather than written as a number: what matters is that the failed
        // save leaves the count unchanged.
        const std::size_t pending = PlayerPrefs::PendingChangeCount();

        EXPECT_FALSE(PlayerPrefs::Save());
        EXPECT_EQ(FileRows(), before);
        EXPECT_EQ(PlayerPrefs::PendingChangeCount(), pending);
        EXPECT_EQ(PlayerPrefs::GetInt("a.old"), 2);
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find("refused by test"), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find("stay pending"), std::string::npos) << errors_[0];
    }

    Exec("DROP TRIGGER refuse");
    // No key is set again after the failures, so this save succeeds purely from what stayed
    // pending.
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::PendingChangeCount(), 0u);
    Reopen();
    // "a.old", the twenty "m." keys and "zz.poison" make 22; "b.old" was deleted.
    EXPECT_EQ(PlayerPrefs::KeyCount(), 22u);
    EXPECT_EQ(PlayerPrefs::GetInt("a.old"), 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("b.old"));
    EXPECT_EQ(PlayerPrefs::GetFloat("m.19"), 19.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("zz.poison"), 3);
}

// A file we cannot use for reasons other than its content (here a folder in its place) is left alone.
TEST_F(PrefsTest, AnUnopenablePathIsLeftAloneAndTheStoreRunsInMemory) {
    // A folder at the file's own path makes SQLite's open fail without any damaged content being
    // involved.
    fs::create_directories(file_);
    EXPECT_FALSE(PlayerPrefs::Open(file_));
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("memory only"), std::string::npos) << errors_[0];
    EXPECT_TRUE(fs::is_directory(file_));
    // Damaged files are renamed with ".corrupt-" in their name; the folder must not have been
    // treated as one.
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
    PlayerPrefs::SetInt("x", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
    EXPECT_TRUE(PlayerPrefs::Save());
}

} // namespace
