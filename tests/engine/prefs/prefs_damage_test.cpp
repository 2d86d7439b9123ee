// Damaged store files and killed processes: the store never loses a committed save, never half-applies one, and
// never overwrites a file it cannot read.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/prefs/DataFolderLock.h"
#include "engine/prefs/PlayerPrefs.h"

namespace fs = std::filesystem;
using dg::PlayerPrefs;

namespace {

class PrefsDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Close();
        std::string pattern = (fs::temp_directory_path() / "dg-prefs-damage-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "prefs.sqlite";
        dg::Debug::SetEchoToStderr(false);
        token_ = dg::Debug::AddCallback([this](std::string_view m, dg::LogType t) {
            if (t == dg::LogType::Error) errors_.emplace_back(m);
        });
    }
    void TearDown() override {
        PlayerPrefs::Close();
        dg::Debug::RemoveCallback(token_);
        dg::Debug::SetEchoToStderr(true);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::vector<fs::path> MovedAside() const {
        std::vector<fs::path> found;
        static const std::regex name(R"(prefs\.sqlite\.corrupt-\d{8}T\d{6}Z(-\d+)?)");
        for (const auto& e : fs::directory_iterator(dir_))
            if (std::regex_match(e.path().filename().string(), name)) found.push_back(e.path());
        std::sort(found.begin(), found.end());
        return found;
    }
    fs::path dir_, file_;
    std::vector<std::string> errors_;
    int token_ = 0;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Garbage(std::size_t n) {
    std::string bytes(n, '\0');
    std::uint32_t x = 2463534242u;
    for (char& c : bytes) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = static_cast<char>(x);
    }
    return bytes;
}

std::string UtcNow() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Runs SQL on the file through a connection of its own, as another program would.
void Exec(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Forks a child that runs `body` (which never returns; it calls `ready` once it is under way) and returns the
// child's id when it has done so, or -1 when it died before.
pid_t StartChild(const std::function<void(const std::function<void()>& ready)>& body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        int fd = pipeEnds[1];
        body([&fd] {
            if (fd < 0) return;
            char b = 1;
            if (write(fd, &b, 1) != 1) _exit(4);
            close(fd);
            fd = -1;
        });
        _exit(5);
    }
    close(pipeEnds[1]);
    char b = 0;
    const bool started = child > 0 && read(pipeEnds[0], &b, 1) == 1;
    close(pipeEnds[0]);
    return started ? child : -1;
}

struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> make;
};

TEST_F(PrefsDamageTest, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    const std::vector<DamageCase> cases = {
        {"garbage bytes", [](const fs::path& f) { WriteAll(f, Garbage(8192)); }},
        {"a short text file", [](const fs::path& f) { WriteAll(f, "player=Kel\ncoins=10\n"); }},
        {"garbage with a garbage log beside it",
         [](const fs::path& f) {
             WriteAll(f, Garbage(4096));
             WriteAll(f.native() + "-wal", Garbage(1000));
         }},
        {"another program's database", [](const fs::path& f) { Exec(f, "CREATE TABLE scores(x)"); }},
        {"prefs table of another shape",
         [](const fs::path& f) { Exec(f, "CREATE TABLE prefs(name TEXT); PRAGMA user_version=1"); }},
        {"store of a later version",
         [](const fs::path& f) {
             ASSERT_TRUE(PlayerPrefs::Open(f));
             PlayerPrefs::Close();
             Exec(f, "PRAGMA user_version=2");
         }},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::Close();
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
        c.make(file_);
        errors_.clear();
        const std::string original = ReadAll(file_);
        const std::string originalWal = fs::exists(file_.native() + "-wal") ? ReadAll(file_.native() + "-wal") : "";
        const std::string before = UtcNow();

        ASSERT_TRUE(PlayerPrefs::Open(file_));
        const std::string after = UtcNow();
        EXPECT_TRUE(PlayerPrefs::IsOpen());
        EXPECT_EQ(PlayerPrefs::KeyCount(), 0u);
        const auto aside = MovedAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadAll(aside[0]) == original) << "the moved file differs from the damaged one";
        const std::string stamp = aside[0].filename().string().substr(std::string("prefs.sqlite.corrupt-").size());
        EXPECT_LE(before, stamp);
        EXPECT_LE(stamp, after);
        if (!originalWal.empty()) {
            EXPECT_TRUE(ReadAll(aside[0].native() + "-wal") == originalWal) << "the log was not moved with its file";
        }
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find(aside[0].filename().string()), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find(file_.string()), std::string::npos) << errors_[0];

        // The new file is a working store.
        PlayerPrefs::SetInt("fresh", 1);
        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(file_));
        EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
        EXPECT_EQ(errors_.size(), 1u);
    }
}

