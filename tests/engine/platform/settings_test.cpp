/*
 * Checks how DeploymentSettings lays an optional override file over the shipped deployment.json,
 * and that the values stay out of the log. Files are written into a private temporary folder, Load
 * reads them, and the keys are then read back. Load's result speaks for the shipped file alone; a
 * broken override is logged and passed over. The fixture points the asset root at that folder
 * before a test body runs, and its TearDown searches the captured log lines for the listed
 * secrets.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/resources/Resources.h"

namespace fs = std::filesystem;
using dg::DeploymentSettings;

namespace {

void WriteFile(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Sets an environment variable, or unsets it for nullopt, until the end of the scope. old_ stays
// empty if the variable was unset, so the destructor can tell that from a variable holding an
// empty text. The name is kept as a pointer and has to outlive the object; the tests pass
// literals.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Shipped values under a temporary asset root, an override file beside it, and every log line captured. Every
// test ends by checking that no value the files hold reached the log, whatever went wrong in between.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("dg-settings-" + std::to_string(rd()) + std::to_string(rd()));
        oldRoot_ = dg::Resources::AssetRoot();
        dg::Resources::SetAssetRoot(dir_ / "assets");
        override_ = dir_ / "config" / "deadgaze" / "settings.json";
        WriteFile(dir_ / "assets" / "Settings" / "deployment.json", R"({
            "cashPassPhrase": "640215#?qwe",
            "dataServerHost": "shipped-data-host",
            "dataServerPort": 8080,
            "supportMail": "shipped-mail@deadgaze.invalid",
            "adsAppId": ""
        })");
        dg::Debug::SetEchoToStderr(false);
        token_ = dg::Debug::AddCallback([this](std::string_view m, dg::LogType t) {
            lines_.emplace_back(m);
            // Error lines are in lines_ too, so a test may clear errors_ between cases without
            // hiding anything from the search in TearDown.
            if (t == dg::LogType::Error) errors_.emplace_back(m);
        });
    }
    void TearDown() override {
        // The callback holds this, so it must be removed before the fixture is destroyed.
        dg::Debug::RemoveCallback(token_);
        dg::Debug::SetEchoToStderr(true);
        dg::Resources::SetAssetRoot(oldRoot_);
        for (const std::string& line : lines_)
            for (const std::string& secret : secrets_)
                EXPECT_EQ(line.find(secret), std::string::npos) << "the log shows a value: " << line;
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    bool AnErrorNames(std::string_view text) const {
        for (const auto& e : errors_)
            if (e.find(text) != std::string::npos) return true;
        return false;
    }

    fs::path oldRoot_;
    fs::path dir_;
    fs::path override_;
    int token_ = 0;
    std::vector<std::string> lines_;
    std::vector<std::string> errors_;
    // Pieces are listed too, such as the leading digits of the pass phrase, because a message may
    // quote only part of a value. A test that writes a new private value has to add it here, or
    // TearDown will not look for it.
    std::vector<std::string> secrets_{"640215#?qwe", "640215", "shipped-data-host", "shipped-mail",
                                      "override-host", "override-phrase", "nested-secret", "not-a-port"};
};

TEST_F(SettingsTest, OverrideFileWinsKeyByKey) {
    WriteFile(override_, R"({
        "dataServerHost": "override-host",
        "dataServerPort": "9090",
        "userServerPort": 18081
    })");
    DeploymentSettings s;
    ASSERT_TRUE(s.Load(override_));
    struct Case {
        const char* key;
        const char* text;
    };
    // An empty text that is present, as for adsAppId, counts as a value: Has is true and the
    // default is not used.
    const Case strings[] = {
        {"dataServerHost", "override-host"},                // overridden
        {"cashPassPhrase", "640215#?qwe"},                  // kept from the shipped file
        {"supportMail", "shipped-mail@deadgaze.invalid"},
        {"dataServerPort", "9090"},                         // a number overridden by text
        {"userServerPort", "18081"},                        // only in the override
        {"adsAppId", ""},
    };
    for (const Case& c : strings) {
        EXPECT_TRUE(s.Has(c.key)) << c.key;
        EXPECT_EQ(s.GetString(c.key, "default"), c.text) << c.key;
    }
    EXPECT_EQ(s.GetInt("dataServerPort", -1), 9090);
    EXPECT_EQ(s.GetInt("userServerPort", -1), 18081);
    EXPECT_FALSE(s.Has("storeLink"));
    EXPECT_EQ(s.GetString("storeLink", "default"), "default");
    // A key in neither file gives the default quietly; the check on errors_ below covers these
    // reads as well.
    EXPECT_EQ(s.GetInt("storeLink", 7), 7);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SettingsTest, NoOverrideFileMeansTheShippedValues) {
    DeploymentSettings s;
    ASSERT_TRUE(s.Load(dir_ / "absent" / "settings.json"));
    EXPECT_EQ(s.GetString("dataServerHost"), "shipped-data-host");
    ASSERT_TRUE(s.Load(fs::path()));
    EXPECT_EQ(s.GetInt("dataServerPort"), 8080);
    EXPECT_TRUE(errors_.empty()) << "an absent override is the usual case, not an error";
}

TEST_F(SettingsTest, ReloadingForgetsValuesOfTheOldOverride) {
    WriteFile(override_, R"({"dataServerHost": "override-host", "extra": 1})");
    DeploymentSettings s;
    s.Load(override_);
    fs::remove(override_);
    // Load starts afresh rather than adding to what is held; otherwise the old host and the key
    // "extra" would outlive their file.
    s.Load(override_);
    EXPECT_EQ(s.GetString("dataServerHost"), "shipped-data-host");
    EXPECT_FALSE(s.Has("extra"));
}

TEST_F(SettingsTest, AMalformedOverrideIsIgnoredWholeWithoutQuotingIt) {
    // The rows break a value, the closing brace, an escape, a string by a raw line break, and the
    // top level, which must be an object; the last is an empty file. The first row has a
    // well-formed cashPassPhrase ahead of the break, and even that must not be taken over.
    const char* bad[] = {
        R"({"cashPassPhrase": "override-phrase", "dataServerHost": override-host})",
        R"({"cashPassPhrase": "override-phrase")",
        // The JSON reader's own message quotes the token it choked on: here, the whole secret.
        R"({"cashPassPhrase": "override-phrase\q"})",
        "{\"cashPassPhrase\": \"override-phrase\n\"}",
        R"(["override-phrase"])",
        R"("override-phrase")",
        "",
    };
    for (const char* text : bad) {
        WriteFile(override_, text);
        errors_.clear();
        DeploymentSettings s;
        EXPECT_TRUE(s.Load(override_)) << text << ": the shipped file was fine";
        EXPECT_EQ(s.GetString("cashPassPhrase"), "640215#?qwe") << text;
        EXPECT_EQ(s.GetString("dataServerHost"), "shipped-data-host") << text;
        ASSERT_EQ(errors_.size(), 1u) << text;
        EXPECT_NE(errors_[0].find(override_.string()), std::string::npos) << errors_[0];
    }
}

TEST_F(SettingsTest, AValueOfAnotherKindIsIgnoredAndOnlyItsKeyIsNamed) {
    // Unlike a parse error, a value of the wrong kind costs only its own key and logs one error.
    // null counts as a wrong kind too and does not erase the shipped value.
    WriteFile(override_, R"({
        "cashPassPhrase": ["override-phrase"],
        "dataServerHost": {"inner": "nested-secret"},
        "dataServerPort": true,
        "supportMail": null,
        "userServerHost": "override-host"
    })");
    DeploymentSettings s;
    ASSERT_TRUE(s.Load(override_));
    EXPECT_EQ(s.GetString("cashPassPhrase"), "640215#?qwe");
    EXPECT_EQ(s.GetString("dataServerHost"), "shipped-data-host");
    EXPECT_EQ(s.GetInt("dataServerPort"), 8080);
    EXPECT_EQ(s.GetString("supportMail"), "shipped-mail@deadgaze.invalid");
    EXPECT_EQ(s.GetString("userServerHost"), "override-host") << "good keys of the file still apply";
    for (const char* key : {"cashPassPhrase", "dataServerHost", "dataServerPort", "supportMail"})
        EXPECT_TRUE(AnErrorNames(std::string("\"") + key + "\"")) << key;
    EXPECT_EQ(errors_.size(), 4u);
}

TEST_F(SettingsTest, IntegersAreReadOnlyWhenTheyAreWholeAndInRange) {
    // Numbers must fit an int: 3000000000 is over 2147483647. Text is taken only when the whole of
    // it is a number, so a tail and a leading space are both refused, though strtol would let them
    // pass. 8083.0 is accepted because nothing is lost.
    WriteFile(override_, R"({
        "port": 8081, "portText": "8082", "portWithPoint": 8083.0, "negative": -5,
        "fraction": 80.5, "tooBig": 3000000000, "hugeUnsigned": 18446744073709551615, "tooSmall": -3000000000,
        "textNotNumber": "not-a-port", "textWithTail": "8080not-a-port", "textEmpty": "", "textSpace": " 80",
        "phraseDigitsFirst": "640215#?qwe"
    })");
    DeploymentSettings s;
    ASSERT_TRUE(s.Load(override_));
    struct Case {
        const char* key;
        int expected; // -1: the default, with an error naming the key
    };
    const Case cases[] = {
        {"port", 8081},          {"portText", 8082},      {"portWithPoint", 8083}, {"negative", -5},
        {"fraction", -1},        {"tooBig", -1},          {"hugeUnsigned", -1},    {"tooSmall", -1},
        {"textNotNumber", -1},   {"textWithTail", -1},    {"textEmpty", -1},       {"textSpace", -1},
        {"phraseDigitsFirst", -1},
    };
    for (const Case& c : cases) {
        errors_.clear();
        EXPECT_EQ(s.GetInt(c.key, -1), c.expected) << c.key;
        // The returned -1 alone proves little: hugeUnsigned is 2^64 - 1 and would also become -1
        // if cut down to an int. The logged error shows that the default was used. It comes from
        // GetInt and not from Load, as errors_ was cleared just before the call.
        if (c.expected == -1) {
            ASSERT_EQ(errors_.size(), 1u) << c.key;
            EXPECT_NE(errors_[0].find(c.key), std::string::npos) << errors_[0];
        } else {
            EXPECT_TRUE(errors_.empty()) << c.key;
        }
    }
    // GetString gives a number as its text, the point included, even where GetInt refuses it.
    EXPECT_EQ(s.GetString("portWithPoint"), "8083.0");
    EXPECT_EQ(s.GetString("hugeUnsigned"), "18446744073709551615");
}

TEST_F(SettingsTest, AMissingShippedFileFailsButTheOverrideStillApplies) {
    fs::remove(dir_ / "assets" / "Settings" / "deployment.json");
    WriteFile(override_, R"({"dataServerHost": "override-host"})");
    DeploymentSettings s;
    // A false result does not mean empty settings: the override's values are in place and can be
    // read.
    EXPECT_FALSE(s.Load(override_));
    EXPECT_TRUE(AnErrorNames("Settings/deployment.json"));
    EXPECT_EQ(s.GetString("dataServerHost"), "override-host");
    EXPECT_FALSE(s.Has("cashPassPhrase"));
}

TEST_F(SettingsTest, AMalformedShippedFileFails) {
    WriteFile(dir_ / "assets" / "Settings" / "deployment.json", R"({"cashPassPhrase": "640215#?qwe",)");
    DeploymentSettings s;
    EXPECT_FALSE(s.Load(fs::path()));
    EXPECT_FALSE(s.Has("cashPassPhrase"));
    EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(SettingsTest, TheDefaultOverrideLivesInTheConfigFolder) {
    const std::string d = dir_.string();
    struct Case {
        const char* name;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    };
    const Case cases[] = {
        {"XDG_CONFIG_HOME", d + "/xdg", d + "/home", d + "/xdg/deadgaze/settings.json"},
        {"no XDG_CONFIG_HOME", std::nullopt, d + "/home", d + "/home/.config/deadgaze/settings.json"},
        {"relative XDG_CONFIG_HOME is ignored", std::string("xdg"), d + "/home", d + "/home/.config/deadgaze/settings.json"},
        {"no home at all", std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        // Both guards end with each pass and put the real values back. With neither variable set
        // the result is an empty path, which Load takes as no override.
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DeploymentSettings::DefaultOverridePath(), fs::path(c.expected)) << c.name;
    }
}

TEST_F(SettingsTest, LoadReadsTheDefaultOverride) {
    // DefaultOverridePath adds deadgaze/settings.json to this folder, which gives override_, and
    // Load() without an argument must look there.
    ScopedEnv xdg("XDG_CONFIG_HOME", (dir_ / "config").string());
    WriteFile(override_, R"({"dataServerHost": "override-host"})");
    DeploymentSettings s;
    ASSERT_TRUE(s.Load());
    EXPECT_EQ(s.GetString("dataServerHost"), "override-host");
}

TEST_F(SettingsTest, TheShippedFileHoldsEveryDeploymentKey) {
    // Reads the real file in the source tree instead of the temporary one, so changing a shipped
    // value means changing the table below too.
    dg::Resources::SetAssetRoot(fs::path(DEADGAZE_SOURCE_DIR) / "assets");
    DeploymentSettings s;
    ASSERT_TRUE(s.Load(fs::path()));
    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"cashPassPhrase", "640215#?qwe"},
        {"dataServerHost", "127.0.0.1"},
        {"dataServerPort", "8080"},
        {"userServerHost", "127.0.0.1"},
        {"userServerPort", "8081"},
        {"supportMail", "support@deadgaze.invalid"},
        {"storeLink", "https://deadgaze.invalid/store"},
        {"adsAppId", ""},
        {"attributionDevKey", ""},
        {"playGamesAppId", ""},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(s.Has(c.key)) << c.key;
        EXPECT_EQ(s.GetString(c.key, "absent"), c.text) << c.key;
    }
    EXPECT_EQ(s.GetInt("dataServerPort"), 8080);
    EXPECT_EQ(s.GetInt("userServerPort"), 8081);
    EXPECT_EQ(s.GetString("cashPassPhrase").size(), 11u) << "the save cipher's pass phrase is 11 characters";
    EXPECT_TRUE(errors_.empty());
}

} // namespace
