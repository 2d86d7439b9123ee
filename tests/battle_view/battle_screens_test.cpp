// The world-space battle screens from their authored templates: the result screen's stars and its one-time Home
// and Retry, the pause menu's tap, hold and confirmation, the direction markers at the view's edges, the reticle
// arc, the simple HP bars and the head-shot hints.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>

#include "battle/Gameplay.h"
#include "battle/PlayerController.h"
#include "battle_view/Effect3DManager.h"
#include "battle_view/CompassController.h"
#include "battle_view/EndGameController.h"
#include "battle_view/EndGameEffect.h"
#include "battle_view/GunNumberController.h"
#include "battle_view/HpBarController.h"
#include "battle_view/IngameGUIController.h"
#include "battle_view/IngamePauseController.h"
#include "battle_view/RadaController.h"
#include "engine/input/Input.h"
#include "engine/math/SameBits.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/KelDefine.h"
#include "foundation/KelUtil.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Template.h"
#include "front_end/VRButton.h"
#include "front_end/VRInput.h"
#include "zombies/ZombieEvent.h"
#include "zombies/ZombieFixture.h"

namespace {

using namespace zombie_test;
using namespace KelProject;
using GE = EventBus::GameEvent;

// Drives the screens as a battle does: a test makes a screen from its template, posts battle
// events on the shared bus, queues touches and steps the engine, then reads the screen's fields
// and the state the game is asked to enter next. The order matters, because a screen hears only
// events posted after the frame that starts it, and a queued touch counts only once a frame is
// stepped. One frame lasts 0.02 s, so the step counts in the tests are durations: 30 frames are
// 0.6 s.
class BattleScreensTest : public ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        VRInput::inputType = VRInput::InputType::AR; // the touch is the click
        dg::GameObject* eye = dg::GameObject::Create("Main Camera");
        eye->set_tag("MainCamera");
        camera = eye->AddComponent<dg::Camera>();
        // A fixed 16:9 view keeps the edges the markers cling to, and what counts as in view, the
        // same on every machine.
        camera->set_aspect(16.f / 9.f);
        // Eye height. A test that moves the camera between its cases puts it back to this same
        // point.
        eye->transform()->set_position(dg::Vector3(0.f, 1.6f, 0.f));
        system->colorPalletes = {dg::Color::white(), dg::Color(0.8f, 0.8f, 0.8f, 1), dg::Color(0, 1, 0, 1),
                                 dg::Color(1, 0.5f, 0, 1), dg::Color(1, 0.88f, 0.3f, 0.8f)};
        // Current and next state start equal, so any change of gameNextState later in a test is
        // the request of a screen or button.
        system->gameCurState = system->gameNextState = GameState::GAME_STATE_ACTION_PHRASE;
        system->isGameStarted = true;
        system->curSceneID = SceneID::Hospital;
    }
    void TearDown() override {
        // The input type and the two colour lists are statics and outlive the fixture. Left as
        // they are, they would leak into the next test.
        VRInput::inputType = VRInput::InputType::GoogleVR;
        KelProject::KelSystem::cAlbedo.clear();
        KelProject::KelSystem::cEmis.clear();
        ZombieTest::TearDown();
    }
    // Instantiates the template and returns its T after one whole frame. An event posted before
    // that frame would be missed, so each test makes its screens first and ends the battle
    // afterwards.
    template <class T>
    T* Make(const char* path) {
        T* c = dg::Instantiate(dg::Template::Load(path))->GetComponent<T>();
        dg::Engine::Step(); // started: its handlers are on the bus
        return c;
    }
    // Ends the battle for the screens: 1 is a win and -1 a loss, except at an endless location,
    // where -1 still shows a winning view. The result goes into the system as well as the event
    // before the post, so a handler reading either one sees the same value. Handlers run inside
    // Post, which is why some tests check the view without stepping a frame.
    void EndWith(std::int32_t result, std::int32_t id) {
        GE end(GE::State::BattleEnd, id);
        end.result = result;
        system->iBattleResult = result;
        system->eventBus->Post(end);
    }
    // Sets only the reference to the defended location. No level is selected and no timetable is
    // generated, which is enough for screens that need to know where the battle takes place.
    void Defend(MapZombieLocation* location) { generator->defendLocation = dg::Ref<MapZombieLocation>(location); }
    // Frames until the screen takes input.
    void UntilFull(EndGameController* screen) {
        // At most 200 frames, or 4 s, so a screen that gets stuck fails the test instead of
        // hanging it. The ASSERT below leaves only this helper; the calling test goes on after it.
        for (int i = 0; i < 200 && screen->state() != EndGameController::State::Full; ++i) dg::Engine::Step();
        ASSERT_EQ(screen->state(), EndGameController::State::Full);
    }
    // Only queues the input. A tap therefore takes four calls: Touch(true), a Step, Touch(false),
    // and another Step for the release.
    static void Touch(bool down) {
        dg::Input::QueueMouseMove(dg::Vector2(640.f, 360.f));
        dg::Input::QueueMouseButton(0, down);
    }
    // Neither Home nor Retry has acted.
    bool Stayed() const {
        // Home asks for LOADING_MAP and Retry for LOADING_SENCE. The answer covers everything
        // since gameNextState was last set, so a test that goes on after one of them must set it
        // back first.
        return system->gameNextState != GameState::GAME_STATE_LOADING_MAP &&
               system->gameNextState != GameState::GAME_STATE_LOADING_SENCE;
    }
    // The default of -1 tells "never saved" apart from a saved total of 0.
    static std::int32_t SavedTotal() { return dg::PlayerPrefs::GetInt("gameMoneyTotal", -1); }

    dg::Camera* camera = nullptr;
};

