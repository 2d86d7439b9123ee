// The battle HUD and the phone-mode battle GUI, from their authored templates: the clock and its closing sound,
// the cash count-up and its target colour, the hit-point bar, the missing-skull purchase and the one-tap rule.
#include <gtest/gtest.h>

#include <any>

#include "engine/core/Registry.h"
#include "battle/Gameplay.h"
#include "battle/map/MapFixture.h"
#include "battle_view/HUD.h"
#include "battle_view/IngameGUIController.h"
#include "battle_view/VRSoundManager.h"
#include "engine/audio/AudioMixer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "foundation/bus/BusMessages.h"

namespace {

using namespace KelProject;
using PE = EventBus::PlayerEvent;

// Fixture for both battle views. A test builds the HUD or GUI from its prefab, sets fields of the
// shared system, then steps a frame or posts a bus event, and reads the result back from the
// widgets. The three pointers are plain references to objects in the scene: hud and gui stay null
// until MakeHUD or MakeGUI has run, so helpers that use them must come after.
class BattleViewsTest : public map_test::MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
        // Publishes the fixture's generator as the singleton, so code that goes through the
        // instance meets the same object that Defend writes to.
        MapZombieGenerator::instance = dg::Ref<MapZombieGenerator>(generator);
        sounds = dg::GameObject::Create("Sounds")->AddComponent<VRSoundManager>();
        // One entry is enough, since the clock test counts started voices and doesn't look at
        // which clip was played.
        sounds->closing = {"Sounds/VR/Closing"};
        // Five entries, because the cash test asks for colour 4. That colour's alpha of 0.8
        // differs from white's resting 0.25, so the two settled states can be told apart.
        system->colorPalletes = {dg::Color::white(), dg::Color::white(), dg::Color(0, 1, 0, 1),
                                 dg::Color(1, 0.5f, 0, 1), dg::Color(1, 0.88f, 0.3f, 0.8f)};
        system->gameCurState = GameState::GAME_STATE_ACTION_PHRASE;
    }
    void TearDown() override {
        // The target is static and outlives the system of a single test; without this reset the
        // cash test's target could leak into the next one.
        KelSystem::cashToReach = 0;
        MapTest::TearDown();
    }
    HUD* MakeHUD() {
        hud = dg::Instantiate(dg::Template::Load("Prefab/UI/HUD"))->GetComponent<HUD>();
        dg::Engine::Step(); // started: its handlers are on the bus
        return hud;
    }
    IngameGUIController* MakeGUI() {
        gui = dg::Instantiate(dg::Template::Load("Prefab/UI/IngameGUI"))->GetComponent<IngameGUIController>();
        dg::Engine::Step();
        return gui;
    }
    // Tests that need a defended location set it before they build a view, so the view's first
    // frame already finds it.
    void Defend(MapZombieLocation* location) { generator->defendLocation = dg::Ref<MapZombieLocation>(location); }
    // The number is the new total, not an increment: Gift(2000) followed by Gift(3000) ends at
    // 3000. The reward travels as a shared_ptr inside the event's value.
    void Gift(std::int32_t total) {
        auto row = std::make_shared<Gameplay::Reward>();
        row->number = total;
        PE e(PE::Reason::GiftGot);
        e.value(row);
        system->eventBus->Post(e);
    }
    // A running total since the mixer started, so a test has to compare it before and after a
    // step.
    static std::int64_t Voices() { return dg::AudioMixer::Get().VoicesStarted(); }
    // Clicks a kit button of the GUI by its path under the GUI's panel.
    void Click(const std::string& path) {
        // Needs MakeGUI first. A failed ASSERT leaves only this helper: the test is marked as
        // failed but carries on after the Click.
        dg::Transform* t = gui->transform()->Find("Root/Panel/" + path);
        ASSERT_TRUE(t) << path;
        // Calls the handler by name on the button's object, so no pointer position or camera takes
        // part.
        t->gameObject()->SendMessage("OnClick");
    }
    VRSoundManager* sounds = nullptr;
    HUD* hud = nullptr;
    IngameGUIController* gui = nullptr;
};