// Two damaged files within the same second must not land on the same name.
TEST_F(PrefsDamageTest, EachDamagedFileKeepsItsOwnCopy) {
    WriteAll(file_, "first");
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    PlayerPrefs::Close();
    WriteAll(file_, "second");
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    const auto aside = MovedAside();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadAll(aside[0]), ReadAll(aside[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));
}

// The disk spoils the file while the game runs (all three files overwritten, so SQLite cannot serve the save
// from what it has cached): the save moves the damaged file aside and writes the whole store to a new one.
TEST_F(PrefsDamageTest, AFileDamagedWhileOpenIsMovedAsideAndTheWholeStoreRewritten) {
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    for (int i = 0; i < 50; ++i) PlayerPrefs::SetString("saved " + std::to_string(i), std::string(300, 's'));
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string wal = file_.native() + "-wal";
    for (const std::string& name : {file_.native(), wal, file_.native() + "-shm"}) {
        std::fstream f(name, std::ios::in | std::ios::out | std::ios::binary);
        const std::string junk(fs::file_size(name), '\x5a');
        f.write(junk.data(), std::streamsize(junk.size()));
    }
    const std::string damagedWal = ReadAll(wal);

    PlayerPrefs::SetInt("unsaved", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    const auto aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadAll(aside[0].native() + "-wal") == damagedWal) << "the damaged log was not kept with its file";
    ASSERT_EQ(errors_.size(), 2u);
    EXPECT_NE(errors_[0].find("saving"), std::string::npos) << errors_[0];
    EXPECT_NE(errors_[1].find(aside[0].filename().string()), std::string::npos) << errors_[1];

    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_EQ(PlayerPrefs::KeyCount(), 51u);
    EXPECT_EQ(PlayerPrefs::GetInt("unsaved"), 1);
    EXPECT_EQ(PlayerPrefs::GetString("saved 49"), std::string(300, 's'));
    EXPECT_EQ(errors_.size(), 2u);
}

// A row this version cannot read costs that key only; the rest of the store loads, and the next save drops it.
TEST_F(PrefsDamageTest, UnreadableRowsAreDroppedWithAnErrorAndTheRestLoads) {
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    PlayerPrefs::SetInt("good", 5);
    PlayerPrefs::Close();
    Exec(file_, "INSERT INTO prefs(key, kind, ivalue) VALUES('unknown kind', 9, 1), ('too big', 1, 4294967296),"
         " ('float without bits', 2, NULL); INSERT INTO prefs(key, kind) VALUES('string without text', 3)");

    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_EQ(PlayerPrefs::KeyCount(), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 5);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("dropped 4 unreadable entries"), std::string::npos) << errors_[0];
    EXPECT_TRUE(MovedAside().empty());
    PlayerPrefs::Close();
    errors_.clear();
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_TRUE(errors_.empty());
    EXPECT_EQ(PlayerPrefs::KeyCount(), 1u);
}

// The child saves generation after generation of 51 keys until it is killed at a random moment. Whatever the
// moment, the file must hold one complete save: all keys of one generation, never older than the last one seen.
TEST_F(PrefsDamageTest, AKilledSaveLeavesTheLastCompleteSave) {
    constexpr int kRounds = 30;
    constexpr int kOtherKeys = 50;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::minstd_rand random(seed);

    std::int32_t lastGeneration = 0;
    int roundsWithProgress = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_FALSE(PlayerPrefs::IsOpen()); // no SQLite connection may cross a fork
        const pid_t child = StartChild([&](const std::function<void()>& ready) {
            if (!PlayerPrefs::Open(file_)) _exit(2);
            for (std::int32_t generation = PlayerPrefs::GetInt("counter") + 1;; ++generation) {
                PlayerPrefs::SetInt("counter", generation);
                for (int i = 0; i < kOtherKeys; ++i) PlayerPrefs::SetInt("key " + std::to_string(i), generation);
                if (!PlayerPrefs::Save()) _exit(3);
                // Tell the parent one save is in, so that every round kills a writer in mid-stride even on a
                // loaded machine where the child starts slowly.
                ready();
            }
        });
        ASSERT_GT(child, 0) << "the writer died before its first save";
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 20));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with exit code " << WEXITSTATUS(status);

        ASSERT_TRUE(PlayerPrefs::Open(file_));
        const std::int32_t generation = PlayerPrefs::GetInt("counter");
        EXPECT_GE(generation, lastGeneration);
        EXPECT_EQ(PlayerPrefs::KeyCount(), generation == 0 ? 0u : std::size_t(kOtherKeys + 1));
        for (int i = 0; i < kOtherKeys; ++i)
            ASSERT_EQ(PlayerPrefs::GetInt("key " + std::to_string(i)), generation) << "key " << i;
        if (generation > lastGeneration) ++roundsWithProgress;
        lastGeneration = generation;
        PlayerPrefs::Close();
        ASSERT_TRUE(errors_.empty()) << errors_[0];
    }
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_EQ(roundsWithProgress, kRounds) << "every round lets at least one save in";
}