// ---- result screen -----------------------------------------------------------------------------------------

TEST_F(BattleScreensTest, StarsShowThisBattlesAnEarlierBattlesAndUnwonSkulls) {
    // now and old are bit masks with bit i for star i. A star won now shows at 1, one won only
    // earlier at 0.5, and one never won at 0.15. With now = 1 and old = 3, star 0 is won now, star
    // 1 has only its old bit and star 2 has neither: 1, 0.5, 0.15.
    struct Case { const char* name; std::int32_t now, old; float alpha[3]; };
    const Case cases[] = {
        {"all won now", 7, 0, {1.f, 1.f, 1.f}},
        {"none ever", 0, 0, {0.15f, 0.15f, 0.15f}},
        {"earlier only", 0, 7, {0.5f, 0.5f, 0.5f}},
        {"now beats earlier", 1, 3, {1.f, 0.5f, 0.15f}},
        {"cash star now, untouched before", 4, 2, {0.15f, 0.5f, 1.f}},
    };
    Defend(Add("Zone2_1", 21, 2, {}));
    generator->RegisterLevels();
    // White entries make a colour channel equal the brightness itself. The 0.8 green of the third
    // entry is the factor in the check of material 2 below: at a brightness of 0.5 it must read
    // 0.4.
    KelSystem::cAlbedo = {dg::Color(1, 1, 1, 1), dg::Color(1, 1, 1, 1), dg::Color(1, 0.8f, 0.2f, 1)};
    KelSystem::cEmis = {dg::Color(0.5f, 0.5f, 0.5f, 1)};
    auto* screen = Make<EndGameController>("Prefab/UI/EndGame");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the screen back to its start. Without it the state would still be Full from the
        // case before, and UntilFull would return at once with the old stars.
        system->eventBus->Post(GE(GE::State::StopLoading, SceneID::Hospital));
        EndBattle(1, c.now, 300);
        // Has to be in place before EndWith, since the stars are worked out from both masks once
        // the battle's end is posted.
        system->flagAchievementOld = c.old;
        EndWith(1, 21);
        UntilFull(screen);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(screen->starAlpha[i], c.alpha[i]) << "star " << i;
            // The static formula is held to the same table as the stars on show, so the two cannot
            // drift apart unnoticed.
            EXPECT_FLOAT_EQ(EndGameController::StarAlpha(c.now, c.old, i), c.alpha[i]) << "star " << i;
            // The albedo never drops below a fifth; the rim follows the brightness itself.
            std::vector<dg::Material*> mats = screen->stars[i]->materials();
            // Materials 0 and 2 are read next. The ASSERT stops the test before an index past the
            // end.
            ASSERT_GE(mats.size(), 3u);
            EXPECT_FLOAT_EQ(mats[0]->color().r, std::max(c.alpha[i], 0.2f)) << "star " << i;
            EXPECT_FLOAT_EQ(mats[2]->color().g, 0.8f * c.alpha[i]) << "star " << i;
        }
    }
    EXPECT_EQ(screen->moneyEarned->text, "Cash earned: $300");
    EXPECT_EQ(screen->texts[2]->text, "REACHED $0");
}

// The same end event gives three different views: a plain win at the base, nothing after the next
// load, and the endless view at the RailRoad location.
TEST_F(BattleScreensTest, AWinAtABaseHidesTheStarsAndTheEndlessLineMultipliesTheCash) {
    MapZombieLocation* base = Add("Base_1", KelDefine::BASE_LEVEL_ID, 1, {});
    Add("Harbor_1", 30, 3, {}, SceneID::RailRoad);
    generator->RegisterLevels();
    ASSERT_TRUE(base->isBase());
    auto* screen = Make<EndGameController>("Prefab/UI/EndGame");
    // All three flags are won, so the stars checked below can be hidden only because of the base,
    // not for want of a won star.
    EndBattle(1, 7, 50);
    EndWith(1, KelDefine::BASE_LEVEL_ID);
    for (auto& star : screen->stars) EXPECT_FALSE(star->gameObject()->activeSelf());
    EXPECT_TRUE(screen->viewWin->activeSelf());

    system->eventBus->Post(GE(GE::State::StopLoading, SceneID::Hospital));
    EXPECT_FALSE(screen->viewWin->activeSelf());
    struct Case { float played; const char* text; };
    // Both times give 62: 61.5 lies between 61 and 62, 62.5 between 62 and 63, and the even
    // neighbour is 62 each time. Rounding halves up would turn the second into 63. The cash is
    // 1,234 x 3 = 3,702.
    const Case cases[] = {{61.5f, "Cash earned: $3,702 ($1,234 x3)\n(Your shift lasted 62s)"},
                          {62.5f, "Cash earned: $3,702 ($1,234 x3)\n(Your shift lasted 62s)"}}; // halves to even
    for (const Case& c : cases) {
        // The result is -1, as for a loss, yet location 30 is endless, so the checks below expect
        // the winning view and no lose screen.
        EndBattle(-1, 0, 1234, 3.f);
        system->mapPlayingTime = c.played;
        EndWith(-1, 30);
        EXPECT_TRUE(screen->viewWinEndless->activeSelf());
        EXPECT_FALSE(screen->isLoseScreen());
        EXPECT_EQ(screen->moneyEarnedEndless->text, c.text) << c.played;
    }
}