TEST_F(BattleViewsTest, TheClockCountsDownAndTheClosingSoundPlaysOnceAtTwoSeconds) {
    Defend(Add("Zone2_1", 21, 2, {}));
    MakeHUD();
    system->currentMapDuration = 10.f;
    struct Step { float played; const char* text; bool closingNow; };
    // Each row is one frame of a 10 s battle. At 7.9 s there are 2.1 s left, which shows 00:02 in
    // silence; at 8.1 s there are 1.9 s left, which shows 00:01 and starts the sound.
    const Step steps[] = {
        {5.5f, "00:04", false},
        {7.9f, "00:02", false},
        {8.1f, "00:01", true},   // the first frame with less than 2 s left
        {8.5f, "00:01", false},  // once only
        {9.4f, "00:00", false},  // whole seconds are cut
        {10.f, "", false},       // time is up
    };
    for (const Step& s : steps) {
        system->mapPlayingTime = s.played;
        // Taken anew for each row, so the difference belongs to that frame alone and a repeat at
        // 8.5 s would show up as 1.
        const auto before = Voices();
        dg::Engine::Step();
        EXPECT_EQ(hud->timeText->text, s.text) << s.played;
        EXPECT_EQ(Voices() - before, s.closingNow ? 1 : 0) << s.played;
        // The flag outlasts the countdown: it is still set at 10 s, when the text is already
        // empty.
        EXPECT_EQ(hud->playingClosing, s.played > 8.f) << s.played;
    }
    // A new player (the next battle) may hear it again.
    system->eventBus->Post(PE(PE::Reason::PlayerNew));
    // No frame is stepped after the post, so the flag has to be cleared inside the event handler
    // itself.
    EXPECT_FALSE(hud->playingClosing);
}

TEST_F(BattleViewsTest, AnEndlessBattleShowsTheTimeSurvivedWithoutTheClosingSound) {
    Defend(Add("Harbor_1", 30, 3, {}, SceneID::RailRoad));
    MakeHUD();
    system->currentMapDuration = 0.f;
    // Time counts upwards here, cut to whole seconds: 65.7 becomes 65, which is one minute and
    // five seconds.
    system->mapPlayingTime = 65.7f;
    const auto before = Voices();
    dg::Engine::Step();
    EXPECT_EQ(hud->timeText->text, "01:05");
    EXPECT_EQ(Voices(), before);
}

TEST_F(BattleViewsTest, CashCountsUpAndTakesTheTargetColourWhenItReachesIt) {
    Defend(Add("Zone2_1", 21, 2, {}));
    MakeHUD();
    // Set before the gift, so the threshold of 500 lies halfway along the count-up to 1000.
    KelSystem::cashToReach = 500;
    const dg::Color target = system->getColor(4);
    Gift(1000);
    std::vector<std::int32_t> shown;
    bool coloured = false, colouredBeforeTheEnd = false;
    for (int i = 0; i < 20; ++i) {
        dg::Engine::Step();
        shown.push_back(hud->cash);
        const dg::Color c = hud->ingameCash->color;
        // Alpha is left out because it is only checked once the count has settled.
        const bool isTarget = c.r == target.r && c.g == target.g && c.b == target.b;
        // Checked in both directions on each frame: the colour may neither come early nor lag
        // behind the number shown.
        EXPECT_EQ(isTarget, hud->cash >= 500) << "frame " << i << " cash " << hud->cash;
        // Proves that some frame showed the target colour with less than 1000 on the label; a
        // switch on the last frame alone would not set this.
        if (isTarget && !coloured && hud->cash < 1000) colouredBeforeTheEnd = true;
        coloured = coloured || isTarget;
    }
    EXPECT_TRUE(colouredBeforeTheEnd) << "the colour switches while it still counts";
    EXPECT_EQ(shown.back(), 1000);
    EXPECT_EQ(hud->ingameCash->text, "$1,000");
    EXPECT_NEAR(hud->ingameCash->color.a, target.a, 1e-5f) << "settles at the target colour's alpha";
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));

    // A second gift within the count-up starts from the value shown, not from the first target.
    Gift(2000);
    dg::Engine::Step(3);
    const std::int32_t midway = hud->cash;
    Gift(3000);
    // Read straight after the post: the handler takes the shown value as its new start without
    // waiting for a frame.
    EXPECT_EQ(hud->prevCash, midway);
    dg::Engine::Step(20);
    EXPECT_EQ(hud->cash, 3000);
    // Below the target the label is white and settles at a quarter.
    KelSystem::cashToReach = 0;
    // A target of 0 means there is none: 150000 lies above it, yet the label is expected to be
    // white.
    Gift(150000);
    dg::Engine::Step(20);
    EXPECT_EQ(hud->ingameCash->text, "$150K");
    EXPECT_EQ(hud->ingameCash->color, dg::Color(1, 1, 1, 0.25f));
}

TEST_F(BattleViewsTest, TheHitPointBarIsEmptyWithNoMaximumAndTheAidKitFollowsIt) {
    GivePlayer();
    MakeGUI();
    MakeHUD();
    struct Case { std::int32_t hp, max; float fill; bool medkit; };
    // The first row would divide by zero if the maximum weren't checked. 250 of 1000 fills a
    // quarter of the bar, and the aid kit is disabled only in the row with full health.
    const Case cases[] = {{0, 0, 0.f, true}, {1000, 1000, 1.f, false}, {250, 1000, 0.25f, true}};
    for (const Case& c : cases) {
        system->player->curHP = c.hp;
        system->player->maxHP = c.max;
        // Changing the player's fields alone is not relied on; the event tells both views, and
        // they must be up to date when Post returns.
        system->eventBus->Post(PE(PE::Reason::BeHit));
        EXPECT_FLOAT_EQ(hud->ImgFillHp->fillAmount, c.fill) << c.hp << "/" << c.max;
        EXPECT_EQ(gui->BtnMedkit->isEnabled(), c.medkit) << c.hp << "/" << c.max;
    }
}

