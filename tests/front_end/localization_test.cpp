// The menu texts: how a language table reads, how a language is made current, and how the labels of a scene
// (a canvas text and a 3D text mesh) fill themselves from it and follow a change of language.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "front_end/LocalizationManager.h"
#include "front_end/LocalizedText.h"
#include "support/EngineFixture.h"

namespace {

using KelProject::LANGUAGE;
using KelProject::LocalizationManager;
using KelProject::LocalizedText;

// Checks the path of a menu text from table to label. The manager parses its tables into
// dicAllData when it wakes, LoadLocalizedText makes one of them current, and labels look up their
// key with GetLocalizedValue, fill in values and apply their case options. A label takes its text
// in its first frame if a language is current by then, and otherwise checks again in steps of game
// time; later a forced load, SetKey or enabling refills it. Many tests therefore turn on whether
// the language is loaded before or after the first Step.
TEST(LocalizationTable, ReadsKeyTabTextRowsAfterTwoHeaderRows) {
    // The header rows are skipped whatever they hold, even when they look like texts.
    auto table = LocalizationManager::ParseTable("A\theader one\nB\theader two\n"
                                                 "A\tfirst\tignored column\n"
                                                 "LINES\tone\\ntwo\\n\n"
                                                 "CR\twindows\r\n"
                                                 "CR_LAST\ttext\tcomment\r\n"
                                                 "no tab here\n"
                                                 "EMPTY\t\n"
                                                 "A\tsecond\n");
    // The row without a tab leaves no entry, while a key with a tab and nothing after it stays
    // with an empty text. Fields are cut at tabs, so the comment column of CR_LAST takes the
    // carriage return with it and the text is left without one.
    EXPECT_EQ(table, (LocalizationManager::Table{{"A", "second"},
                                                 {"LINES", "one\ntwo\n"},
                                                 {"CR", "windows\r"},
                                                 {"CR_LAST", "text"},
                                                 {"EMPTY", ""}}))
        << "a later row of a key wins, \"\\n\" is a line break and a carriage return stays part of its field";
    EXPECT_TRUE(LocalizationManager::ParseTable("only\ttwo\nheader\trows").empty());
    EXPECT_EQ(LocalizationManager::ParseTable("h|h|K\tv", '|'), (LocalizationManager::Table{{"K", "v"}}))
        << "rows end at the manager's row separator";
}

// A scene with the manager (tables of English, German and French from the asset folder; no Japanese one) and
// two labels: a canvas text under a canvas and a 3D text mesh, plus a hidden canvas label.
class LocalizationTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The row naming the language is the second of the two skipped header rows, so PLAY is the
        // first text read. BOTH gets longer from English to German to French, which the
        // longest-text test uses.
        assets.Write("Config/Localization/English.txt",
                     "key\ttext\nEnglish\t\nPLAY\tPlay\nWELCOME\tWelcome, {0}{1}\nBOTH\tEnglish both\n");
        assets.Write("Config/Localization/German.txt",
                     "key\ttext\nDeutsch\t\nPLAY\tSpielen\nWELCOME\tWillkommen, {0}{1}\nBOTH\tDeutsch beide\n"
                     "ONLY_DE\tNur deutsch\n");
        assets.Write("Config/Localization/French.txt",
                     "key\ttext\nFrançais\t\nPLAY\tJouer\nWELCOME\tBienvenue, {0}{1}\nBOTH\tFrançais tous deux\n");
        assets.Write("Scenes/build.json", R"({"scenes": ["Texts"]})");
        // The position in ArrTextAsset is the LANGUAGE value: 1 is EN, 2 DE, 4 FR and 6 JP. No
        // Japanese file is written, which gives the tests a language that can be asked for but has
        // no table.
        assets.Write("Scenes/Texts.json", R"({"objects": [
            {"name": "Texts", "components": [{"type": "LocalizationManager", "ArrTextAsset":
                ["", "Config/Localization/English", "Config/Localization/German", "", "Config/Localization/French",
                 "", "Config/Localization/Japanese"]}]},
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "authored"},
                                                 {"type": "LocalizedText", "key": "PLAY"}]},
                {"name": "Hidden", "active": false, "components": [{"type": "RectTransform"},
                    {"type": "Text", "text": "authored"}, {"type": "LocalizedText", "key": "PLAY"}]}]},
            {"name": "Sign", "components": [{"type": "TextMesh", "text": "authored"},
                                            {"type": "LocalizedText", "key": "WELCOME"}]}]})");
        dg::Resources::SetAssetRoot(assets.path());
        dg::SceneManager::ReloadBuildList();
        ASSERT_TRUE(dg::SceneManager::LoadSceneImmediate(0));
        ASSERT_TRUE(dg::SceneManager::LastLoadErrors().empty()) << dg::SceneManager::LastLoadErrors().front();
        // Loading the scene wakes the manager, so the instance is set and the tables are read
        // before a frame has run. The labels do not start until the first Step, which leaves each
        // test free to choose the language before or after it.
        texts = LocalizationManager::instance.get();
        ASSERT_NE(texts, nullptr);
        title = dg::GameObject::Find("Canvas/Title");
        sign = dg::GameObject::Find("Sign");
        hidden = title->transform()->parent()->Find("Hidden")->gameObject();
    }

    std::string Title() const { return title->GetComponent<dg::Text>()->text; }
    std::string Sign() const { return sign->GetComponent<dg::TextMesh>()->text; }
    LocalizedText& Label(dg::GameObject* go) const { return *go->GetComponent<LocalizedText>(); }

    // Makes German current before the labels' first frame, so that they bind at once.
    void StartInGerman() {
        texts->LoadLocalizedText(LANGUAGE::DE, true);
        dg::Engine::Step();
    }

    testing_support::TempDir assets;
    LocalizationManager* texts = nullptr;
    dg::GameObject* title = nullptr;
    dg::GameObject* sign = nullptr;
    dg::GameObject* hidden = nullptr;
};