// The money total serves as a marker: it gets a new value before each attempt, so the saved total
// tells which attempt was the last to save. 222 and 444 must never turn up in the preferences.
TEST_F(BattleScreensTest, HomeAndRetryEachSaveOnceAndOneTapNeverStartsBoth) {
    Defend(Add("Zone2_1", 21, 2, {}));
    generator->RegisterLevels();
    auto* gui = Make<IngameGUIController>("Prefab/UI/IngameGUI");
    auto* screen = Make<EndGameController>("Prefab/UI/EndGame");
    // The battle GUI is given the world screen before the battle ends, because its own win panel
    // has to stay closed in favour of that screen.
    gui->endgame = screen;
    EndBattle(1, 7, 300);
    EndWith(1, 21);
    EXPECT_FALSE(gui->panelWinGame->activeSelf()) << "the phone panel stays out of the world screen's way";
    UntilFull(screen);

    // A tap on the Retry button is the button's: the tap itself must not also leave for Home.
    VRButton* retry = screen->dictButtons.at("Ingame_Retry").get();
    // Stands in for pointing at the button. While it is set, the screen must leave a tap to the
    // button rather than take it as the plain tap that goes Home.
    retry->mouse_over = true;
    Touch(true);
    dg::Engine::Step();
    // The first click only arms the button: its label becomes "Confirm", and nothing is saved or
    // loaded until the second click.
    screen->OnButton("Ingame_Retry"); // the button's click, as the battle GUI forwards it
    Touch(false);
    dg::Engine::Step();
    EXPECT_TRUE(Stayed()) << "neither Home nor Retry yet";
    EXPECT_EQ(screen->retryLabel(), "Confirm");
    retry->mouse_over = false;

    system->gameMoneyTotal = 111;
    screen->OnButton("Ingame_Retry"); // confirmed
    EXPECT_EQ(system->gameNextState, GameState::GAME_STATE_LOADING_SENCE);
    EXPECT_EQ(SavedTotal(), 111);
    // From here on every way out is tried again: Home, Retry and a plain tap. A second save would
    // replace 111 with 222.
    system->gameMoneyTotal = 222;
    screen->OnButton("Ingame_Home");
    screen->OnButton("Ingame_Retry");
    Touch(true);
    dg::Engine::Step();
    Touch(false);
    dg::Engine::Step();
    EXPECT_EQ(system->gameNextState, GameState::GAME_STATE_LOADING_SENCE) << "no Home after the Retry";
    EXPECT_EQ(SavedTotal(), 111) << "saved once";
    EXPECT_TRUE(gui->inputLocked());

    // The next load takes taps again: a plain tap on the win view goes Home, once.
    for (auto s : {GE::State::StartLoading, GE::State::StopLoading}) system->eventBus->Post(GE(s, SceneID::Hospital));
    // Set back by hand, so that the LOADING_MAP expected below can come only from the new tap and
    // not from the Retry before it.
    system->gameNextState = GameState::GAME_STATE_ACTION_PHRASE;
    EndWith(1, 21);
    UntilFull(screen);
    system->gameMoneyTotal = 333;
    // No button is under the pointer now, so this tap belongs to the win view itself and goes Home
    // without a confirmation.
    Touch(true);
    dg::Engine::Step();
    Touch(false);
    dg::Engine::Step();
    EXPECT_EQ(system->gameNextState, GameState::GAME_STATE_LOADING_MAP);
    EXPECT_EQ(SavedTotal(), 333);
    system->gameMoneyTotal = 444;
    // Two clicks, because one would only ask for the confirmation and prove nothing about the lock
    // after Home.
    screen->OnButton("Ingame_Retry");
    screen->OnButton("Ingame_Retry");
    screen->ExecHome();
    EXPECT_EQ(system->gameNextState, GameState::GAME_STATE_LOADING_MAP) << "no Retry after the Home";
    EXPECT_EQ(SavedTotal(), 333) << "saved once";
}

TEST_F(BattleScreensTest, AWinPlaysTheDecorationThatGoesOffByItselfAndALossPlaysNone) {
    Defend(Add("Zone2_1", 21, 2, {}));
    generator->RegisterLevels();
    auto* screen = Make<EndGameController>("Prefab/UI/EndGame");
    // Looks the effect up on each call, since it does not exist before the first win. An empty
    // list stands for no effect.
    auto systems = [&] {
        EndGameEffect* e = screen->effect.get();
        return e ? std::vector<dg::ParticleSystem*>{e->blueRain.get(), e->explosion.get(), e->glow.get()}
                 : std::vector<dg::ParticleSystem*>{};
    };
    EndBattle(-1, 0);
    EndWith(-1, 21);
    dg::Engine::Step();
    EXPECT_FALSE(screen->effect) << "a loss has no decoration";

    system->eventBus->Post(GE(GE::State::StopLoading, SceneID::Hospital));
    for (int round = 0; round < 2; ++round) { // the second win plays it again
        SCOPED_TRACE(round);
        EndBattle(1, 7, 300);
        EndWith(1, 21);
        UntilFull(screen); // played once the view has grown in
        dg::Engine::Step(2); // its start must not switch off a play begun in the frame it was made
        // Without this check an empty list would let the loops over the systems pass without
        // testing anything.
        ASSERT_EQ(systems().size(), 3u);
        for (dg::ParticleSystem* ps : systems()) {
            ASSERT_TRUE(ps);
            EXPECT_TRUE(ps->gameObject()->activeInHierarchy()) << ps->gameObject()->name();
            EXPECT_GT(ps->particleCount(), 0) << ps->gameObject()->name();
        }
        EXPECT_GT(screen->effect->explosion->particleCount(), 30) << "the burst came out whole";
        // Star 1 is the middle one of the three. The burst is measured while its particles are
        // only a few frames old and still within 0.1 of where they came out.
        const dg::Vector3 star = screen->stars[1]->transform()->position();
        for (const dg::Particle& p : screen->effect->explosion->particles())
            EXPECT_LT(dg::Vector3::Distance(p.position, star), 0.1f) << "the burst leaves the middle skull";
        EXPECT_TRUE(screen->effect->transform()->IsChildOf(screen->viewWin->transform())) << "in the win view";
        dg::Engine::Step(300); // 6 s: every particle has died
        // activeSelf shows that each system switched itself off. activeInHierarchy would also be
        // false if only a parent had been hidden.
        for (dg::ParticleSystem* ps : systems()) EXPECT_FALSE(ps->gameObject()->activeSelf()) << ps->gameObject()->name();
        // Hides the win view again, so the second round has to grow it in and start the decoration
        // anew.
        system->eventBus->Post(GE(GE::State::StopLoading, SceneID::Hospital));
    }
}