// The leaf pages of the key table in key order, each with the number of keys it holds (SQLite's page statistics).
std::vector<std::pair<int, int>> KeyLeaves(const fs::path& file) {
    std::vector<std::pair<int, int>> leaves;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT pageno, ncell FROM dbstat WHERE name = 'prefs' AND pagetype = 'leaf' "
                                     "ORDER BY path", -1, &s, nullptr),
              SQLITE_OK);
    while (s && sqlite3_step(s) == SQLITE_ROW) leaves.emplace_back(sqlite3_column_int(s, 0), sqlite3_column_int(s, 1));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return leaves;
}

int PageOf(const fs::path& file, const char* table) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?1", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, table, -1, SQLITE_STATIC);
    const int page = s && sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : 0;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return page;
}

std::string SavedValue(int i) { return "value " + std::to_string(i) + " " + std::string(180, 'v'); }

// A store damaged on disk in a page or two: every key that still reads goes into the new store, and one line
// says how many were kept and how many lost.
TEST_F(PrefsDamageTest, AStoreDamagedInPlacesKeepsEveryKeyThatStillReads) {
    constexpr int kKeys = 400;
    struct Case {
        const char* name;
        std::vector<int> leaves;  // positions, in key order, of the key pages to spoil
        std::size_t from, length; // the spoiled bytes of each page
        bool zeros;               // zeros (a sector never written) rather than garbage
        bool spoilCount;          // the root page of the list of key names too
        bool wholePagesLost;      // every key of a spoiled page is lost (its header went)
    };
    const Case cases[] = {
        {"one page zeroed", {5}, 0, 4096, true, false, true},
        {"one page of garbage", {2}, 0, 4096, false, false, true},
        {"the cells of one page", {7}, 1500, 2000, false, false, false},
        {"two pages apart, good pages between", {3, 9}, 0, 4096, true, false, true},
        {"the first and the last page", {0, -1}, 0, 4096, false, false, true},
        {"a page and the key count", {4}, 0, 4096, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::Close();
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
        ASSERT_TRUE(PlayerPrefs::Open(file_));
        std::map<std::string, std::pair<PlayerPrefs::Kind, std::string>> saved; // in the table's key order
        for (int i = 0; i < kKeys; ++i) {
            PlayerPrefs::SetString("key " + std::to_string(i), SavedValue(i));
            saved["key " + std::to_string(i)] = {PlayerPrefs::Kind::String, SavedValue(i)};
        }
        PlayerPrefs::SetInt("an int", -5);
        PlayerPrefs::SetFloat("a float", 0.25f);
        saved["an int"] = {PlayerPrefs::Kind::Int, "-5"};
        saved["a float"] = {PlayerPrefs::Kind::Float, "0.25"};
        PlayerPrefs::Close();

        // Which keys each leaf holds: the table is one root over its leaves, and in between two leaves the root
        // holds one key of its own.
        const auto leaves = KeyLeaves(file_);
        ASSERT_GT(leaves.size(), 12u);
        std::vector<std::vector<std::string>> leafKeys;
        auto next = saved.begin();
        for (const auto& [page, count] : leaves) {
            leafKeys.emplace_back();
            for (int k = 0; k < count && next != saved.end(); ++k) leafKeys.back().push_back((next++)->first);
            if (next != saved.end()) ++next;
        }
        ASSERT_TRUE(next == saved.end()) << "the table is more than a root over leaves";
        std::string bytes = ReadAll(file_);
        std::set<std::string> spoiledKeys;
        auto spoil = [&](int page) {
            const std::string junk = c.zeros ? std::string(c.length, '\0') : Garbage(c.length);
            bytes.replace(std::size_t(page - 1) * 4096 + c.from, c.length, junk);
        };
        for (int position : c.leaves) {
            const std::size_t leaf = position < 0 ? leaves.size() - 1 : std::size_t(position);
            spoil(leaves[leaf].first);
            spoiledKeys.insert(leafKeys[leaf].begin(), leafKeys[leaf].end());
        }
        if (c.spoilCount) spoil(PageOf(file_, "prefs_keys"));
        WriteAll(file_, bytes);
        errors_.clear();

        ASSERT_TRUE(PlayerPrefs::Open(file_));
        const auto aside = MovedAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadAll(aside[0]) == bytes) << "the moved file differs from the damaged one";
        const std::size_t kept = PlayerPrefs::KeyCount();
        const std::size_t lost = saved.size() - kept;
        if (c.wholePagesLost) {
            EXPECT_EQ(lost, spoiledKeys.size());
        } else {
            EXPECT_GT(lost, 0u);
            EXPECT_LE(lost, spoiledKeys.size());
        }
        ASSERT_EQ(errors_.size(), 1u);
        // Without the list of names the line cannot know how many the damaged page held.
        const std::string counts = c.spoilCount ? fmt::format("kept {} keys and lost an unknown number", kept)
                                                : fmt::format("kept {} keys and lost {} ", kept, lost);
        EXPECT_NE(errors_[0].find(counts), std::string::npos) << errors_[0];
        EXPECT_NE(errors_[0].find(aside[0].filename().string()), std::string::npos) << errors_[0];
        // Every key of a sound page is kept exactly. A spoiled page's records that still decode are kept too, but
        // their values may be spoiled as well: the file format keeps no checksums that could tell.
        std::size_t known = 0;
        for (const auto& [key, value] : saved) {
            known += PlayerPrefs::HasKey(key);
            if (spoiledKeys.count(key)) continue;
            EXPECT_EQ(PlayerPrefs::KindOf(key), value.first) << key;
            EXPECT_EQ(PlayerPrefs::ValueText(key), value.second) << key;
        }
        EXPECT_EQ(known, kept) << "keys came out of the damage that were never saved";
        EXPECT_EQ(PlayerPrefs::PendingChangeCount(), 0u); // the kept keys are in the new file already

        PlayerPrefs::Close();
        ASSERT_TRUE(PlayerPrefs::Open(file_));
        EXPECT_EQ(PlayerPrefs::KeyCount(), kept);
        EXPECT_EQ(errors_.size(), 1u);
        EXPECT_EQ(MovedAside().size(), 1u);
    }
}