TEST_F(BattleViewsTest, TheMissingSkullsAreChargedOnceHoweverOftenTheyAreBought) {
    MakeGUI();
    profile().livesPlus = 45;
    system->flagAchievement = 1; // one star won: two skulls for 20 gold
    system->flagAchievementOld = 0;
    // Opening the pause from a won game works out the price: two missing skulls cost 20, shown
    // against the 45 owned.
    gui->PauseGame(IngameGUIController::pauseFromWinGame);
    EXPECT_EQ(gui->totalPriceGetMissingSkull, 20);
    EXPECT_EQ(gui->TxtValueMissingSkull->text, "20/45");
    gui->ObjGetMissingSkull->SetActive(true); // the scene's offer button
    Click("WinPanel/GetMissingSkull/Buy");
    EXPECT_EQ(profile().livesPlus, 25);
    // Each skull is one bit, so 7 (1 + 2 + 4) means all three are held.
    EXPECT_EQ(system->flagAchievement, 7);
    EXPECT_FALSE(gui->ObjRetry->activeSelf()) << "all three skulls: nothing to retry for";
    // If a repeated tap were charged again, the 25 gold left would drop to 5.
    Click("WinPanel/GetMissingSkull/Buy");
    Click("WinPanel/GetMissingSkull/Buy");
    EXPECT_EQ(profile().livesPlus, 25) << "the later taps charge nothing";
}

TEST_F(BattleViewsTest, AnEndlessBattleEndsOnItsPanelWithTheMultipliedCash) {
    Defend(Add("Harbor_1", 30, 3, {}, SceneID::RailRoad));
    generator->RegisterLevels();
    MakeGUI();
    EndBattle(-1, 0, 1234, 2.f);
    // A half tells the rounding rules apart: to even gives 40, while rounding up would give 41.
    system->mapPlayingTime = 40.5f; // halves go to even
    EventBus::GameEvent end(EventBus::GameEvent::State::BattleEnd, 30);
    end.result = -1;
    system->eventBus->Post(end);
    // A result of -1 opens the lose panel in an ordinary battle; here the endless panel must take
    // its place.
    EXPECT_TRUE(gui->panelEndlessGame->activeSelf());
    EXPECT_FALSE(gui->panelLoseGame->activeSelf());
    EXPECT_EQ(gui->TxtCashEarnEndless->text, "2,468 (1,234 x 2)");
    EXPECT_EQ(gui->TxtShiftEndless->text, "UI_LABEL_CASH_EARNED_AND_LASTED 40") << "no localisation: the key and the value";
    EXPECT_FALSE(gui->btPause->activeSelf());
}

TEST_F(BattleViewsTest, OneTapNeverStartsTwoActions) {
    MakeGUI();
    system->flagAchievement = 7;
    EventBus::GameEvent end(EventBus::GameEvent::State::BattleEnd, 21);
    end.result = 1;
    system->eventBus->Post(end);
    ASSERT_TRUE(gui->panelWinGame->activeSelf()) << "no world-space result screen in this scene: the phone panel";
    Click("WinPanel/Home");
    // Home and Retry request different states, LOADING_MAP and LOADING_SENCE, so a Retry that
    // slipped through would be visible in the next check.
    EXPECT_EQ(system->gameNextState, GameState::GAME_STATE_LOADING_MAP);
    Click("WinPanel/Retry");
    EXPECT_EQ(system->gameNextState, GameState::GAME_STATE_LOADING_MAP) << "no retry after the home";
    EXPECT_TRUE(gui->inputLocked());

    // The next battle's load takes taps again; a lost battle's Retry locks its Home out.
    system->eventBus->Post(EventBus::GameEvent(EventBus::GameEvent::State::StopLoading, SceneID::Hospital));
    EXPECT_FALSE(gui->inputLocked());
    end.result = -1;
    // The same event object is posted again with only its result changed, from a win to a loss.
    system->eventBus->Post(end);
    ASSERT_TRUE(gui->panelLoseGame->activeSelf());
    Click("LosePanel/Retry");
    EXPECT_EQ(system->gameNextState, GameState::GAME_STATE_LOADING_SENCE);
    // Cleared by hand so that any write by the Home tap would show.
    system->gameNextState = GameState::GAME_STATE_NONE;
    Click("LosePanel/Home");
    EXPECT_EQ(system->gameNextState, GameState::GAME_STATE_NONE) << "the Home came after the Retry";
}

} // namespace
