// The per-store build settings from "Version/Build", and their defaults when the file is absent or bad.
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/Resources.h"
#include "foundation/BuildConfig.h"
#include "support/EngineFixture.h"

namespace {

using KelProject::BuildConfig;
using KelProject::ConfigStore;

// The extra elements go in after is_debug and before time_stamp. A debug text that can't be parsed
// therefore spoils a store halfway: the identifiers, versions, name and device filter come before
// it, the time stamp and the store flags after it. The booleans are spelled "true", "FALSE",
// "False" and "True" on purpose, so a full read also shows that letter case doesn't matter.
std::string StoreXml(const std::string& id, const std::string& extra = "", const std::string& debug = "True") {
    return "<store><ID>" + id + "</ID>"
           "<bundle_identifier>com.test." + id + "</bundle_identifier>"
           "<bundle_version>2.0.1</bundle_version><bundle_version_code>201</bundle_version_code>"
           "<apk_name>Test" + id + "</apk_name><build_version>201</build_version>"
           "<device_filter>3</device_filter><is_debug>" + debug + "</is_debug>" + extra +
           "<time_stamp>2024.01.02</time_stamp><is_goldspin>true</is_goldspin><is_rateinstore>FALSE</is_rateinstore>"
           "<linkrateinstore>market://x</linkrateinstore><idfanpapefacebook>page</idfanpapefacebook>"
           "<is_tapjoy>False</is_tapjoy><defaultlanguage>4</defaultlanguage><ischoiselanguage>True</ischoiselanguage>"
           "</store>";
}

// The stores text is zero or more StoreXml results joined together. The current store is just a
// name, so a test can name one that has no element.
std::string BuildXml(const std::string& current, const std::string& stores) {
    return "<?xml version=\"1.0\"?><build><curstore>" + current + "</curstore>" + stores + "</build>";
}

// Points the asset root at a temporary directory that holds no build file until a test calls
// Write, so a test that skips Write is testing the absent file.
class BuildConfigTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dg::Resources::SetAssetRoot(dir.path());
    }
    void Write(const std::string& xml) { dir.Write("Version/Build.xml", xml); }
    testing_support::TempDir dir;
    BuildConfig config;
};

// The where text names the store in a failure message, because one test runs these checks on two
// entries.
void ExpectDefaults(const ConfigStore& s, const char* where) {
    EXPECT_EQ(s.buildName, "Skarnet") << where;
    EXPECT_EQ(s.buildVersion, "000") << where;
    EXPECT_EQ(s.timeStamp, "0.0") << where;
    EXPECT_EQ(s.bundleVersion, "1.0.0") << where;
    EXPECT_EQ(s.bundleVersionCode, "1") << where;
    EXPECT_EQ(s.bundleIdentifier, BuildConfig::DEFAULT_BUNDLE_IDENTIFER()) << where;
    // The line above compares with the function that supplies the default, so it would also pass
    // if both were empty. This check rules that out.
    EXPECT_FALSE(s.bundleIdentifier.empty()) << where;
    EXPECT_EQ(s.deviceFilter, 0u) << where;
    EXPECT_FALSE(s.isDebug) << where;
    EXPECT_EQ(s.splitBuild, 0) << where;
}

TEST_F(BuildConfigTest, WithoutTheFileTheDefaultsStandAndGoogleIsCurrent) {
    // A false result still leaves a usable config: both built-in stores are filled in and Google
    // is current.
    EXPECT_FALSE(config.LoadConfig());
    EXPECT_TRUE(log.Contains("Fail to read configuration file: Version/Build"));
    EXPECT_EQ(config.currentStoreName(), "Google");
    ASSERT_EQ(config.dicConfigStore().size(), 2u);
    ExpectDefaults(config.dicConfigStore().at("Google"), "Google");
    ExpectDefaults(config.dicConfigStore().at("Apple"), "Apple");
}

TEST_F(BuildConfigTest, ReadsEveryFieldAndSwitchesToTheNamedStore) {
    // Google comes first and Apple is the current one, so a loader that stayed on its default or
    // took the first element would fail here. The extra text carries the three elements that
    // StoreXml leaves out.
    Write(BuildXml("Apple", StoreXml("Google") + StoreXml("Apple", "<split_build>2</split_build><low_res>1</low_res>"
                                                                   "<aab_file>1</aab_file>")));
    ASSERT_TRUE(config.LoadConfig());
    EXPECT_EQ(config.currentStoreName(), "Apple");
    const ConfigStore& s = config.currentConfigStore();
    EXPECT_EQ(s.bundleIdentifier, "com.test.Apple");
    EXPECT_EQ(s.bundleVersion, "2.0.1");
    EXPECT_EQ(s.bundleVersionCode, "201");
    EXPECT_EQ(s.buildName, "TestApple");
    EXPECT_EQ(s.buildVersion, "201");
    EXPECT_EQ(s.deviceFilter, 3u);
    EXPECT_TRUE(s.isDebug);
    EXPECT_EQ(s.splitBuild, 2);
    EXPECT_EQ(s.isLowRes, 1);
    EXPECT_EQ(s.isAab, 1);
    EXPECT_EQ(s.timeStamp, "2024.01.02");
    EXPECT_TRUE(s.isGoldSpin);
    EXPECT_FALSE(s.isRateInStore);
    EXPECT_EQ(s.linkRateInStore, "market://x");
    EXPECT_EQ(s.idFanpapeFacebook, "page");
    EXPECT_FALSE(s.isTapjoy);
    EXPECT_EQ(s.defaultLanguage, 4);
    EXPECT_TRUE(s.isChoiseLanguage);
}