TEST_F(LocalizationTest, ALanguageIsMadeCurrentAndOneWithoutATableKeepsTheLast) {
    EXPECT_EQ(texts->dicAllData.size(), 3u) << "the missing Japanese table and the empty elements are skipped";
    EXPECT_TRUE(log.Contains("no text resource \"Config/Localization/Japanese\""));
    // Waking reads the tables but makes none of them current; that takes the first
    // LoadLocalizedText.
    EXPECT_EQ(texts->curLang, LANGUAGE::ACCEPT);
    EXPECT_FALSE(texts->LoadTextDone);
    texts->LoadLocalizedText(LANGUAGE::DE, false);
    EXPECT_TRUE(texts->LoadTextDone);
    EXPECT_EQ(texts->GetLocalizedValue("PLAY"), "Spielen");
    EXPECT_EQ(texts->GetLocalizedValue("PLAY", true), "Play") << "the English table is refreshed too";
    texts->LoadLocalizedText(LANGUAGE::JP, true);
    EXPECT_TRUE(log.Contains("Resources string not found, use last lang."));
    // curLang moves on to JP although the German table is still in use, so it names the language
    // last asked for, which need not be the one shown.
    EXPECT_EQ(texts->curLang, LANGUAGE::JP);
    EXPECT_EQ(texts->GetLocalizedValue("PLAY"), "Spielen") << "the last table stays";
}

TEST_F(LocalizationTest, AMissingOrBlankKeyAndAKeyOnlyInAnotherLanguage) {
    StartInGerman();
    struct Case {
        const char* key;
        bool forceEN;
        const char* shown;
        const char* logged;
    };
    // ONLY_DE is in the German table alone, so the forced English lookup misses it. An unknown key
    // gives the not-found text with the key, but an empty or blank key gives an empty text and a
    // different log line.
    const Case cases[] = {
        {"ONLY_DE", false, "Nur deutsch", nullptr},
        {"ONLY_DE", true, "Localized text not found ONLY_DE", " +++ Key not found: ONLY_DE"},
        {"QUIT", false, "Localized text not found QUIT", " +++ Key not found: QUIT"},
        {"", false, "", "Key invalid"},
        {" \t", true, "", "Key invalid"},
    };
    for (const Case& c : cases) {
        log.Clear();
        EXPECT_EQ(texts->GetLocalizedValue(c.key, c.forceEN), c.shown) << '"' << c.key << '"';
        if (c.logged) EXPECT_TRUE(log.Contains(c.logged)) << '"' << c.key << '"';
        else EXPECT_TRUE(log.lines().empty()) << '"' << c.key << '"';
    }
    // An English label with a German-only key shows the not-found text: there is no fall-back between tables.
    Label(title).ForceEN = true;
    // SetKey fills the label at once, so ForceEN has to be set before it.
    Label(title).SetKey("ONLY_DE");
    EXPECT_EQ(Title(), "Localized text not found ONLY_DE");
    texts->missingTextString = "??";
    Label(title).SetKey("QUIT");
    EXPECT_EQ(Title(), "?? QUIT");
}

