/*
 * Checks how Resources turns a relative name into a file under the asset root, when a table comes
 * from a zip bundle instead, and where the persistent data folder ends up. ResourcesTest gives
 * each test its own temporary root and collects logged errors, so a test can check both a result
 * and how many error lines it caused. BundleTest adds built-in tables, which show whether a lookup
 * took the bundle entry or fell back to the file. Root, bundle, data path and log callbacks are
 * reached through static calls and outlive a test, so the fixture sets them up first and resets
 * them afterwards.
 */
#include <gtest/gtest.h>

#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace fs = std::filesystem;
using dg::Resources;

namespace {

// Binary mode and the explicit size keep the bytes exact, including NULs and line endings, which
// the zip and PNG tests depend on. An existing file is replaced.
void WriteFile(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Reads up to the end of the stream, NUL bytes included. A file that cannot be opened gives an
// empty string, because the iterator is then at its end from the start.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds a zip the way the data server packs a bundle. Stored entries keep their bytes readable in the file, so
// a test can damage one on purpose.
void WriteZip(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& entries,
              bool stored = false) {
    int error = 0;
    // ZIP_TRUNCATE drops whatever an older file of that name held, so the archive has exactly the
    // given entries. The helper returns void because the ASSERT macros leave the function with a
    // plain return.
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr) << "zip_open " << error;
    for (const auto& [name, text] : entries) {
        // The final 0 leaves ownership of the memory with the string in entries: libzip will not
        // free it. The data is read only during zip_close, so entries must stay alive and
        // unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
        ASSERT_NE(source, nullptr);
        zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
        ASSERT_GE(index, 0) << zip_strerror(archive);
        // Without this libzip compresses the entry by default, and its text could not be searched
        // for in the finished file.
        if (stored) zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    ASSERT_EQ(zip_close(archive), 0); // copies the buffers, so the strings may go afterwards
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // A value of nullopt removes the variable, while an empty string sets it to empty. The two are
    // separate cases for the XDG_DATA_HOME tests.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string before anything changes, since setenv and unsetenv
        // may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Held as a bare pointer, so the name must outlive the object; the tests pass string literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Runs a test inside a folder of its own, so that a relative path a fault lets through lands there.
class ScopedCwd {
public:
    // The old folder is read in the initialiser, before the body switches to the new one. As a
    // local of a test body the object is destroyed before TearDown, so the process has left the
    // temporary folder by the time it is deleted.
    explicit ScopedCwd(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
    ~ScopedCwd() { fs::current_path(old_); }

private:
    fs::path old_;
};

// A fresh asset root in a temporary folder, with every log line captured.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // Two random numbers make a clash with another run's folder very unlikely. The root sits
        // one level below dir_, which leaves room for files that are outside the root but still
        // cleaned up with the test.
        dir_ = fs::temp_directory_path() / ("dg-res-" + std::to_string(rd()) + std::to_string(rd()));
        root_ = dir_ / "assets";
        fs::create_directories(root_);
        // Must be read before SetAssetRoot replaces it, or TearDown would restore the temporary
        // root.
        oldRoot_ = dg::Resources::AssetRoot();
        Resources::SetAssetRoot(root_);
        dg::Debug::SetEchoToStderr(false);
        // Errors are kept apart from other messages so that tests can demand none, or exactly one.
        // The text is copied into a string because the view need not last beyond the callback.
        token_ = dg::Debug::AddCallback([this](std::string_view m, dg::LogType t) {
            if (t == dg::LogType::Error) errors_.emplace_back(m);
            else others_.emplace_back(m);
        });
    }
    // Undoes SetUp and also clears the bundle and the data path override, which a test may have
    // set, so that the next test starts from the defaults.
    void TearDown() override {
        // The callback captures this, so it has to be removed before the fixture object is
        // destroyed.
        dg::Debug::RemoveCallback(token_);
        dg::Debug::SetEchoToStderr(true);
        Resources::ClearDataBundle();
        Resources::SetPersistentDataPath({});
        Resources::SetAssetRoot(oldRoot_);
        // The error_code overload reports a failed deletion without throwing, so cleanup cannot
        // fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    bool AnErrorMentions(std::string_view text) const {
        for (const auto& e : errors_)
            if (e.find(text) != std::string::npos) return true;
        return false;
    }

    fs::path oldRoot_;
    fs::path dir_;
    fs::path root_;
    int token_ = 0;
    std::vector<std::string> errors_;
    std::vector<std::string> others_;
};

// ---- path refusal ------------------------------------------------------------------------------

TEST_F(ResourcesTest, PathsAreRefusedOrAcceptedAsTheRulesSay) {
    struct Case {
        const char* name;
        std::string path;
        bool accepted;
        const char* shownAs; // how the refused path appears in its error line
    };
    // The NUL case passes its length, 9, because construction from a plain literal would stop at
    // the NUL and yield "Config", an acceptable path. Refused rows give the quoted text expected
    // in the log; accepted rows use nullptr, which is not read in their branch.
    const Case cases[] = {
        {"absolute", "/etc/passwd", false, "\"/etc/passwd\""},
        {"dot-dot in the middle", "a/../b", false, "\"a/../b\""},
        {"dot-dot alone", "..", false, "\"..\""},
        {"dot-dot first", "../outside", false, "\"../outside\""},
        {"dot-dot last", "Config/..", false, "\"Config/..\""},
        {"backslash", "a\\b", false, "\"a\\b\""},
        {"backslash dot-dot", "..\\x", false, "\"..\\x\""},
        {"embedded NUL", std::string("Config\0/x", 9), false, "\"Config\\x00/x\""},
        {"empty", "", false, "\"\""},
        {"table path", "Config/Map/ConfigMissionVR", true, nullptr},
        {"single segment", "ConfigWeapon", true, nullptr},
        // ".." inside a name is not a parent step: "a..b" names a file in the root.
        {"dots inside a name", "a..b", true, nullptr},
        {"dots starting a name", "..hidden", true, nullptr},
        {"three dots", "Config/...", true, nullptr},
        {"file name with extension", "Prefab/Zombie/Walker.json", true, nullptr},
    };
    for (const Case& c : cases) {
        // Lines from the previous row would otherwise be counted against this one.
        errors_.clear();
        EXPECT_EQ(Resources::IsSafePath(c.path), c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_TRUE(errors_.empty()) << c.name;
        } else {
            // An ASSERT, since the next checks index errors_[0] and must not run on an empty list.
            ASSERT_EQ(errors_.size(), 1u) << c.name;
            EXPECT_NE(errors_[0].find(c.shownAs), std::string::npos) << c.name << ": " << errors_[0];
            // The raw NUL must not reach the log. It has to appear as the four characters \x00, as
            // the table row spells out.
            EXPECT_EQ(errors_[0].find('\0'), std::string::npos) << c.name;
        }
    }
}

TEST_F(ResourcesTest, EveryEntryPointRefusesAPathThatLeavesTheRoot) {
    // The file really exists one level above the root: only the refusal keeps it out.
    WriteFile(dir_ / "outside.txt", "secret");
    // The bundle holds the same name, so a bundle lookup that compared only the last segment,
    // "outside", would succeed if the path were not refused first.
    WriteZip(dir_ / "bundle.zip", {{"outside.txt", "from bundle"}});
    ASSERT_TRUE(Resources::SetDataBundle(dir_ / "bundle.zip"));
    struct Case {
        const char* name;
        bool (*found)(std::string_view);
    };
    // Lambdas without captures convert to plain function pointers, which lets calls with different
    // return types share one yes-or-no signature.
    const Case cases[] = {
        {"FindFile", [](std::string_view p) { return Resources::FindFile(p).has_value(); }},
        {"FindFile with extensions", [](std::string_view p) { return Resources::FindFile(p, {".txt"}).has_value(); }},
        {"LoadText", [](std::string_view p) { return Resources::LoadText(p).has_value(); }},
        {"LoadBytes", [](std::string_view p) { return Resources::LoadBytes(p).has_value(); }},
        {"LoadBundleText", [](std::string_view p) { return Resources::LoadBundleText(p).has_value(); }},
        {"LoadTableText", [](std::string_view p) { return Resources::LoadTableText(p).has_value(); }},
    };
    // The extension is left off because the loaders try extensions themselves: both "../outside"
    // and this absolute form would lead to the real outside.txt.
    const std::string outside = (dir_ / "outside").string();
    for (const Case& c : cases) {
        for (const std::string& path : {std::string("../outside"), outside}) {
            errors_.clear();
            EXPECT_FALSE(c.found(path)) << c.name << " " << path;
            EXPECT_EQ(errors_.size(), 1u) << c.name << " " << path << ": one refusal line, not one per layer";
        }
    }
}

// ---- finding files -------------------------------------------------------------------------------

TEST_F(ResourcesTest, TextResolvesToTheFirstExistingExtensionInOrder) {
    // The order of this list is the expected priority. The empty string stands for the bare name,
    // tried last, so a file called just "x" is found only when no listed extension exists.
    const std::vector<std::string> order{".txt", ".tsv", ".json", ".xml", ".bytes", ""};
    for (const std::string& ext : order) WriteFile(root_ / "Config" / ("x" + ext), "content of x" + ext);
    for (const std::string& winner : order) {
        std::optional<fs::path> found = Resources::FindFile("Config/x");
        ASSERT_TRUE(found) << "expected x" << winner;
        EXPECT_EQ(found->filename().string(), "x" + winner);
        EXPECT_EQ(Resources::LoadText("Config/x"), "content of x" + winner);
        // Removing the winner lets the next extension win the following round: x.txt first, then
        // x.tsv, and so on down to x. After the last round nothing is left, which sets up the
        // absent case below.
        fs::remove(root_ / "Config" / ("x" + winner));
    }
    EXPECT_FALSE(Resources::FindFile("Config/x"));
    EXPECT_FALSE(Resources::LoadText("Config/x"));
    EXPECT_TRUE(errors_.empty()) << "an absent resource is the caller's to report";
}

TEST_F(ResourcesTest, TxtWinsOverJson) {
    WriteFile(root_ / "x.json", "{}");
    WriteFile(root_ / "x.txt", "table");
    EXPECT_EQ(Resources::LoadText("x"), "table");
}

TEST_F(ResourcesTest, FindFileWithExtensionsLooksOnlyForThose) {
    WriteFile(root_ / "Prefab" / "Walker.txt", "not a template");
    WriteFile(root_ / "Prefab" / "Walker.json", "{}");
    WriteFile(root_ / "Prefab" / "Runner.txt", "not a template");
    EXPECT_EQ(Resources::FindFile("Prefab/Walker", {".json"}), root_ / "Prefab" / "Walker.json");
    // A path that already ends in an allowed extension is matched as it stands; no second ".json"
    // is needed.
    EXPECT_EQ(Resources::FindFile("Prefab/Walker.json", {".json"}), root_ / "Prefab" / "Walker.json");
    EXPECT_FALSE(Resources::FindFile("Prefab/Runner", {".json"}));
    // Runner.txt exists, but naming it in full does not get round the extension list.
    EXPECT_FALSE(Resources::FindFile("Prefab/Runner.txt", {".json"}));
}

TEST_F(ResourcesTest, AFolderIsNotAResource) {
    // A folder carries the name that would win by extension order. The search has to pass over it
    // and go on to x.json.
    fs::create_directories(root_ / "Config" / "x.txt");
    WriteFile(root_ / "Config" / "x.json", "json");
    EXPECT_EQ(Resources::LoadText("Config/x"), "json");
    // Here the bare name itself matches a folder, which must count as not found.
    EXPECT_FALSE(Resources::LoadText("Config"));
}

TEST_F(ResourcesTest, BytesComeBackUnchanged) {
    // The length of 10 is needed because the data contains a NUL before its last byte. The \r\n
    // pair would reveal a text-mode conversion.
    const std::string raw("\x89PNG\r\n\x1a\n\0\xff", 10);
    WriteFile(root_ / "Textures" / "dot.png", raw);
    std::optional<std::vector<std::uint8_t>> bytes = Resources::LoadBytes("Textures/dot.png");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), raw);
}