// One config object goes through the cases in order, which also tests reloading. The second case
// leaves TestGoogle in the Google entry, yet the third expects Skarnet, so a load has to put the
// defaults back before it reads.
TEST_F(BuildConfigTest, CasesThatKeepGoogleCurrent) {
    struct Case {
        const char* name;
        std::string xml;
        bool loads;
        std::string googleBuildName; // what the Google entry holds afterwards
    };
    const Case cases[] = {
        {"current store has no element", BuildXml("Amazon", StoreXml("Google")), true, "TestGoogle"},
        {"bad boolean stops the parse", BuildXml("Apple", StoreXml("Google") + StoreXml("Apple", "", "yes")), false,
         "TestGoogle"},
        {"missing required child", BuildXml("Google", "<store><ID>Google</ID><bundle_identifier>x</bundle_identifier>"
                                                      "<bundle_version>9</bundle_version></store>"),
         false, "Skarnet"},
        {"not XML at all", "<build><curstore>Apple", false, "Skarnet"},
        {"no curstore", "<build>" + StoreXml("Apple") + "</build>", false, "Skarnet"},
    };
    for (const Case& c : cases) {
        Write(c.xml);
        // Without this, the failure line logged by the second case would satisfy the log check of
        // the later ones.
        log.Clear();
        EXPECT_EQ(config.LoadConfig(), c.loads) << c.name;
        EXPECT_EQ(config.currentStoreName(), "Google") << c.name;
        EXPECT_EQ(config.dicConfigStore().at("Google").buildName, c.googleBuildName) << c.name;
        EXPECT_EQ(log.Contains("Fail to read configuration file: Version/Build"), !c.loads) << c.name;
    }
}

TEST_F(BuildConfigTest, AFailedParseKeepsWhatWasReadBeforeIt) {
    // The second store fails at is_debug: its fields before that are set, those after keep their values.
    Write(BuildXml("Apple", StoreXml("Google") + StoreXml("Apple", "", "maybe")));
    EXPECT_FALSE(config.LoadConfig());
    // Fetched by name, since a failed parse doesn't make Apple the current store. TestApple and 3
    // differ from the defaults Skarnet and 0, which proves that they came from the file.
    const ConfigStore& apple = config.dicConfigStore().at("Apple");
    EXPECT_EQ(apple.buildName, "TestApple");
    EXPECT_EQ(apple.deviceFilter, 3u);
    EXPECT_EQ(apple.timeStamp, "0.0") << "read after the failure: the default stays";
}

TEST_F(BuildConfigTest, AStoreFirstMetInTheFileStartsEmptyNotFromTheDefaults) {
    Write(BuildXml("Amazon", StoreXml("Amazon")));
    ASSERT_TRUE(config.LoadConfig());
    EXPECT_EQ(config.currentStoreName(), "Amazon");
    // StoreXml writes no split_build or aab_file here, so these elements are optional and read as
    // 0 for a store without built-in defaults.
    EXPECT_EQ(config.currentConfigStore().splitBuild, 0);
    EXPECT_EQ(config.currentConfigStore().isAab, 0);
    // The built-in Google and Apple entries remain beside the new Amazon one.
    EXPECT_EQ(config.dicConfigStore().size(), 3u);
}

// Unlike LoadConfig, this form reports success for an absent file and leaves Google current.
TEST_F(BuildConfigTest, TheFileFormOnlyReadsAFileThatExists) {
    EXPECT_TRUE(config.LoadConfigFile(dir.path() / "absent.xml"));
    EXPECT_EQ(config.currentStoreName(), "Google");
    dir.Write("build.xml", BuildXml("Apple", StoreXml("Apple")));
    EXPECT_TRUE(config.LoadConfigFile(dir.path() / "build.xml"));
    EXPECT_EQ(config.currentStoreName(), "Apple");
}

TEST(ShippedBuildFileTest, TheShippedFileLoadsWhenPresent) {
    dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
    // The skip ends the test here. Going on without the file would fail, because LoadConfig
    // returns false when it finds none.
    if (!dg::Resources::FindFile("Version/Build")) GTEST_SKIP() << "no shipped build file";
    BuildConfig config;
    EXPECT_TRUE(config.LoadConfig());
}

} // namespace