TEST_F(LocalizationTest, LabelsWaitForTheFirstLanguageASecondOfGameTimeAtATime) {
    dg::Engine::Step(); // the labels' first frame: no language yet
    texts->LoadLocalizedText(LANGUAGE::DE, true);
    EXPECT_EQ(Title(), "authored") << "a forced load does not bind a waiting label";
    // The labels check 1 s of game time after their first frame (50 frames of 0.02 s), not every frame.
    dg::Engine::Step(45);
    EXPECT_EQ(Title(), "authored");
    EXPECT_EQ(Sign(), "authored");
    // 45 frames are 0.9 s, short of the check; 55 are 1.1 s, past it. The margin on both sides
    // keeps the test from hanging on one exact frame.
    dg::Engine::Step(10);
    EXPECT_EQ(Title(), "Spielen") << "the canvas text of its object";
    EXPECT_EQ(Sign(), "Willkommen, ") << "the text mesh of an object without a canvas text";
}

TEST_F(LocalizationTest, TheWaitCountsGameTime) {
    dg::Engine::Step();
    dg::Time::set_timeScale(0.f);
    texts->LoadLocalizedText(LANGUAGE::FR, true);
    // At scale 0 these 100 frames add no game time. The 45 frames after the pause then give 0.9 s
    // and the last 10 make it 1.1 s.
    dg::Engine::Step(100);
    EXPECT_EQ(Title(), "authored") << "paused game time holds the check back";
    dg::Time::set_timeScale(1.f);
    dg::Engine::Step(45);
    EXPECT_EQ(Title(), "authored");
    dg::Engine::Step(10);
    EXPECT_EQ(Title(), "Jouer");
}

TEST_F(LocalizationTest, ALabelHiddenWhileItWaitedBindsWhenShownAgain) {
    dg::Engine::Step();
    title->SetActive(false); // stops its waiting routine
    texts->LoadLocalizedText(LANGUAGE::DE, true);
    // 60 frames are 1.2 s, enough for a check, but the hidden label's routine was stopped.
    // Enabling has to fill the label itself, which is why no Step follows it.
    dg::Engine::Step(60);
    title->SetActive(true);
    EXPECT_EQ(Title(), "Spielen");
}

TEST_F(LocalizationTest, AForcedLoadRefillsActiveLabelsAndOnlyWhenTheLanguageChanges) {
    StartInGerman();
    ASSERT_EQ(Title(), "Spielen");
    Label(sign).SetKey("WELCOME", "Ana", "!");
    EXPECT_EQ(Sign(), "Willkommen, Ana!");
    // This text marks the label: a reload would overwrite it with a table's text, so finding it
    // later proves that none took place.
    title->GetComponent<dg::Text>()->text = "changed by hand";
    texts->LoadLocalizedText(LANGUAGE::DE, true);
    EXPECT_EQ(Title(), "changed by hand") << "the current language made current again reloads nothing";
    EXPECT_EQ(Sign(), "Willkommen, Ana!");
    texts->LoadLocalizedText(LANGUAGE::EN, false);
    EXPECT_EQ(Title(), "changed by hand") << "without forceLoad the labels keep their texts";
    texts->LoadLocalizedText(LANGUAGE::FR, true);
    EXPECT_EQ(Title(), "Jouer");
    // The values given to SetKey serve that one fill and are not used again, so a caller has to
    // pass them anew after a language change.
    EXPECT_EQ(Sign(), "Bienvenue, ") << "a forced reload shows the text with empty values";
    EXPECT_EQ(hidden->GetComponent<dg::Text>()->text, "authored") << "an inactive label is left alone";
    hidden->SetActive(true);
    // This label has not run before, so it needs its first frame; one that has already started
    // refills on enabling without a Step, as the sign does below.
    dg::Engine::Step();
    EXPECT_EQ(hidden->GetComponent<dg::Text>()->text, "Jouer") << "and fills itself once it runs";
    Label(sign).SetKey("WELCOME", "Ana", "");
    sign->SetActive(false);
    sign->SetActive(true);
    EXPECT_EQ(Sign(), "Bienvenue, ") << "enabling reloads with empty values too";
}