// Unlike Retry on the win view, the lose view asks for no confirmation.
TEST_F(BattleScreensTest, TheLoseViewRetriesOnTheFirstTap) {
    Defend(Add("Zone2_1", 21, 2, {}));
    generator->RegisterLevels();
    auto* screen = Make<EndGameController>("Prefab/UI/EndGame");
    EndBattle(-1, 0);
    EndWith(-1, 21);
    EXPECT_TRUE(screen->isLoseScreen());
    EXPECT_EQ(screen->state(), EndGameController::State::FadeTitle);
    UntilFull(screen);
    // Only the press is queued and no release follows, so the retry must come in the very frame
    // the touch goes down.
    Touch(true);
    dg::Engine::Step();
    EXPECT_EQ(system->gameNextState, GameState::GAME_STATE_LOADING_SENCE);
}

// ---- pause menu --------------------------------------------------------------------------------------------

TEST_F(BattleScreensTest, ThePauseMenuResumesOnATapRestartsOnAHoldAndGoesHomeAfterAConfirmation) {
    Defend(Add("Zone2_1", 21, 2, {}));
    auto* menu = Make<IngamePauseController>("Prefab/UI/PauseMenu");
    // PauseGameEvent(false) is the pause that opens the menu, while true means the app goes to the
    // background. The menu must show at once, before any frame is stepped.
    auto open = [&] {
        system->eventBus->Post(EventBus::PauseGameEvent(false));
        ASSERT_TRUE(menu->isShowing());
        ASSERT_EQ(dg::Time::timeScale(), 0.f);
    };
    system->eventBus->Post(EventBus::PauseGameEvent(true));
    EXPECT_FALSE(menu->isShowing()) << "going to the background opens nothing";

    open();
    EXPECT_EQ(menu->levelName->text, "Zone2_1");
    Touch(true);
    dg::Engine::Step(10); // 0.2 s
    EXPECT_TRUE(menu->isShowing());
    // The tap acts on release: the menu was still open after 0.2 s of holding.
    Touch(false);
    dg::Engine::Step();
    EXPECT_FALSE(menu->isShowing()) << "a short tap resumes";
    EXPECT_EQ(dg::Time::timeScale(), 1.f);
    EXPECT_TRUE(Stayed());

    open();
    Touch(true);
    dg::Engine::Step(30); // 0.6 s, still held
    EXPECT_FALSE(menu->isShowing());
    EXPECT_EQ(system->gameNextState, GameState::GAME_STATE_LOADING_SENCE) << "the hold restarts the mission";
    // The hold already acted while the finger was down. The release is stepped through here, so
    // the next opening starts with no touch held.
    Touch(false);
    dg::Engine::Step();

    // Undoes what the restart left behind. The battle result matters most: with a result other
    // than 0 the menu would not open, as the end of this test shows.
    system->gameNextState = GameState::GAME_STATE_ACTION_PHRASE;
    system->iBattleResult = 0; // the mission's new start
    system->isGameEnded = false;
    system->isGameStarted = true;
    open();
    // The first click only turns the label into "Confirm"; the second one leaves for the map.
    menu->OnButton("Pause_Home");
    EXPECT_TRUE(menu->isShowing());
    EXPECT_EQ(menu->allButtons.at("Pause_Home")->GetComponentInChildren<dg::TextMesh>()->text, "Confirm");
    menu->OnButton("Pause_Home");
    EXPECT_EQ(system->gameNextState, GameState::GAME_STATE_LOADING_MAP);

    system->iBattleResult = 1; // the battle is over: no menu
    system->eventBus->Post(EventBus::PauseGameEvent(false));
    EXPECT_FALSE(menu->isShowing());
}