// ---- the data bundle -----------------------------------------------------------------------------

class BundleTest : public ResourcesTest {
protected:
    // The base SetUp has to run first, since it creates dir_ and root_. The bundle is not written
    // here: each test packs its own at zip_.
    void SetUp() override {
        ResourcesTest::SetUp();
        WriteFile(root_ / "Config" / "AllItem" / "ConfigWeapon.txt", "built-in weapon");
        WriteFile(root_ / "Config" / "AllItem" / "ConfigGun.txt", "built-in gun");
        WriteFile(root_ / "Config" / "Map" / "ConfigMissionVR.txt", "built-in mission");
        WriteFile(root_ / "Config" / "Zombie" / "ConfigZombieVR.txt", "built-in zombie");
        zip_ = dir_ / "gameConst.kzobj";
    }
    fs::path zip_;
};

TEST_F(BundleTest, ABundleEntryReplacesTheTableOfThatName) {
    WriteZip(zip_, {{"ConfigWeapon.txt", "bundle weapon"},
                    {"ConfigMissionVR", "bundle mission"},
                    {"tables/ConfigZombieVR.tsv", "bundle zombie"}});
    ASSERT_TRUE(Resources::SetDataBundle(zip_));
    EXPECT_TRUE(Resources::HasDataBundle());
    struct Case {
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"Config/AllItem/ConfigWeapon", "bundle weapon"},      // entry with .txt
        {"Config/Map/ConfigMissionVR", "bundle mission"},      // entry without extension
        {"Config/Zombie/ConfigZombieVR", "bundle zombie"},     // entry inside a folder of the archive
        {"Config/AllItem/ConfigGun", "built-in gun"},          // not in the bundle
        {"Elsewhere/ConfigWeapon", "bundle weapon"},           // only the last segment is compared
        {"ConfigWeapon", "bundle weapon"},
    };
    for (const Case& c : cases) EXPECT_EQ(Resources::LoadTableText(c.path), c.expected) << c.path;
    // LoadBundleText has no fallback to the built-in file, unlike LoadTableText, which returned
    // "built-in gun" for this same path.
    EXPECT_EQ(Resources::LoadBundleText("Config/AllItem/ConfigGun"), std::nullopt);
    EXPECT_EQ(Resources::LoadBundleText("Config/AllItem/ConfigWeap"), std::nullopt) << "a prefix is not a name";
    // A request may also carry the extension, and then matches the entry's full name.
    EXPECT_EQ(Resources::LoadBundleText("Config/AllItem/ConfigWeapon.txt"), "bundle weapon");
    // Plain text loads are not tables and never read the bundle.
    EXPECT_EQ(Resources::LoadText("Config/AllItem/ConfigWeapon"), "built-in weapon");
    EXPECT_TRUE(errors_.empty());

    Resources::ClearDataBundle();
    EXPECT_FALSE(Resources::HasDataBundle());
    EXPECT_EQ(Resources::LoadTableText("Config/AllItem/ConfigWeapon"), "built-in weapon");
    EXPECT_EQ(Resources::LoadBundleText("Config/AllItem/ConfigWeapon"), std::nullopt);
}