TEST_F(LocalizationTest, SetKeyValuesAndTheCaseOptions) {
    StartInGerman();
    // The options rank in the order of these fields, and the first one set decides: all four give
    // upper case, the last three lower case, the last two a capital for each word. The sentence
    // option also lowers the rest, so "ÖZTÜRK" becomes "öztürk".
    struct Case {
        const char* name;
        bool upper, lower, firstWord, firstSentence;
        const char* shown;
    };
    // "Willkommen, {0}{1}" with "élodie ÖZTÜRK" and " und co": the values take the case of the whole text.
    const Case cases[] = {
        {"no option", false, false, false, false, "Willkommen, élodie ÖZTÜRK und co"},
        {"upper case", true, false, false, false, "WILLKOMMEN, ÉLODIE ÖZTÜRK UND CO"},
        {"lower case", false, true, false, false, "willkommen, élodie öztürk und co"},
        {"first words", false, false, true, false, "Willkommen, Élodie Öztürk Und Co"},
        {"first of the sentence", false, false, false, true, "Willkommen, élodie öztürk und co"},
        {"upper case comes first", true, true, true, true, "WILLKOMMEN, ÉLODIE ÖZTÜRK UND CO"},
        {"then lower case", false, true, true, true, "willkommen, élodie öztürk und co"},
        {"then first words", false, false, true, true, "Willkommen, Élodie Öztürk Und Co"},
    };
    LocalizedText& label = Label(sign);
    for (const Case& c : cases) {
        label.UpperCase = c.upper;
        label.LowerCase = c.lower;
        label.UpperFirstWordCase = c.firstWord;
        label.UpperFirstSenceCase = c.firstSentence;
        label.SetKey("WELCOME", "élodie ÖZTÜRK", " und co");
        EXPECT_EQ(Sign(), c.shown) << c.name;
    }
    EXPECT_EQ(label.key, "WELCOME");
    label.UpperCase = true;
    texts->TestGetTextLongest = false;
    // The key goes into the German table and into localizedText, so it is found whichever of them
    // the lookup uses. The two first-letter options are still set from the last case, but
    // UpperCase comes before them.
    texts->dicAllData[LANGUAGE::DE]["BRACE"] = "{0} of {2} {";
    texts->localizedText["BRACE"] = "{0} of {2} {";
    label.SetKey("BRACE", "one");
    EXPECT_EQ(Sign(), "ONE OF {2} {") << "a brace that is no placeholder of the two values stays as it is";
}

