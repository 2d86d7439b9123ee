// The map menu: turning the table, choosing and playing a location, the play button's states, the refusals, the
// bases, the locked second city, the reset button, the developer language ring and when the menu shows.
#include <cmath>

#include "campaign/MapMenuFixture.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "front_end/VRController.h"
#include "services/AdsController.h"

namespace map_menu_test {
namespace {

using S = KelProject::EventBus::ButtonEvent::State;

// ---- the table -------------------------------------------------------------------------------------------

// A finger on the table: down at x = 640, one drag step to 640 - step, released there.
void DragAndRelease(VRButton& table, float step) {
    // Queued input takes effect with the next Step, so each handler is called after the Step that
    // delivers its mouse position. The release comes in the same frame as the drag, while that
    // frame's movement still counts as the last step. The button itself is let go on the following
    // Step.
    dg::Input::QueueMouseMove({640.f, 360.f});
    dg::Input::QueueMouseButton(0, true);
    dg::Engine::Step();
    table.OnMouseDown();
    dg::Input::QueueMouseMove({640.f - step, 360.f});
    dg::Engine::Step();
    table.OnMouseDrag();
    table.OnMouseUp();
    dg::Input::QueueMouseButton(0, false);
}

TEST_F(MapMenuTest, ReleasingTheTableKeepsItTurningByAFifteenthLessEachFrame) {
    struct Case {
        const char* name;
        float step;                  // pixels of the last drag step, leftward
        // Each amount is 14/15 of the one before: 30 gives 28, 28 gives 26.1333, and that gives
        // 24.3911.
        std::vector<float> amounts;  // the inertia amount on the frames after the release
    } cases[] = {
        {"a 30-pixel step", 30.f, {28.f, 26.1333f, 24.3911f, 22.7650f}},
        {"the same step rightward", -30.f, {28.f, 26.1333f, 24.3911f, 22.7650f}},
        {"a step of nothing", 0.f, {}},
    };
    // The table is turned through the button on the city's base, the same way a finger on it would
    // do.
    auto* table = cityBase->GetComponent<VRButton>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float before = Angle();
        DragAndRelease(*table, c.step);
        // The drag step itself is eased half-way: 0.5 x 5 x step x frame time.
        EXPECT_NEAR(Angle() - before, 0.5f * 5.f * c.step * 0.02f, 1e-4f);
        // The view is turned 10 degrees further than the stored angle. Adding 360 before the
        // remainder keeps a slightly negative angle within 0 to 360, the range in which the view
        // reports it.
        EXPECT_NEAR(view->transform()->localEulerAngles().y, std::fmod(Angle() + 10.f + 360.f, 360.f), 1e-3f);
        // The amount is positive for both directions, so the direction has to be kept apart from
        // it.
        const float sign = c.step < 0.f ? -1.f : 1.f;
        for (float amount : c.amounts) {
            const float last = Angle();
            dg::Engine::Step();
            EXPECT_NEAR(menu->valueScroll, amount, 1e-3f);
            // With the first amount of 28 this is 0.5 x 5 x 28 x 0.02, a turn of 1.4 degrees in
            // the frame.
            EXPECT_NEAR(Angle() - last, sign * 0.5f * 5.f * amount * 0.02f, 1e-4f);
        }
        int frames = 0;
        // Taking off a fifteenth never gives exactly 0: 30 would still be about 0.02 after 104
        // frames. The loop therefore ends only because the small rest is cut off, and the limit
        // keeps a failure from running for ever.
        while (menu->valueScroll > 0.f && frames < 100) {
            dg::Engine::Step();
            ++frames;
        }
        EXPECT_LT(frames, 100) << "the inertia runs out";
        const float rest = Angle();
        dg::Engine::Step(3);
        EXPECT_FLOAT_EQ(Angle(), rest) << "and the table stops";
    }
}

TEST_F(MapMenuTest, ANewDragStopsEveryInertia) {
    auto* table = cityBase->GetComponent<VRButton>();
    DragAndRelease(*table, 30.f);
    DragAndRelease(*table, 20.f); // a second inertia shares the amount with the first
    dg::Engine::Step();
    ASSERT_GT(menu->valueScroll, 0.f);
    menu->SetMapScroll(5.f, false, false);
    // Taken after the call, because the new drag step may turn the table itself; what is tested is
    // that nothing turns it later.
    const float after = Angle();
    dg::Engine::Step(5);
    EXPECT_EQ(menu->valueScroll, 0.f);
    EXPECT_FLOAT_EQ(Angle(), after) << "no routine turns the table any more";
}

TEST_F(MapMenuTest, TheScrollButtonsSwipeTheTableAlongTheCurve) {
    // On a straight curve half of the time is half of the way, which makes the angles below easy
    // to predict.
    menu->curve = dg::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    // Nothing but its name and its place under the menu's root ties this button to the map menu,
    // so the name is part of the rule.
    auto* right = dg::GameObject::Create("Map_ScrollRight");
    right->transform()->SetParent(root->transform(), false);
    right->AddComponent<dg::BoxCollider>();
    auto* button = right->AddComponent<VRButton>();
    dg::Engine::Step();
    const float start = Angle();
    button->OnGazeEnter();
    EXPECT_FLOAT_EQ(button->looking(), 1.5f) << "pointing at it starts its dwell";
    button->OnGazeTrigger();
    // 25 frames of 0.02 s are 0.5 s, so 20 of the 40 degrees are done. The 30 frames after that
    // pass the end at 1 s, and the angle must not go beyond 40.
    dg::Engine::Step(25); // half of the one-second swipe
    EXPECT_NEAR(Angle() - start, 20.f, 1e-3f);
    dg::Engine::Step(30);
    EXPECT_NEAR(Angle() - start, 40.f, 1e-3f);
}

// ---- choosing and playing ----------------------------------------------------------------------------

TEST_F(MapMenuTest, ChoosingALocationOnceSelectsItAndTwiceStartsItsBattle) {
    auto* ads = dg::GameObject::Create("Ads")->AddComponent<KelProject::AdsController>();
    // A value of 0 means open but not won, so the location can be played.
    SetValue(21, 0);
    Choose("Prison_1");
    EXPECT_EQ(menu->vrMapMenulocationModel, ModelOf("Prison_1"));
    EXPECT_TRUE(ModelOf("Prison_1")->isHighLight);
    EXPECT_TRUE(menu->btnPlay->activeSelf());
    EXPECT_EQ(menu->txtPlay->text, "PLAY");
    EXPECT_FALSE(BattleRequested(21));

    Choose("Prison_1");
    EXPECT_TRUE(BattleRequested(21));
    EXPECT_FALSE(menu->btnPlay->activeSelf());
    EXPECT_EQ(menu->vrMapMenulocationModel, nullptr) << "the selection goes with the battle";
    EXPECT_FALSE(ModelOf("Prison_1")->isHighLight);
    // The menu drops its selection, but the system keeps the model, so that a battle without a
    // result can be offered again on the map.
    EXPECT_EQ(system->lastLocationView, ModelOf("Prison_1"));
    EXPECT_EQ(ads->playingBattleCounter, 1);
}

TEST_F(MapMenuTest, ThePlayButtonShowsTheSelectedLocationsState) {
    struct Case {
        const char* name;
        std::int32_t value;
        std::int32_t cooldown;
        const char* label;
        bool playable;
    } cases[] = {
        {"open", 0, 0, "PLAY", true},
        {"won", 3, 0, "PLAY", true},
        {"cooling down", 3, 90, "Cooling down", false},
        {"locked", -1, 0, "Out of reach", false},
    };
    // The list is given 40 entries first, so that the index 22 used next exists.
    system->userData->reachCashLoc.assign(40, 0);
    system->userData->SetReachCashLoc(22, 12345);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same location is chosen in all four cases. With the old selection still in place the
        // choice would be the second one and would try to start the battle.
        menu->vrMapMenulocationModel = nullptr;
        SetValue(22, c.value);
        SetCooldown(22, c.cooldown);
        Choose("Prison_2");
        EXPECT_EQ(menu->txtPlay->text, c.label);
        // A location that can be played has an orange label in full size; otherwise it is grey and
        // at 0.7 of the size.
        EXPECT_EQ(menu->txtPlay->color, c.playable ? dg::Color(1, 0.5f, 0, 1) : dg::Color(0.25f, 0.25f, 0.25f, 1));
        EXPECT_EQ(menu->txtPlay->transform()->localScale(), dg::Vector3::one() * (c.playable ? 1.f : 0.7f));
        EXPECT_EQ(menu->btnPlay->GetComponent<dg::Button>()->interactable, c.playable);
        EXPECT_FLOAT_EQ(menu->txtReach->color.a, c.playable ? 1.f : 0.25f);
        // The cash record is shown in all four cases, with a comma between the thousands. A
        // location that cannot be played only has it fainter.
        EXPECT_EQ(menu->txtReach->text, "Cash record 12,345");
    }
}