TEST_F(BundleTest, ExtensionsOfEntriesArePickedInTextOrder) {
    // The .json entry is packed before .tsv, so getting "tsv" shows that extension order decides
    // and not the position in the archive. ConfigGun has only a .bytes entry, which is still
    // found.
    WriteZip(zip_, {{"ConfigWeapon.json", "json"}, {"ConfigWeapon.tsv", "tsv"}, {"ConfigGun.bytes", "bytes"}});
    ASSERT_TRUE(Resources::SetDataBundle(zip_));
    EXPECT_EQ(Resources::LoadTableText("Config/AllItem/ConfigWeapon"), "tsv");
    EXPECT_EQ(Resources::LoadTableText("Config/AllItem/ConfigGun"), "bytes");
}

TEST_F(BundleTest, TheBundleIsReadWholeWhenSet) {
    std::string big(200000, 'z'); // bigger than one read chunk
    WriteZip(zip_, {{"ConfigWeapon.txt", big}});
    ASSERT_TRUE(Resources::SetDataBundle(zip_));
    fs::remove(zip_); // a new download may replace the file while the game runs
    EXPECT_EQ(Resources::LoadTableText("Config/AllItem/ConfigWeapon"), big);
}

TEST_F(BundleTest, ABundleThatCannotBeReadIsRefusedAndTablesStayBuiltIn) {
    WriteZip(dir_ / "good.zip", {{"ConfigWeapon.txt", "bundle weapon"}});
    const std::string good = ReadFile(dir_ / "good.zip");
    // A stored entry whose bytes were damaged after packing: the directory is fine, the checksum is not.
    WriteZip(dir_ / "stored.zip", {{"ConfigWeapon.txt", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"}}, true);
    std::string damaged = ReadFile(dir_ / "stored.zip");
    // Finds the entry's data in the raw file. The entry name holds no such run of letters, so the
    // match cannot fall in a header.
    std::size_t at = damaged.find("AAAAAAAAAA");
    ASSERT_NE(at, std::string::npos);
    // Changes one byte and keeps the length, so sizes and offsets still agree and only the CRC
    // check can notice.
    damaged[at + 5] = 'B';
    struct Case {
        const char* name;
        std::optional<std::string> bytes; // nullopt: no file at all
    };
    // Cutting 10 bytes off the end breaks the end-of-central-directory record, which takes 22
    // bytes when there is no archive comment. Cutting at half loses that record altogether.
    const Case cases[] = {
        {"missing file", std::nullopt},
        {"not a zip", std::string("this is not a zip archive at all, just text")},
        {"empty file", std::string()},
        {"cut short", good.substr(0, good.size() / 2)},
        {"central directory only half there", good.substr(0, good.size() - 10)},
        {"damaged entry", damaged},
    };
    for (const Case& c : cases) {
        fs::path file = dir_ / "case.zip";
        fs::remove(file);
        if (c.bytes) WriteFile(file, *c.bytes);
        // Each case starts with a good bundle set: a failed replacement must not leave it half in place.
        ASSERT_TRUE(Resources::SetDataBundle(dir_ / "good.zip")) << c.name;
        // Cleared after the good bundle is set, so that errors_[0] belongs to the failing call.
        errors_.clear();
        EXPECT_FALSE(Resources::SetDataBundle(file)) << c.name;
        EXPECT_FALSE(Resources::HasDataBundle()) << c.name;
        ASSERT_FALSE(errors_.empty()) << c.name;
        // The message must name the file that was refused, so the player's log shows which one it
        // was.
        EXPECT_NE(errors_[0].find(file.string()), std::string::npos) << c.name << ": " << errors_[0];
        EXPECT_EQ(Resources::LoadTableText("Config/AllItem/ConfigWeapon"), "built-in weapon") << c.name;
    }
}

// ---- the persistent data folder ----------------------------------------------------------------

TEST_F(ResourcesTest, PersistentFolderFollowsOverrideThenXdgThenHome) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg; // nullopt: unset
        std::optional<std::string> home;
        std::optional<std::string> dataDir;
        std::string expected;
    };
    const std::string d = dir_.string();
    // The expected folder is the XDG value plus "deadgaze", or HOME plus ".local/share/deadgaze"
    // when XDG_DATA_HOME is unset, empty or relative. An explicit data directory is used as given,
    // with no name appended.
    const Case cases[] = {
        {"XDG_DATA_HOME", d + "/xdg", d + "/home", std::nullopt, d + "/xdg/deadgaze"},
        {"no XDG_DATA_HOME", std::nullopt, d + "/home", std::nullopt, d + "/home/.local/share/deadgaze"},
        {"empty XDG_DATA_HOME", std::string(), d + "/home", std::nullopt, d + "/home/.local/share/deadgaze"},
        {"relative XDG_DATA_HOME is ignored", std::string("relative/xdg"), d + "/home", std::nullopt,
         d + "/home/.local/share/deadgaze"},
        {"--data-dir beats XDG_DATA_HOME", d + "/xdg", d + "/home", d + "/chosen", d + "/chosen"},
        {"--data-dir may be nested deep", std::nullopt, d + "/home", d + "/a/b/c", d + "/a/b/c"},
    };
    ScopedCwd cwd(dir_);
    for (const Case& c : cases) {
        // Both variables are put back at the end of each round, so no row sees the values of
        // another.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        // An empty path means no override, which also clears the one a previous row set.
        Resources::SetPersistentDataPath(c.dataDir ? fs::path(*c.dataDir) : fs::path());
        fs::path got = Resources::PersistentDataPath();
        EXPECT_EQ(got, fs::path(c.expected)) << c.name;
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.name << ": created on first use";
        // Several rows expect the same folder under HOME. Deleting it makes the next row prove
        // that the folder is created again.
        fs::remove_all(c.expected);
    }
    // With the working folder set to dir_, a relative XDG value taken literally would have created
    // this folder.
    EXPECT_FALSE(fs::exists(dir_ / "relative"));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ResourcesTest, ClearingTheOverrideGoesBackToTheDefault) {
    ScopedEnv xdg("XDG_DATA_HOME", dir_.string() + "/xdg");
    Resources::SetPersistentDataPath(dir_ / "chosen");
    EXPECT_EQ(Resources::PersistentDataPath(), dir_ / "chosen");
    Resources::SetPersistentDataPath({});
    EXPECT_EQ(Resources::PersistentDataPath(), dir_ / "xdg" / "deadgaze");
}

TEST_F(ResourcesTest, PersistentFolderIsMadeAgainWhenItGoesMissing) {
    Resources::SetPersistentDataPath(dir_ / "data");
    // Called only to create the folder. The second call must then check the disk again and not
    // rely on having made it once.
    Resources::PersistentDataPath();
    fs::remove_all(dir_ / "data");
    EXPECT_EQ(Resources::PersistentDataPath(), dir_ / "data");
    EXPECT_TRUE(fs::is_directory(dir_ / "data"));
}

TEST_F(ResourcesTest, APersistentFolderThatCannotBeMadeLogsOnce) {
    // A regular file already has this name, so a directory cannot be created there.
    WriteFile(dir_ / "blocker", "a file where the folder should be");
    Resources::SetPersistentDataPath(dir_ / "blocker");
    // The path is returned on every call even though the folder cannot be made; only the logging
    // is limited to the first failure.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Resources::PersistentDataPath(), dir_ / "blocker");
    ASSERT_EQ(errors_.size(), 1u) << "a broken disk must not flood the log every frame";
    EXPECT_NE(errors_[0].find((dir_ / "blocker").string()), std::string::npos);
}

} // namespace