// The phone's buttons would cover the world's screens: they step aside while the pause menu is open and once the
// battle has ended, and only those they hid come back.
TEST_F(BattleScreensTest, TheOnScreenControlsStepAsideForThePauseMenuAndTheEndOfTheBattle) {
    Defend(Add("Zone2_1", 21, 2, {}));
    auto* gui = Make<IngameGUIController>("Prefab/UI/IngameGUI");
    auto* menu = Make<IngamePauseController>("Prefab/UI/PauseMenu");
    ASSERT_TRUE(gui->btPause && gui->ObjBtnFire && gui->RectFlipUIInGame);
    dg::GameObject* flip = gui->RectFlipUIInGame->gameObject();
    // Both are switched on by hand, so that finding them off later is the work of the pause menu
    // or the battle's end.
    gui->btPause->SetActive(true);
    flip->SetActive(true);
    gui->ObjTxtTapReloadGun->SetActive(false); // its own rule hid it
    dg::Engine::Step();

    system->eventBus->Post(EventBus::PauseGameEvent(false));
    ASSERT_TRUE(menu->isShowing());
    dg::Engine::Step();
    EXPECT_FALSE(gui->btPause->activeSelf());
    EXPECT_FALSE(flip->activeSelf()) << "the fire, grenade, aid-kit and reload buttons";
    Touch(true);
    // Two frames for each half of the tap: the menu needs one to act, and the controls then get
    // one to follow it.
    dg::Engine::Step(2);
    Touch(false);
    dg::Engine::Step(2);
    ASSERT_FALSE(menu->isShowing()) << "a short tap resumes";
    EXPECT_TRUE(gui->btPause->activeSelf());
    EXPECT_TRUE(flip->activeSelf());
    EXPECT_FALSE(gui->ObjTxtTapReloadGun->activeSelf()) << "what was hidden before stays hidden";

    // Ends the battle through the player's controller rather than by a posted event, so the path
    // from the end of the battle to the hidden controls is covered too.
    Controller()->ExitBattle(1, false);
    dg::Engine::Step();
    EXPECT_FALSE(gui->btPause->activeSelf());
    EXPECT_FALSE(flip->activeSelf()) << "the result screen stands in the world";
}

// ---- direction markers -------------------------------------------------------------------------------------

