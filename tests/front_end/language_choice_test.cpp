// The player's language: the game state makes the stored one current at start-up and the labels follow at once;
// the language list's buttons mark the player's language; location names come out in it.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "front_end/LanguageElement.h"
#include "front_end/LocalizationManager.h"
#include "front_end/LocalizedText.h"
#include "game/ProfileFixture.h"

namespace {

using KelProject::LANGUAGE;
using KelProject::LanguageElement;
using KelProject::LocalizationManager;
using KelProject::LocalizedText;

// The game state with the shipped English, German and French tables.
class LanguageChoiceTest : public profile_test::ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        auto* go = dg::GameObject::Create("Texts");
        go->SetActive(false); // the tables are set before the manager wakes and reads them
        texts = go->AddComponent<LocalizationManager>();
        texts->ArrTextAsset = {"", "Config/Localization/English", "Config/Localization/German", "",
                               "Config/Localization/French"};
        go->SetActive(true);
        canvas = dg::GameObject::Create("Canvas");
        canvas->AddComponent<dg::Canvas>();
    }

    dg::GameObject* CanvasChild(const std::string& name) {
        auto* go = dg::GameObject::Create(name);
        go->transform()->SetParent(canvas->transform(), false);
        return go;
    }

    LocalizationManager* texts = nullptr;
    dg::GameObject* canvas = nullptr;
};

TEST_F(LanguageChoiceTest, TheStoredLanguageIsMadeCurrentAtStartUpAndLabelsFollowAtOnce) {
    dg::PlayerPrefs::SetInt("isAutoDetectCoutryDone", 1);
    dg::PlayerPrefs::SetString("langCurrent", "DE");
    auto* play = CanvasChild("Play");
    auto* text = play->AddComponent<dg::Text>();
    play->AddComponent<LocalizedText>()->key = "UI_BUTTON_PLAY";
    dg::Engine::Step(); // the game state's start makes German current before the label's first frame ends
    dg::Engine::Step(51);
    ASSERT_EQ(texts->curLang, LANGUAGE::DE);
    ASSERT_EQ(text->text, "Spielen");
    // A later start-up with another stored language reloads the label with no wait.
    dg::PlayerPrefs::SetString("langCurrent", "FR");
    system->DetectLangToCountryCode();
    EXPECT_EQ(text->text, "Jouer");
}

TEST_F(LanguageChoiceTest, TheLanguageListMarksThePlayersLanguage) {
    struct Button {
        LanguageElement* element;
        dg::Image* mark;
        dg::Text* label;
    };
    auto make = [&](LANGUAGE lang, const char* title, const char* shown) {
        auto* go = CanvasChild(title);
        auto* element = go->AddComponent<LanguageElement>();
        auto* markObject = CanvasChild(std::string(title) + " mark");
        auto* mark = markObject->AddComponent<dg::Image>();
        mark->color = dg::Color(0.5f, 0.5f, 0.5f, 0.5f);
        auto* label = go->AddComponent<dg::Text>();
        label->text = shown;
        element->lang = lang;
        element->txtTitle = title;
        element->imgLang = mark;
        element->txtLang = label;
        return Button{element, mark, label};
    };
    Button english = make(LANGUAGE::EN, "English", "");
    Button german = make(LANGUAGE::DE, "Deutsch", "");
    Button accept = make(LANGUAGE::ACCEPT, "OK", "Confirm");
    dg::Engine::Step(); // the game state's start makes the system's language the player's
    profile().LangCurrent = LANGUAGE::DE;
    dg::Engine::Step();
    EXPECT_EQ(german.mark->color, dg::Color(1, 1, 1, 1));
    EXPECT_EQ(english.mark->color, dg::Color(1, 1, 1, 0));
    EXPECT_EQ(accept.mark->color, dg::Color(0.5f, 0.5f, 0.5f, 0.5f)) << "the confirm button's image keeps its colour";
    EXPECT_EQ(english.label->text, "English") << "an empty label shows the language's name";
    EXPECT_EQ(accept.label->text, "Confirm") << "a label with a text keeps it";
    profile().LangCurrent = LANGUAGE::EN;
    dg::Engine::Step();
    EXPECT_EQ(german.mark->color, dg::Color(1, 1, 1, 0));
    EXPECT_EQ(english.mark->color, dg::Color(1, 1, 1, 1));
}

TEST_F(LanguageChoiceTest, LocationNamesComeOutInTheCurrentLanguage) {
    texts->LoadLocalizedText(LANGUAGE::DE, true);
    struct Case {
        const char* level;
        const char* shown;
    };
    const Case cases[] = {{"Hospital 2", "Krankenhaus 2"}, {"Prison", "Gefängnis"},  {"Subway 1", "U-Bahn 1"},
                          {"Alley", "Gasse"},              {"Slum 3", "Elendsviertel 3"}, {"Bridge", "Brücke"},
                          {"Lab", "Labor"},                {"Harbor 4", "Hafen 4"}};
    for (const Case& c : cases) EXPECT_EQ(system->GetLevelNameLoc(c.level), c.shown) << c.level;
}

} // namespace