// The second choice of a location that cannot be played tells why, over the location, in the view's colour; the
// notice then fades in two seconds while it rises. Release builds keep these rules whatever useNewCheat says.
TEST_F(MapMenuTest, ARefusedBattleShowsItsNotice) {
    struct Case {
        const char* name;
        const char* location;
        std::int32_t id, value, cooldown;
        bool development, newCheat;
        const char* notice; // nullptr: no notice
        bool plays;
    } cases[] = {
        {"cooling down", "Prison_2", 22, 3, 125, false, true, "Cooling down!", false},
        {"a secured base", "Base_4", 4, 7, 0, false, true, "Secured!", false},
        {"locked", "Prison_1", 21, -1, 0, false, true, nullptr, false},
        {"cooling, developer build without the path", "Prison_2", 22, 3, 125, true, false, "Cooling down!", false},
        // Last: the battle it requests starts a load, which hides the menu.
        {"locked, developer path", "Prison_1", 21, -1, 0, true, true, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The developer path needs both switches: the fourth case has a developer build without
        // the cheat, and the first three have the cheat in a release build, and all of them keep
        // the refusal.
        dg::Build::SetDevelopmentForTests(c.development);
        KelProject::KelSystem::useNewCheat = c.newCheat;
        // Put back so that a battle asked for earlier cannot be taken for one of this case.
        system->gameNextState = KelProject::GameState::GAME_STATE_MAP;
        system->selectedMissionId = 0;
        menu->vrMapMenulocationModel = nullptr;
        // The notice is shared by the cases. Emptied here, it shows below whether this case wrote
        // a text.
        view->finishedLevelReach->color.a = 0.f;
        view->finishedLevelReach->text.clear();
        SetValue(c.id, c.value);
        SetCooldown(c.id, c.cooldown);
        // Two choices are needed: the first selects the location, the second tries to play it and
        // meets the refusal.
        Choose(c.location);
        Choose(c.location);
        EXPECT_EQ(BattleRequested(c.id), c.plays);
        if (!c.notice) {
            EXPECT_EQ(view->finishedLevelReach->text, "");
            continue;
        }
        dg::TextMesh& notice = *view->finishedLevelReach;
        EXPECT_EQ(notice.text, c.notice);
        // The base's notice takes the finished colour, the cooling location's the open colour.
        const dg::Color colour = c.id == 4 ? view->finishedEmission : view->openColor;
        EXPECT_EQ(notice.color, colour);
        const dg::Vector3 top = view->getTopPosition(*ModelOf(c.location));
        EXPECT_NEAR(notice.transform()->position().y, top.y + 0.2f, 1e-4f);
        // 50 frames are one second, half of the two-second fade, so the alpha is 0.5. In that time
        // the height goes from 0.2 to 0.3 above the top of the model.
        dg::Engine::Step(50);
        EXPECT_NEAR(notice.color.a, 0.5f, 1e-3f) << "half gone after a second";
        EXPECT_NEAR(notice.transform()->position().y, top.y + 0.3f, 1e-3f) << "risen by a tenth";
    }
}

TEST_F(MapMenuTest, TheFirstBaseWonWithoutAllSkullsIsNotPointedButCanBeChosenAndPlayed) {
    // 3 has the bits 1 and 2 but not 4, so the base is won without all its skulls.
    SetValue(4, 3);
    VRButton* base = Button("Base_4");
    base->OnGazeEnter();
    EXPECT_FLOAT_EQ(base->looking(), 0.f) << "no dwell";
    EXPECT_FALSE(ModelOf("Base_4")->isHighLight) << "no highlight";
    // The target is remembered even though neither a dwell nor a highlight shows it.
    EXPECT_EQ(menu->selectedTarget, ModelOf("Base_4"));
    base->OnGazeExit();

    Choose("Base_4");
    EXPECT_EQ(menu->vrMapMenulocationModel, ModelOf("Base_4"));
    EXPECT_FALSE(menu->btnPlay->activeSelf());
    // The menu refreshes its play button on each frame, so the button is checked once more after
    // one.
    dg::Engine::Step();
    EXPECT_FALSE(menu->btnPlay->activeSelf()) << "a base never gets its play button back";
    Choose("Base_4");
    EXPECT_TRUE(BattleRequested(4));
}

TEST_F(MapMenuTest, AnOpenLocationGetsADwellAndTheSecondBaseOnceWonCannotBeChosen) {
    SetValue(21, 0);
    Button("Prison_1")->OnGazeEnter();
    EXPECT_FLOAT_EQ(Button("Prison_1")->looking(), 1.5f);
    EXPECT_TRUE(ModelOf("Prison_1")->isHighLight);
    Button("Prison_1")->OnGazeExit();
    EXPECT_FALSE(ModelOf("Prison_1")->isHighLight);

    // Base_4 could still be chosen after a win; here even the first choice leaves the selection
    // empty.
    SetValue(131, 7);
    Choose("Base_131");
    EXPECT_EQ(menu->vrMapMenulocationModel, nullptr);
}

TEST_F(MapMenuTest, TheTutorialsFirstLocationHidesItsPlayButtonUntilTheNextFrame) {
    // The location is prepared by an empty level name together with the value 0; with its usual
    // name it would not be the tutorial's battle.
    locations[1]->levelName.clear(); // location 1 as the tutorial's first battle
    SetValue(1, 0);
    system->AddGameMoney(500);
    Choose("Hospital_1");
    EXPECT_FALSE(menu->btnPlay->activeSelf());
    dg::Engine::Step();
    EXPECT_TRUE(menu->btnPlay->activeSelf());
}

TEST_F(MapMenuTest, WhileTheTutorialForcesAGunUpgradeOnlyItsLocationCanBeChosen) {
    // Both locations are open, so the refusal of Prison_1 comes from the forced upgrade and not
    // from a lock.
    SetValue(1, 0);
    SetValue(21, 0);
    system->forceUpgradeGun = true;
    system->talkingDialog = 4;
    Choose("Prison_1");
    EXPECT_EQ(menu->vrMapMenulocationModel, nullptr);
    Choose("Hospital_1");
    EXPECT_EQ(menu->vrMapMenulocationModel, ModelOf("Hospital_1"));

    // Dropped so that the next choice of Hospital_1 is a first choice again. With dialogue 4 it
    // was accepted, with dialogue 7 it is refused as well.
    menu->vrMapMenulocationModel = nullptr;
    SetValue(4, 1);
    system->talkingDialog = 7;
    Choose("Hospital_1");
    EXPECT_EQ(menu->vrMapMenulocationModel, nullptr) << "nothing until the force flags clear";
}

// ---- cities ----------------------------------------------------------------------------------------------

TEST_F(MapMenuTest, TheSecondCityStaysLockedUntilTheFirstCitysLastLocationIsOpen) {
    // A win at the first base brings up the button to the next city.
    SetValue(4, 1);
    dg::Engine::Step();
    EXPECT_TRUE(menu->ObjBtnNextMap->activeSelf());
    EXPECT_EQ(menu->TxtNextMap->text, "City 2");
    EXPECT_FALSE(menu->ObjBtnPreMap->activeSelf());

    SetValue(21, 0);
    // The city index starts at 0 while the labels start at 1, so 1 is the one called City 2.
    system->userData->CurrentCity = 1;
    ArriveOnMap();
    EXPECT_TRUE(menu->cityIsLock);
    EXPECT_TRUE(menu->ObjPanelClearPreCity->activeSelf());
    Choose("Prison_1");
    EXPECT_EQ(menu->vrMapMenulocationModel, nullptr) << "nothing can be chosen";
    // Selection, hint and play button are all switched on by hand, so finding the last two off
    // after one frame shows that the menu hides them in a locked city.
    menu->vrMapMenulocationModel = ModelOf("Prison_1"); // even a selection left over
    view->hint1->gameObject()->SetActive(true);
    menu->btnPlay->SetActive(true);
    dg::Engine::Step();
    EXPECT_FALSE(menu->btnPlay->activeSelf());
    EXPECT_FALSE(view->hint1->gameObject()->activeSelf());
    EXPECT_TRUE(menu->ObjBtnPreMap->activeSelf());
    EXPECT_EQ(menu->TxtPreMap->text, "City 1");

    // Opening location 110 is enough to unlock the second city; it does not have to be won.
    SetValue(110, 0);
    ArriveOnMap();
    EXPECT_FALSE(menu->cityIsLock);
    EXPECT_FALSE(menu->ObjPanelClearPreCity->activeSelf());
}

// A game whose VR root holds one city's timetable offers no way to a second city.
TEST_F(MapMenuTest, NoButtonToASecondCityThatTheGameDoesNotHave) {
    auto* rootObject = dg::GameObject::Create("VRController");
    rootObject->SetActive(false); // never woken: only its city list is read
    // This local variable hides the fixture's root of the same name for the rest of the test.
    auto* root = rootObject->AddComponent<KelProject::VRController>();
    root->generatorPrefabs = {"Prefab/Map/MapZombieGenerator_City0"};
    using KelProject::VRController;
    // The instance is static, so the old one is kept and put back at the end. The checks between
    // are not fatal, so the last line is reached even when one of them fails.
    const dg::Ref<VRController> before = VRController::instance;
    VRController::instance = dg::Ref<VRController>(root);
    // With this win the button would normally show, so only the short city list can keep it
    // hidden.
    SetValue(4, 1);
    dg::Engine::Step();
    EXPECT_FALSE(menu->ObjBtnNextMap->activeSelf());
    root->generatorPrefabs.push_back("Prefab/Map/MapZombieGenerator_City1");
    dg::Engine::Step();
    EXPECT_TRUE(menu->ObjBtnNextMap->activeSelf()) << "shown once a second city's timetable exists";
    VRController::instance = before;
}

// A city index read from a damaged store must not leave the map between its two cities.
TEST_F(MapMenuTest, AStoredCityOutOfRangeLoadsAsTheFirstCity) {
    OpenStore();
    // The map has the cities 0 and 1. Loading must replace the 5 by 0 and say so in the log, not
    // just carry it on.
    dg::PlayerPrefs::SetInt("currentCity", 5);
    system->LoadGameLocal();
    EXPECT_EQ(system->userData->CurrentCity, 0);
    EXPECT_TRUE(log.Contains("The saved city 5 is not a city of the map; city 0 is shown"));
    SetValue(4, 1);
    dg::Engine::Step();
    EXPECT_TRUE(menu->ObjBtnNextMap->activeSelf()) << "the first city's button to the second";
}

// ---- the reset button and the developer language ring ------------------------------------------------

TEST_F(MapMenuTest, TheResetButtonNeedsTwoClicksInARow) {
    auto* reset = dg::GameObject::Create("Setting_Reset");
    reset->transform()->SetParent(root->transform(), false);
    auto* label = dg::GameObject::Create("Label");
    label->transform()->SetParent(reset->transform(), false);
    label->AddComponent<dg::Text>()->text = "Reset Game";
    auto* button = reset->AddComponent<VRButton>();
    dg::Engine::Step();
    // Some progress to lose: the checks below show when it goes.
    SetValue(21, 3);
    dg::Text* text = label->GetComponent<dg::Text>();

    button->OnGazeTrigger();
    EXPECT_EQ(text->text, "Confirm");
    // Looking away takes the first click back, so the next one asks again instead of resetting.
    button->OnGazeExit();
    EXPECT_EQ(text->text, "Reset Game") << "leaving the button takes the question back";
    button->OnGazeTrigger();
    EXPECT_EQ(text->text, "Confirm");
    EXPECT_EQ(system->userData->getBattleValue(21), 3) << "nothing reset yet";
    button->OnGazeTrigger();
    EXPECT_EQ(text->text, "Reset Game");
    // After the reset Prison_1 is locked with -1, while the first base is open with 0, so a new
    // game has a place to begin.
    EXPECT_EQ(system->userData->getBattleValue(21), -1) << "the map progress is gone";
    EXPECT_EQ(system->userData->getBattleValue(4), 0);
}

TEST_F(MapMenuTest, TheDeveloperLanguageRingSkipsVietnamese) {
    // 12 is left out in both directions, so 11 and 13 are neighbours. The ring runs from 1 to 15:
    // 15 goes on to 1 and 1 goes back to 15, without passing 0.
    struct Case {
        std::int32_t from;
        bool next;
        std::int32_t to;
    } cases[] = {{11, true, 13}, {13, false, 11}, {15, true, 1}, {1, false, 15}, {5, true, 6}};
    menu->LanguageCheat = dg::GameObject::Create("Lang")->AddComponent<dg::Text>();
    dg::Build::SetDevelopmentForTests(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        menu->idLanguageCheat = c.from;
        // The method is found by its name and receives the direction as its argument: true goes
        // forward.
        root->SendMessage("CheatLanguage", c.next);
        EXPECT_EQ(menu->idLanguageCheat, c.to);
        EXPECT_EQ(static_cast<std::int32_t>(system->userData->LangCurrent), c.to);
        EXPECT_EQ(menu->LanguageCheat->text, KelProject::LanguageName(static_cast<KelProject::LANGUAGE>(c.to)));
    }
    dg::Build::SetDevelopmentForTests(false);
    menu->idLanguageCheat = 11;
    // Called directly here, so it is the method that refuses in a release build.
    menu->CheatLanguage(true);
    EXPECT_EQ(menu->idLanguageCheat, 11) << "a release build has no language ring";
}

// ---- showing the menu --------------------------------------------------------------------------------

TEST_F(MapMenuTest, TheMenuShowsOnlyWhileTheMapIsLoadedAndKeepsRunningMeanwhile) {
    dg::GameObject* table = view->gameObject();
    ASSERT_TRUE(table->activeInHierarchy());
    EXPECT_FALSE(menu->btnCheatWin->activeSelf());
    SetValue(4, 1);
    SetValue(21, 0);
    Choose("Prison_1");
    // The event is handled during Post: the table is already hidden in the next check, before a
    // frame has run.
    system->eventBus->Post(GameEvent(GameEvent::State::StartLoading, SceneID::Hospital));
    EXPECT_FALSE(table->activeSelf());
    dg::Engine::Step();
    EXPECT_FALSE(menu->btnPlay->activeSelf()) << "no button comes back during the load";
    EXPECT_FALSE(menu->ObjBtnNextMap->activeSelf());
    EXPECT_TRUE(root->activeSelf()) << "the menu's own object stays, so its frame hook runs";
    // This call starts the inertia while the table is hidden, and it must still turn the angle on
    // the next frame.
    menu->SetMapScroll(30.f, true, false);
    const float before = Angle();
    dg::Engine::Step();
    EXPECT_NE(Angle(), before) << "the inertia goes on while hidden";
    // The end of a load shows the table only when the loaded scene is the map; this one is for
    // another scene.
    system->eventBus->Post(GameEvent(GameEvent::State::StopLoading, SceneID::Hospital));
    EXPECT_FALSE(table->activeSelf()) << "a battle scene keeps it hidden";
    // The stored angle of 25 plus the view's fixed 10 degrees gives the 35 checked below.
    system->userData->mapAngle = 25.f;
    ArriveOnMap();
    EXPECT_TRUE(table->activeSelf());
    // Showing the menu again must not simply switch on all its children, or the win button would
    // appear as well.
    EXPECT_FALSE(menu->btnCheatWin->activeSelf()) << "a child authored hidden stays hidden";
    EXPECT_NEAR(view->transform()->localEulerAngles().y, 35.f, 1e-3f) << "the table angle is applied";
}

} // namespace
} // namespace map_menu_test
