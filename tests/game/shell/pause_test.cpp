// Pause and resume, the back key on the map, the last-hit slow motion and the server common config.
#include "engine/core/Engine.h"
#include "campaign/GunCraftController.h"
#include "engine/render/Camera.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "game/shell/ShellFixture.h"

namespace shell_test {
namespace {

using KelProject::KelSystem;

// Keeps the flag of each pause event in order of arrival, so a test can compare the whole sequence
// and notice a missing or doubled event.
struct PauseListener {
    std::vector<bool> pauses;
    void OnPause(KelProject::EventBus::PauseGameEvent& e) { pauses.push_back(e.isPause); }
};

TEST_F(ShellTest, PauseStopsTimeAndResumeRestartsItUnlessThePauseMenuIsOpen) {
    // Pausing leaves the time scale alone while the machine is in GAME_STATE_NONE, so the test
    // first needs a running state.
    Settle(GameState::GAME_STATE_ACTION_PHRASE);
    PauseListener listener;
    system->eventBus->Register(&listener, &PauseListener::OnPause);

    dg::Engine::SendApplicationPause(true);
    EXPECT_EQ(dg::Time::timeScale(), 0.f);
    EXPECT_TRUE(system->isGamePaused);
    dg::Engine::SendApplicationPause(false);
    EXPECT_EQ(dg::Time::timeScale(), 1.f);

    // With the menu open, the return of the application still posts its resume event but leaves
    // the time scale at 0. That is why the list below ends in false while time stands still.
    system->pauseMenuOpened = true;
    dg::Engine::SendApplicationPause(true);
    dg::Engine::SendApplicationPause(false);
    EXPECT_EQ(dg::Time::timeScale(), 0.f) << "the pause menu keeps the battle frozen";
    EXPECT_EQ(listener.pauses, (std::vector<bool>{true, false, true, false}));

    dg::Engine::SendApplicationFocus(true);
    EXPECT_EQ(listener.pauses.back(), false);
    EXPECT_EQ(dg::Time::timeScale(), 0.f) << "focus never touches the time scale";
}

TEST_F(ShellTest, PauseLeavesTimeAloneBeforeTheMachineRuns) {
    // PauseGame is called with no frame stepped, so Start has not moved the machine on and the
    // time scale has to stay at 1.
    system->gameCurState = GameState::GAME_STATE_NONE;
    system->PauseGame();
    EXPECT_EQ(dg::Time::timeScale(), 1.f);
}

// One back key, pressed for exactly one frame.
void PressBack() {
    // Queued input takes effect in the next Step, so the press and the release each need a frame
    // of their own.
    dg::Input::QueueKey(dg::KeyCode::Escape, true);
    dg::Engine::Step();
    // Without a stepped release, a second PressBack would find the key still held and there would
    // be no new key press to answer.
    dg::Input::QueueKey(dg::KeyCode::Escape, false);
    dg::Engine::Step();
}

// Sets up the map with a gun shop and counts how often the map is told to show its battle view.
// Panels go onto the system's sub-menu stack in the order the test creates them, so the last one
// made is the top one.
class BackKeyTest : public ShellTest {
protected:
    dg::GameObject* Panel(const char* name, bool active = true) {
        auto* panel = dg::GameObject::Create(name);
        panel->SetActive(active);
        system->AddSubMenuEnter(panel);
        return panel;
    }
    int shown = 0;
    KelProject::CallbackList::Token token_ = 0;
    void TearDown() override {
        // The callback captures this fixture and the list is static, so it is removed before the
        // fixture goes; a later call would otherwise reach a destroyed object.
        KelProject::GunCraftController::OnActionShowBatle.Remove(token_);
        ShellTest::TearDown();
    }
    void SetUp() override {
        ShellTest::SetUp();
        dg::GameObject::Create("GunShop")->AddComponent<KelProject::GunCraftController>();
        token_ = KelProject::GunCraftController::OnActionShowBatle.Add([this] { ++shown; });
        // Comes last because it steps a frame, which also gets the start of the new shop object
        // over with before the test presses a key.
        Settle(GameState::GAME_STATE_MAP);
    }
};

TEST_F(BackKeyTest, ClosesOnlyTheTopPanel) {
    auto* shop = Panel("Shop");
    auto* gift = Panel("Gift");
    // A second entry for the gift panel would take up the second key press and leave the shop
    // open.
    system->AddSubMenuEnter(gift); // already on the stack: not pushed again
    // The flag covers the stack as a whole: closing the gift leaves the shop, so it stays true,
    // and closing the shop empties the stack and clears it.
    system->dialogueShowing = true;
    PressBack();
    EXPECT_FALSE(gift->activeSelf());
    EXPECT_TRUE(shop->activeSelf());
    EXPECT_TRUE(system->dialogueShowing) << "another panel is still open";
    EXPECT_EQ(shown, 0);
    PressBack();
    EXPECT_FALSE(shop->activeSelf());
    EXPECT_FALSE(system->dialogueShowing);
    EXPECT_EQ(shown, 1) << "the last panel closed: the map shows its battle view";
    // The press that closes the last panel ends there; leaving the game takes a further press with
    // nothing open.
    EXPECT_FALSE(dg::Engine::QuitRequested());
}

TEST_F(BackKeyTest, DoesNothingOutsideTheMap) {
    auto* shop = Panel("Shop");
    // Both fields are set so that no request is pending and the machine stays in battle while the
    // key is handled.
    system->gameCurState = system->gameNextState = GameState::GAME_STATE_ACTION_PHRASE;
    PressBack();
    EXPECT_TRUE(shop->activeSelf());
}

TEST_F(BackKeyTest, WithNothingOpenThePhoneAsksTheHomeMenuOnce) {
    // A static switch between the phone's and the desktop's answer to the key; it is set back
    // right after the press so that later tests get the desktop one.
    KelSystem::backKeyAsksHomeMenu = true;
    Panel("Closed", false);
    auto* gone = Panel("Gone");
    // Leaves a dead entry on the stack beside the inactive one. Neither counts as an open panel:
    // the key drops both and goes on to the exit request.
    dg::DestroyImmediate(gone);
    PressBack();
    KelSystem::backKeyAsksHomeMenu = false;
    EXPECT_TRUE(system->subMenuEnter.empty());
    // Reading the request also clears it, so the second call returns false and the home menu asks
    // once for each press.
    EXPECT_TRUE(system->RequestExitGame());
    EXPECT_FALSE(system->RequestExitGame());
    EXPECT_FALSE(dg::Engine::QuitRequested());
}

TEST_F(BackKeyTest, WithNothingOpenTheDesktopSavesAndQuits) {
    // Makes sure the key is absent beforehand, so finding it later proves that the press wrote the
    // save.
    ASSERT_FALSE(dg::PlayerPrefs::HasKey("svvs"));
    PressBack();
    EXPECT_TRUE(dg::Engine::QuitRequested());
    EXPECT_TRUE(dg::PlayerPrefs::HasKey("svvs")) << "the whole save is written before the quit";
}

TEST_F(ShellTest, QuittingTheApplicationSavesTheGame) {
    dg::Engine::Step();
    dg::Engine::SendApplicationQuit();
    EXPECT_TRUE(dg::PlayerPrefs::HasKey("svvs"));
}

// ---- the last-hit slow motion ----------------------------------------------------------------------------

// Frames until the slow motion is over, at most `limit`.
int FramesUntilLastHitEnds(KelSystem& s, int limit) {
    for (int i = 1; i <= limit; ++i) {
        dg::Engine::Step();
        if (!s.IsRunLastHit()) return i;
    }
    // Stands for a slow motion that outlasted the limit; being negative, it fails the lower bounds
    // the callers check.
    return -1;
}

TEST_F(ShellTest, AWinPlaysTheLastHitInSlowMotionForFourRealSecondsOnce) {
    Settle(GameState::GAME_STATE_ACTION_PHRASE);
    system->set_BattleResult(1);
    system->set_BattleResult(1); // a second win while it runs changes nothing
    EXPECT_TRUE(system->isHoldPauseButton);
    // The win only arms the slow motion; the time scale drops in the frame that follows.
    dg::Engine::Step();
    EXPECT_FLOAT_EQ(dg::Time::timeScale(), 0.2f);
    // 4 s of real time at 0.02 s a frame, give or take the float sum.
    int frames = FramesUntilLastHitEnds(*system, 400);
    EXPECT_GE(frames, 199);
    EXPECT_LE(frames, 201);
    EXPECT_EQ(dg::Time::timeScale(), 1.f);
    dg::Engine::Step(300);
    EXPECT_EQ(dg::Time::timeScale(), 1.f) << "one slow motion per win";
}

TEST_F(ShellTest, APauseLengthensTheSlowMotionByItsOwnLength) {
    Settle(GameState::GAME_STATE_ACTION_PHRASE);
    system->set_BattleResult(1);
    dg::Engine::Step(101); // the start frame, then 2 s of slow motion
    system->PauseGame();
    // Far longer than the 2 s still to run, so a clock that went on during the pause would have
    // ended the slow motion by now.
    dg::Engine::Step(500); // 10 s paused
    EXPECT_TRUE(system->IsRunLastHit());
    system->ResumeGame(); // back to full speed; the slow motion's own clock goes on from 2 s
    // 4 s less the 2 s already played leaves 2 s, or 100 frames, with one either way for the float
    // sum.
    int frames = FramesUntilLastHitEnds(*system, 400);
    EXPECT_GE(frames, 99);
    EXPECT_LE(frames, 101);
}

TEST_F(ShellTest, NoWinNoSlowMotion) {
    Settle(GameState::GAME_STATE_ACTION_PHRASE);
    for (int result : {0, -1}) {
        system->set_BattleResult(result);
        dg::Engine::Step();
        EXPECT_FALSE(system->IsRunLastHit()) << result;
        EXPECT_EQ(dg::Time::timeScale(), 1.f) << result;
    }
    // Static, so it is true only around the call and does not carry over into other tests. With it
    // set, even a win starts no slow motion.
    KelSystem::skipLastHit = true;
    system->set_BattleResult(1);
    KelSystem::skipLastHit = false;
    EXPECT_FALSE(system->IsRunLastHit());
}

TEST_F(ShellTest, RemainingMapTimeNeverGoesBelowZero) {
    system->currentMapDuration = 60.f;
    // 60 - 75 would be -15 and is held at 0; 60 - 15 below gives the plain 45. Whole numbers this
    // small are exact in a float, so exact comparison works.
    system->mapPlayingTime = 75.f;
    EXPECT_EQ(system->getRemainMapDuration(), 0.f);
    system->mapPlayingTime = 15.f;
    EXPECT_EQ(system->getRemainMapDuration(), 45.f);
}

// ---- server common config ----------------------------------------------------------------------------------

struct CommonConfigCase {
    const char* name;
    const char* text;
    bool applied;
};

TEST_F(ShellTest, CommonConfigIsAppliedOnlyWhenEveryValueReads) {
    // The text is taken whole or not at all. A string "7" is not converted, 7.5 is not cut to 7,
    // and an empty array has no first value to read. The last row shows that extra keys, extra
    // array elements and surrounding spaces do no harm.
    const CommonConfigCase cases[] = {
        {"empty text", "", false},
        {"not JSON", "{\"version\": [3", false},
        {"not an object", "[1, 2]", false},
        {"short array", R"({"version": [], "popup": [true], "imageurl": ["i"], "desturl": ["d"]})", false},
        {"a version that is no integer", R"({"version": ["7"], "popup": [true], "imageurl": ["i"], "desturl": ["d"]})",
         false},
        {"a fractional version", R"({"version": [7.5], "popup": [true], "imageurl": ["i"], "desturl": ["d"]})", false},
        {"every value", R"(  {"version": [7, 8], "popup": [true], "imageurl": ["i"], "desturl": ["d"], "ads": [1]}  )",
         true},
    };
    for (const auto& c : cases) {
        // All the fields are put back for each case because the cases share one system; a value
        // applied by one row must not pass for the result of the next.
        system->serverVersion = 0;
        system->isHasPopup = false;
        system->imageURL.clear();
        system->destURL.clear();
        // A marker that the build version has not been touched; only a change from it is checked,
        // not the value read.
        system->buildVersion = -1;
        system->SetCommonConfig(c.text);
        // The first element of the version array counts, so [7, 8] gives 7.
        EXPECT_EQ(system->serverVersion, c.applied ? 7 : 0) << c.name;
        EXPECT_EQ(system->isHasPopup, c.applied) << c.name;
        EXPECT_EQ(system->imageURL, c.applied ? "i" : "") << c.name;
        EXPECT_EQ(system->destURL, c.applied ? "d" : "") << c.name;
        EXPECT_EQ(system->buildVersion != -1, c.applied) << c.name << ": the build version is read only after";
    }
}

TEST_F(ShellTest, AFailedConfigDownloadStillCountsAsDone) {
    // Empty text plays the failed download: it marks the download as finished and leaves the
    // server version at 0.
    system->OnConfigDownloaded("");
    EXPECT_TRUE(system->isDownloadConfig);
    EXPECT_EQ(system->serverVersion, 0);
}

TEST_F(ShellTest, DownloadsAndProbesAreOffWithoutADeploymentSetting) {
    EXPECT_FALSE(KelSystem::BundleDownloadEnabled());
    EXPECT_FALSE(KelSystem::NetworkProbesEnabled());
    EXPECT_FALSE(system->isNetworkAvailable);
}

TEST_F(ShellTest, ABundleWithTheWrongChecksumIsRefused) {
    dir.Write("gameConst.kzobj", "not a zip");
    EXPECT_FALSE(system->ApplyDataBundle(dir.path() / "gameConst.kzobj", std::string(64, '0')));
    // A refused file must not be left behind as the active data bundle.
    EXPECT_FALSE(dg::Resources::HasDataBundle());
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

TEST_F(ShellTest, ZombiesHideBehindThePauseOnlyWithACamera) {
    system->useHideZombieWhenPause = true;
    system->hideZombies();
    EXPECT_EQ(KelSystem::zombieFade, 0.f) << "no main camera: nothing changes";
    auto* eye = dg::GameObject::Create("Eye");
    // The tag and the camera component together make this object the main camera that hideZombies
    // looks for.
    eye->set_tag("MainCamera");
    eye->AddComponent<dg::Camera>();
    system->hideZombies();
    EXPECT_EQ(KelSystem::zombieFade, 1.f);
    EXPECT_EQ(KelSystem::excludePhysicCast, 0x61000);
    // The fade and the cast mask are static, so showing the zombies again both checks the way back
    // and leaves the two at 0 for later tests.
    system->showZombies();
    EXPECT_EQ(KelSystem::zombieFade, 0.f);
    EXPECT_EQ(KelSystem::excludePhysicCast, 0);
}

} // namespace
} // namespace shell_test