TEST(LocalizedTextCase, FirstWordAndFirstSentenceToUpper) {
    struct Case {
        const char* text;
        const char* firstWord;
        const char* firstSentence;
    };
    // Both functions lower the rest of the text. A word begins after a space, not after a line
    // break or a tab. The sentence form raises the very first character and nothing else, so a
    // leading space or a digit there leaves the first word small.
    const Case cases[] = {
        {"", "", ""},
        {"hELLO wORLD", "Hello World", "Hello world"},
        {"two  spaces  here", "Two  Spaces  Here", "Two  spaces  here"},
        {" leading space", " Leading Space", " leading space"},
        {"line\nbreak tab\tnext", "Line\nbreak Tab\tnext", "Line\nbreak tab\tnext"},
        {"ÉCOLE ÜBER straße", "École Über Straße", "École über straße"},
        {"привет МИР", "Привет Мир", "Привет мир"},
        {"istanbul İZMİR", "Istanbul Izmir", "Istanbul izmir"}, // en-US rules, not the Turkish ones
        {"3 zombies LEFT", "3 Zombies Left", "3 zombies left"},
        {"ゾンビ x", "ゾンビ X", "ゾンビ x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalizedText::FirstWordToUpper(c.text), c.firstWord) << c.text;
        EXPECT_EQ(LocalizedText::FirstSeneToUpper(c.text), c.firstSentence) << c.text;
    }
}

TEST_F(LocalizationTest, TheTestModeAnswersTheLongestTextOfAnyLanguage) {
    texts->dicAllData[LANGUAGE::EN]["GREET"] = "Hello";
    texts->dicAllData[LANGUAGE::DE]["GREET"] = "Grüße"; // as many characters, more bytes: the first one stays
    // With 16 characters against 4 in English and 7 in German, the French text wins for PLAY; for
    // BOTH the lengths are 12, 13 and 18.
    texts->dicAllData[LANGUAGE::FR]["PLAY"] = "Jouer maintenant";
    texts->TestGetTextLongest = true;
    texts->LoadLocalizedText(LANGUAGE::DE, true);
    EXPECT_EQ(texts->GetLocalizedValue("GREET"), "Hello");
    EXPECT_EQ(texts->GetLocalizedValue("PLAY", true), "Jouer maintenant") << "English plays no part in the test mode";
    EXPECT_EQ(texts->GetLocalizedValue("ONLY_DE"), "Nur deutsch");
    EXPECT_EQ(texts->GetLocalizedValue("BOTH"), "Français tous deux");
    EXPECT_EQ(texts->GetLocalizedValue("QUIT"), "Localized text not found QUIT");
    // At 24 characters this would beat the French 16 if the longest texts were gathered again.
    texts->dicAllData[LANGUAGE::EN]["PLAY"] = "Play it again, and again";
    EXPECT_EQ(texts->GetLocalizedValue("PLAY"), "Jouer maintenant") << "built once, on first use";
    dg::Engine::Step();
    EXPECT_EQ(Title(), "Jouer maintenant") << "labels show the longest text too";
}

TEST_F(LocalizationTest, AllCharactersOnceInOrderOfFirstUse) {
    // A table is ordered by key, so A's "aab" comes before B's "bä" although B is the first row.
    // English gives z, ä and the line break; German adds a and b, as its ä is already there: 5
    // characters in 6 bytes.
    texts->dicAllData = {{LANGUAGE::DE, LocalizationManager::ParseTable("h\nh\nB\tbä\nA\taab\n")},
                         {LANGUAGE::EN, LocalizationManager::ParseTable("h\nh\nZ\tzä\\n\n")}};
    EXPECT_EQ(texts->GetAllCharacter(), "z\xC3\xA4\nab") << "English (1) before German (2), keys in table order";
    EXPECT_TRUE(log.Contains("5 characters"));
}

TEST_F(LocalizationTest, ASecondManagerInALaterSceneRemovesItself) {
    dg::Engine::Step();
    texts->LoadLocalizedText(LANGUAGE::FR, false);
    // The same scene is loaded again, so it brings a manager of its own. The frames that follow
    // carry out the load and let the second manager go.
    ASSERT_TRUE(dg::SceneManager::LoadScene(0));
    dg::Engine::Step(2);
    EXPECT_EQ(LocalizationManager::instance.get(), texts) << "the first manager is kept across the load";
    EXPECT_EQ(dg::FindObjectsOfType<LocalizationManager>().size(), 1u);
    EXPECT_EQ(texts->GetLocalizedValue("PLAY"), "Jouer");
}

TEST_F(LocalizationTest, ATestSetupMakesItsLanguageCurrentAtCreation) {
    // SetUp's manager has to go first, or the new one would find it and remove itself. The
    // fixture's pointers belong to the scene before the reset, so the test goes through instance
    // and Find.
    dg::Engine::Reset();
    assets.Write("Scenes/Texts.json", R"({"objects": [
        {"name": "Texts", "components": [{"type": "LocalizationManager", "IsTestSetup": true, "LangTestSetup": "DE",
            "ArrTextAsset": ["", "Config/Localization/English", "Config/Localization/German"]}]},
        {"name": "Title", "components": [{"type": "Text"}, {"type": "LocalizedText", "key": "PLAY"}]}]})");
    ASSERT_TRUE(dg::SceneManager::LoadSceneImmediate(0));
    ASSERT_TRUE(LocalizationManager::instance);
    EXPECT_EQ(LocalizationManager::instance->curLang, LANGUAGE::DE);
    dg::Engine::Step();
    EXPECT_EQ(dg::GameObject::Find("Title")->GetComponent<dg::Text>()->text, "Spielen") << "bound at once";
}

} // namespace