TEST_F(BattleScreensTest, AZombieBehindThePlayerShowsAtTheEdgeOnItsSide) {
    UseTemplate(ZombieModel::Homeless);
    auto* rada = Make<RadaController>("Prefab/UI/Rada");
    // The pool's idle markers stay active in the panel (in the middle of the view): they must draw nothing.
    auto drawsNothing = [](const RadaObjectController* m) {
        return !m->image->enabled() || m->image->color.a == 0.f;
    };
    // The search includes inactive objects, and the ASSERT below makes sure the loop has markers
    // to check.
    const auto idle = dg::FindObjectsOfType<RadaObjectController>(true);
    ASSERT_FALSE(idle.empty());
    for (const RadaObjectController* m : idle) EXPECT_TRUE(drawsNothing(m)) << "a preloaded marker shows";
    struct Case { const char* name; float x; bool shown; float rot; bool rightEdge; };
    const Case cases[] = {
        {"behind, to the right", 3.f, true, 270.f, true},
        {"behind, to the left", -3.f, true, 90.f, false},
        {"straight behind, on the eye's axis: no side, no marker", 0.f, false, 0.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Started where it stands (its start posts the spawn the marker comes with) and held in its pose: the
        // graph that plays from its set-up on sways the head, which would leave the eye's axis at once.
        ZombieBase* zombie = Spawn(ZombieModel::Homeless, 100);
        ASSERT_TRUE(zombie);
        // Set before the start, so the zombie does not walk off the x its case depends on.
        zombie->walkSpeed = 0.f;
        zombie->StartAction(KelProject::AppearanceType::Normal, dg::Vector3(c.x, 0.f, -12.f), 0.f);
        dg::Engine::Step(8);
        ASSERT_TRUE(zombie->isStartedAction);
        zombie->SetAnimationSpeed(0.f);
        dg::Engine::Step(30); // the cross-fade into the held pose settles
        if (c.x == 0.f) { // the head on the eye's axis
            const dg::Vector3 top = zombie->getTopPosition();
            // Copying the head's own x and y makes the sideways offset exactly zero, wherever the
            // pose has put the head. Anything not exactly zero would have a side and bring up a
            // marker.
            camera->transform()->set_position(dg::Vector3(top.x, top.y, 0.f));
        }
        // Exactly one also proves that the marker of the case before has gone.
        ASSERT_EQ(rada->markers.size(), 1u);
        RadaObjectController* marker = rada->markers[0].get();
        dg::Engine::Step(40); // a hidden marker fades for half a second before its sprite goes off
        EXPECT_EQ(marker->isVisible, c.shown);
        // With no sideways offset there is no direction to turn to, so this guards against a NaN
        // or an infinity from working one out.
        EXPECT_TRUE(std::isfinite(marker->storeRot));
        if (c.shown) {
            EXPECT_FLOAT_EQ(marker->rot, c.rot);
            // The panel's x runs from 0 at the left edge to w at the right, with a margin of 2%:
            // for w = 100 the marker sits at 98 or at 2.
            const float w = rada->RightTopObject->transform()->localPosition().x;
            const dg::Vector3 at = marker->transform()->localPosition();
            EXPECT_NEAR(at.x, c.rightEdge ? w * 0.98f : w * 0.02f, 1e-3f) << "the edge, less the margin";
            EXPECT_TRUE(marker->image->enabled());
        }
        zombie->Kill(ZombiePart::Head);
        dg::Engine::Step(40);
        EXPECT_TRUE(rada->markers.empty()) << "death takes the marker";
        // The marker can still be read after the zombie's death because it goes back to the pool
        // and is not destroyed.
        EXPECT_TRUE(drawsNothing(marker)) << "the returned marker shows";
        camera->transform()->set_position(dg::Vector3(0.f, 1.6f, 0.f));
    }
}

TEST_F(BattleScreensTest, AZombieInViewIsMarkedOnlyWhileAnObstacleOrADirtyObjectHidesIt) {
    UseTemplate(ZombieModel::Homeless);
    auto* rada = Make<RadaController>("Prefab/UI/Rada");
    struct Case { const char* name; const char* layer; bool shown; };
    const Case cases[] = {
        {"nothing between", nullptr, false},
        {"a door or a fence", "Fence", true},
        {"a dirty object", "DirtyObject", true},
        {"a wall of the room (no view blocker)", "Default", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZombieBase* zombie = Spawn(ZombieModel::Homeless, 100);
        ASSERT_TRUE(zombie);
        zombie->transform()->set_position(dg::Vector3(0.f, 0.f, 12.f)); // straight ahead, in view
        dg::GameObject* blocker = nullptr;
        if (c.layer) {
            // Across the ray from the eye point (5 m over the camera) down to the zombie's head.
            blocker = dg::GameObject::Create("Blocker");
            // NameToLayer gives -1 for an unknown name. Without the check below, a renamed layer
            // would look like a marker that fails to show.
            const int layer = dg::LayerMask::NameToLayer(c.layer);
            ASSERT_GE(layer, 0) << "the layer has a name";
            blocker->set_layer(layer);
            // The eye point is at height 6.6, so halfway to the zombie the ray passes at (6.6 + h)
            // / 2 for a head at height h. The box covers heights 2.5 to 5.5 there, which catches
            // any head from -1.6 to 4.4.
            blocker->transform()->set_position(dg::Vector3(0.f, 4.f, 6.f));
            blocker->AddComponent<dg::BoxCollider>()->set_size(dg::Vector3(3.f, 3.f, 0.3f));
        }
        ZombieEvent spawn(ZombieEvent::Reason::Spawn);
        spawn.zombie = zombie;
        system->eventBus->Post(spawn);
        ASSERT_EQ(rada->markers.size(), 1u);
        RadaObjectController* marker = rada->markers[0].get();
        dg::Engine::Step(170); // 3.4 s: the first test comes within 3 s of the spawn
        EXPECT_EQ(marker->isVisible, c.shown);
        EXPECT_EQ(marker->inScreenVisible, c.shown);
        if (c.shown) EXPECT_FLOAT_EQ(marker->rot, 0.f) << "over the zombie, no arrow turn";
        // Destroyed at once and not at the end of a frame, so the collider cannot hide the zombie
        // from the next test of the view.
        if (blocker) dg::DestroyImmediate(blocker);
        dg::Engine::Step(20); // the next test, 0.3 s on, finds it in the open
        EXPECT_FALSE(marker->inScreenVisible);
        zombie->Kill(ZombiePart::Head);
        dg::Engine::Step(40);
        EXPECT_TRUE(rada->markers.empty());
    }
}

// ---- compass ring ------------------------------------------------------------------------------------------

TEST_F(BattleScreensTest, TheCompassPutsEachSkullOnItsZombiesSideAndTheRingShowsTheHitPoints) {
    UseTemplate(ZombieModel::Homeless);
    auto* compass = Make<CompassController>("Prefab/UI/Compass");
    PlayerController* player = system->player.get();
    // Away from the origin, so a compass that measured from the world's centre instead of from the
    // player would fail.
    player->transform()->set_position(dg::Vector3(1.f, 0.f, 2.f));
    camera->transform()->set_rotation(dg::Quaternion::Euler(0.f, 30.f, 0.f)); // the view turned: no matter
    struct Case { const char* name; dg::Vector3 offset; float radius; };
    const Case cases[] = {
        {"ahead", {0.f, 0.f, 10.f}, 1.65f},
        {"behind, near", {0.f, 0.f, -3.f}, 2.f},
        {"to the right, far", {30.f, 0.f, 0.f}, 1.f},
        {"behind on the left", {-6.f, 0.f, -8.f}, 1.65f},
        {"on the player", {0.f, 0.f, 0.f}, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZombieBase* zombie = Spawn(ZombieModel::Homeless, 100);
        zombie->transform()->set_position(player->transform()->position() + c.offset);
        ZombieEvent spawn(ZombieEvent::Reason::Spawn);
        spawn.zombie = zombie;
        system->eventBus->Post(spawn);
        ASSERT_EQ(compass->skulls.size(), 1u);
        dg::Engine::Step();
        dg::Vector3 at = compass->skulls[0].skull->position() - player->transform()->position();
        EXPECT_NEAR(at.y, compass->skullHeight, 1e-4f);
        // The height has been checked by itself. Dropping it leaves the flat distance that the
        // radius stands for.
        at.y = 0.f;
        EXPECT_NEAR(at.magnitude(), c.radius, 1e-3f);
        // A zombie on the player has no direction to compare, so that case checks only the radius
        // of 0. For the others, 0.999 allows less than 3 degrees of error.
        if (c.radius > 0.f)
            EXPECT_GT(dg::Vector3::Dot(at.normalized(), c.offset.normalized()), 0.999f) << "the skull is on the zombie's side";
        zombie->Kill(ZombiePart::Head);
        dg::Engine::Step(60); // faded out
        EXPECT_TRUE(compass->skulls.empty());
    }

    // The ring's texture slides by half at 0 hit points.
    auto* ring = compass->ring->GetComponent<dg::MeshRenderer>();
    // With 1000 hit points as the full ring, the offset is half of the share lost: at 500 it is
    // 0.5 x 0.5 = 0.25.
    struct Hp { std::int32_t hp; float offset; };
    for (const Hp& h : {Hp{1000, 0.f}, Hp{500, 0.25f}, Hp{0, 0.5f}}) {
        player->curHP = h.hp;
        dg::Engine::Step();
        EXPECT_NEAR(ring->sharedMaterial()->GetTextureOffset("_MainTex").x, h.offset, 1e-5f) << h.hp;
    }
}

// A zombie and a player that stand leave the skull unedited, frame after frame; whatever turned or moved the
// skull, or the ring under it, meanwhile, the next frame puts it back exactly as it was.
TEST_F(BattleScreensTest, AStandingZombiesSkullIsLeftAloneAndPutBackWhenDisturbed) {
    UseTemplate(ZombieModel::Homeless);
    auto* compass = Make<CompassController>("Prefab/UI/Compass");
    PlayerController* player = system->player.get();
    player->transform()->set_position(dg::Vector3(1.f, 0.f, 2.f));
    ZombieBase* zombie = Spawn(ZombieModel::Homeless, 100);
    zombie->transform()->set_position(dg::Vector3(-5.f, 0.f, 9.f));
    ZombieEvent spawn(ZombieEvent::Reason::Spawn);
    spawn.zombie = zombie;
    system->eventBus->Post(spawn);
    ASSERT_EQ(compass->skulls.size(), 1u);
    // The version is taken only after the fade, because the skull must be at rest before a frame
    // without edits can be expected.
    dg::Engine::Step(60); // faded in
    dg::Transform* skull = compass->skulls[0].skull.get();
    const dg::Vector3 place = skull->position(), forward = skull->forward();
    // The version changes whenever the transform is edited, so it also reveals a write of the same
    // values, which comparing positions would miss.
    const std::uint32_t version = skull->changeVersion();
    dg::Engine::Step(3);
    EXPECT_EQ(skull->changeVersion(), version) << "nothing moved, yet the skull was edited";

    struct Case { const char* name; void (*disturb)(dg::Transform& skull, dg::Transform& ring); };
    const Case cases[] = {
        {"the skull turned", [](dg::Transform& s, dg::Transform&) { s.set_localRotation(dg::Quaternion::Euler(0.f, 90.f, 0.f)); }},
        {"the skull moved", [](dg::Transform& s, dg::Transform&) { s.set_localPosition(dg::Vector3(0.f, 3.f, 0.f)); }},
        {"the ring turned", [](dg::Transform&, dg::Transform& r) { r.set_rotation(dg::Quaternion::Euler(0.f, 45.f, 0.f)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The compass's own transform is the ring that carries the skulls. Turning it moves a
        // skull in the world although the skull's local values stay the same.
        c.disturb(*skull, *compass->transform());
        dg::Engine::Step();
        // Compared to the bit, because a tolerance would let a small drift through on each
        // disturbance.
        EXPECT_TRUE(dg::SameBits(skull->position(), place));
        EXPECT_TRUE(dg::SameBits(skull->forward(), forward));
    }
}

// ---- reticle arc -------------------------------------------------------------------------------------------

TEST(BulletArcTest, OneSegmentABulletEndingAGapShortOfTheNext) {
    const float twoPi = 6.2831853f;
    // 2% of 360 degrees would be a gap of 7.2, but the last argument caps it at 2. The segment
    // therefore ends at 358 degrees, about 6.248 radians.
    BulletArc one = MakeBulletArc(1, 360.f, 0.f, 0.02f, 2.f);
    ASSERT_EQ(one.from.size(), 1u);
    EXPECT_FLOAT_EQ(one.from[0], 0.f);
    EXPECT_NEAR(one.to[0], twoPi - twoPi * 2.f / 360.f, 1e-5f) << "the gap is the limit, below 2% of the span";
    EXPECT_EQ(one.indices, (std::vector<int>{0, 1, 2}));

    BulletArc ten = MakeBulletArc(10, 360.f, 1.f, 0.02f, 2.f);
    // Three indices for each bullet, as in the single case above: 10 bullets give 30.
    ASSERT_EQ(ten.indices.size(), 30u);
    EXPECT_FLOAT_EQ(ten.from[0], twoPi * 0.25f) << "a quarter of the span later";
    for (std::size_t b = 1; b < 10; ++b) {
        EXPECT_LT(ten.to[b - 1], ten.from[b]) << "bullet " << b << " keeps a gap";
        EXPECT_GT(ten.to[b] - ten.from[b], ten.to[b - 1] - ten.from[b - 1]) << "segments widen along the arc";
    }
}

// ---- HP bars and head-shot hints ---------------------------------------------------------------------------

TEST_F(BattleScreensTest, OnlyToughZombiesGetASimpleHpBar) {
    // A zombie is tough from 400 hit points up, and only if they are no fewer than the second
    // value. 399 fails the first rule even against 0, 400 against 400 just passes, and 400 against
    // 401 fails the second.
    struct Case { std::int64_t hp, clip; bool bar; };
    const Case cases[] = {{399, 0, false}, {400, 400, true}, {400, 401, false}, {5000, 120, true}};
    for (const Case& c : cases) EXPECT_EQ(HpBarController::IsTough(c.hp, c.clip), c.bar) << c.hp << " " << c.clip;

    UseTemplate(ZombieModel::Homeless);
    auto* bars = Make<HpBarController>("Prefab/UI/HpBars");
    ZombieBase* weak = Spawn(ZombieModel::Homeless, 300);
    ZombieBase* tough = Spawn(ZombieModel::Homeless, 5000);
    for (ZombieBase* z : {weak, tough}) {
        ZombieEvent appear(ZombieEvent::Reason::Appear);
        appear.zombie = z;
        system->eventBus->Post(appear);
    }
    ASSERT_EQ(bars->zombies.size(), 1u);
    HpBarView* view = bars->zombies.begin()->second.get();
    EXPECT_EQ(view->zombie.get(), tough);
    // 1250 of 5000 is a quarter, which the bar shows as its z scale after the next frame.
    tough->curTotalHP = 1250;
    dg::Engine::Step();
    EXPECT_FLOAT_EQ(view->barValue->transform()->localScale().z, 0.25f);
    tough->Kill(ZombiePart::Head);
    // No frame is stepped after the kill, so the bar has to go while the death is being handled.
    EXPECT_TRUE(bars->zombies.empty());
}

// The simple bar sits over the zombie's top and faces the camera exactly as a set_position and a turn to the
// camera put a twin under the same parent, frame after frame: the zombie moving and standing, its hit points
// falling, coming back and staying, the camera moving, the bars' holder moved and turned, the bar nudged aside.
TEST_F(BattleScreensTest, TheSimpleHpBarSitsWhereItsPlaceAndTurnPutIt) {
    UseTemplate(ZombieModel::Homeless);
    auto* bars = Make<HpBarController>("Prefab/UI/HpBars");
    ZombieBase* zombie = Spawn(ZombieModel::Homeless, 5000);
    ZombieEvent appear(ZombieEvent::Reason::Appear);
    appear.zombie = zombie;
    system->eventBus->Post(appear);
    ASSERT_EQ(bars->zombies.size(), 1u);
    HpBarView* view = bars->zombies.begin()->second.get();
    dg::Transform* bar = view->transform();
    ASSERT_TRUE(bar->parent()) << "the pool holds its bars";
    dg::Transform* twin = dg::GameObject::Create("twin")->transform();
    // Under the same parent, and with false keeping its local values, the twin's local place and
    // turn can be compared with the bar's directly.
    twin->SetParent(bar->parent(), false);
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The changes add up from one step to the next. The standing steps, where nothing changes,
    // check a bar that may keep its earlier place, and the nudge checks that such a bar still
    // notices when it has been moved.
    const Step steps[] = {
        {"first frame", [] {}},
        {"standing", [] {}},
        {"moved", [&] { zombie->transform()->set_position(zombie->transform()->position() + dg::Vector3(0.5f, 0, 1)); }},
        {"turned", [&] { zombie->transform()->set_rotation(dg::Quaternion::Euler(0, 70, 0)); }},
        {"hurt", [&] { zombie->curTotalHP = 1250; }},
        {"hurt, standing", [] {}},
        {"healed", [&] { zombie->curTotalHP = 5000; }},
        {"camera moved", [&] { camera->transform()->set_position(dg::Vector3(3.f, 2.f, -4.f)); }},
        {"holder moved", [&] { bar->parent()->set_position(bar->parent()->position() + dg::Vector3(1, 2, 3)); }},
        {"holder turned", [&] { bar->parent()->set_rotation(dg::Quaternion::Euler(10, 20, 30)); }},
        {"standing again", [] {}},
        {"bar nudged", [&] { bar->set_localPosition(bar->localPosition() + dg::Vector3(0.25f, 0, 0)); }},
    };
    // Comparing bits is stricter than ==, which takes 0 and -0 for equal.
    auto bits = [](dg::Vector3 v) {
        return std::array{std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                          std::bit_cast<std::uint32_t>(v.z)};
    };
    for (const Step& s : steps) {
        s.change();
        dg::Engine::Step();
        // The twin is placed after the frame, from the top position the zombie has by then. Placed
        // before it, the twin would miss any movement of the head during the frame.
        twin->set_position(zombie->getTopPosition());
        KelUtil::FaceObjectTo(*twin, *camera->transform());
        EXPECT_EQ(bits(bar->localPosition()), bits(twin->localPosition())) << s.what;
        EXPECT_EQ(bits(bar->forward()), bits(twin->forward())) << s.what;
        using Turn = std::array<std::uint32_t, 4>;
        EXPECT_EQ(std::bit_cast<Turn>(bar->localRotation()), std::bit_cast<Turn>(twin->localRotation()))
            << s.what << ": the same turn";
        EXPECT_EQ(view->barValue->transform()->localScale().z, std::clamp(zombie->getHpPercent(), 0.f, 1.f))
            << s.what;
    }
}

TEST_F(BattleScreensTest, TheFirstThreeHomelessZombiesOfNearSpawnPointsCarryAHeadShotHint) {
    UseTemplate(ZombieModel::Homeless);
    auto* effects = dg::GameObject::Create("Effect3DManager")->AddComponent<Effect3DManager>();
    // Gives the manager the frame that Make gives the screens, so that it is started before the
    // events below are posted.
    dg::Engine::Step();
    system->eventBus->Post(GE(GE::State::StopLoading, SceneID::Hospital));
    struct Case { std::int32_t spawnPoint; bool hint; };
    // Points 1, 2 and 10 are near and use up the three hints. Point 11 is too far and uses none,
    // or the zombie at 10 would go without. Point 3 is near but comes too late.
    const Case cases[] = {{1, true}, {11, false}, {2, true}, {10, true}, {3, false}}; // the fourth gets none
    std::vector<ZombieBase*> zombies;
    for (const Case& c : cases) {
        auto record = Record(ZombieModel::Homeless, 100);
        // The spawn point has to be in the record before the zombie is made from it, because the
        // hint is decided when the spawn event is posted.
        record->zombieConfig->spawnPoint = c.spawnPoint;
        ZombieBase* z = Spawn(ZombieModel::Homeless, record);
        ZombieEvent spawn(ZombieEvent::Reason::Spawn);
        spawn.zombie = z;
        system->eventBus->Post(spawn);
        EXPECT_EQ(effects->headHintOf(z) != nullptr, c.hint) << "spawn point " << c.spawnPoint;
        zombies.push_back(z);
    }
    // Five zombies came, but only the hints given are counted.
    EXPECT_EQ(effects->zombieHeadHint, 3);
    dg::GameObject* hint = effects->headHintOf(zombies[0]);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->name(), "@HeadHint");
    zombies[0]->Kill(ZombiePart::Head);
    EXPECT_FALSE(effects->headHintOf(zombies[0])) << "death takes the hint";
}

} // namespace