// A second copy of the program on the same folder is refused before it reads the store, whichever side came
// first; the lock goes with the store.
TEST_F(PrefsDamageTest, TheStoreLocksItsFolderAgainstASecondCopy) {
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    PlayerPrefs::SetInt("mine", 1);
    {
        dg::DataFolderLock second;
        std::string why;
        EXPECT_EQ(second.Acquire(dir_, why), dg::DataFolderLock::Result::HeldElsewhere);
        EXPECT_NE(why.find("process " + std::to_string(getpid())), std::string::npos) << why;
    }
    PlayerPrefs::Close();

    dg::DataFolderLock other;
    std::string why;
    ASSERT_EQ(other.Acquire(dir_, why), dg::DataFolderLock::Result::Taken) << why;
    errors_.clear();
    EXPECT_FALSE(PlayerPrefs::Open(file_));
    EXPECT_TRUE(PlayerPrefs::FolderInUse());
    EXPECT_FALSE(PlayerPrefs::IsOpen());
    EXPECT_FALSE(PlayerPrefs::HasKey("mine")); // nothing was read
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_NE(errors_[0].find("in use by another running copy"), std::string::npos) << errors_[0];

    other.Release();
    ASSERT_TRUE(PlayerPrefs::Open(file_));
    EXPECT_FALSE(PlayerPrefs::FolderInUse());
    EXPECT_EQ(PlayerPrefs::GetInt("mine"), 1);
}

// The lock belongs to the process: one that dies holding it (killed, crashed) leaves the folder free.
TEST_F(PrefsDamageTest, AKilledCopyLeavesTheFolderFree) {
    const pid_t child = StartChild([&](const std::function<void()>& ready) {
        dg::DataFolderLock lock;
        std::string why;
        if (lock.Acquire(dir_, why) != dg::DataFolderLock::Result::Taken) _exit(2);
        ready();
        for (;;) pause();
    });
    ASSERT_GT(child, 0) << "the child could not take the lock";
    EXPECT_FALSE(PlayerPrefs::Open(file_));
    EXPECT_TRUE(PlayerPrefs::FolderInUse());
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(PlayerPrefs::Open(file_));
}

} // namespace
