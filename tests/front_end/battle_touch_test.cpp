// The battle's body and finger gestures as scripted input: pointing straight down reloads, pointing straight up
// opens the pause menu, a double tap reloads under auto fire (and only then), and a drag turns the view.
#include "battle/GunController.h"
#include "battle/PlayerController.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "foundation/config/ConfigManager.h"
#include "front_end/LoadingManager.h"
#include "battle_view/IngameGUIController.h"
#include "battle_view/IngamePauseController.h"
#include "engine/input/Input.h"
#include "front_end/InputManager.h"
#include "front_end/PointerFixture.h"
#include "engine/xr/XRSettings.h"
#include "front_end/RemoteCustomController.h"

namespace pointer_test {
namespace {

// The one visible outcome of a gesture. The test checks reload, menu and view turn for each case,
// so the outcomes that are not named here must stay away.
enum class Expect { Reload, PauseMenu, Nothing, ViewTurns };

// One row is a pointer pitch held for the whole case plus an optional input script. Rows that test
// only the pitch have an empty script.
struct GestureCase {
    const char* name;
    float pointerPitch; // degrees; 90 is straight down
    bool autoFire;
    const char* script; // input events, frames from the start of the case
    Expect expect;
};

// The tap rows vary one condition at a time around the double tap that works: a second tap about
// 22 pixels away (20 across, 10 up) counts, one 50 pixels away does not, and a first tap held for
// 15 frames instead of 2 does not count either.
const GestureCase kCases[] = {
    {"pointing down reloads", 90.f, true, "[]", Expect::Reload},
    {"pointing 11 degrees off straight down does not", 79.f, true, "[]", Expect::Nothing},
    {"pointing up opens the pause menu", -90.f, true, "[]", Expect::PauseMenu},
    {"a double tap reloads under auto fire", 0.f, true,
     R"([{"frame": 1, "mouse": [300, 300]}, {"frame": 1, "press": "Mouse0"}, {"frame": 3, "release": "Mouse0"},
         {"frame": 6, "mouse": [320, 310]}, {"frame": 6, "press": "Mouse0"}, {"frame": 7, "release": "Mouse0"}])",
     Expect::Reload},
    {"a double tap without auto fire does nothing", 0.f, false,
     R"([{"frame": 1, "mouse": [300, 300]}, {"frame": 1, "press": "Mouse0"}, {"frame": 3, "release": "Mouse0"},
         {"frame": 6, "press": "Mouse0"}, {"frame": 7, "release": "Mouse0"}])",
     Expect::Nothing},
    {"a second tap 50 pixels away opens a new window", 0.f, true,
     R"([{"frame": 1, "mouse": [300, 300]}, {"frame": 1, "press": "Mouse0"}, {"frame": 3, "release": "Mouse0"},
         {"frame": 6, "mouse": [350, 300]}, {"frame": 6, "press": "Mouse0"}, {"frame": 7, "release": "Mouse0"}])",
     Expect::Nothing},
    {"a first tap held past the window records no release", 0.f, true,
     R"([{"frame": 1, "mouse": [300, 300]}, {"frame": 1, "press": "Mouse0"}, {"frame": 16, "release": "Mouse0"},
         {"frame": 18, "press": "Mouse0"}, {"frame": 19, "release": "Mouse0"}])",
     Expect::Nothing},
    {"a drag on the left half turns the view", 0.f, true,
     R"([{"frame": 1, "mouse": [200, 300]}, {"frame": 1, "press": "Mouse0"}, {"frame": 2, "mouse": [260, 300]},
         {"frame": 3, "mouse": [320, 300]}, {"frame": 4, "release": "Mouse0"}])",
     Expect::ViewTurns},
};

class BattleTouchTest : public PointerTest {
protected:
    // Builds a battle already under way from real parts: the player prefab with its gun, a hidden
    // pause view, and the gesture controller reading a laser object whose rotation the tests set
    // directly. The weapon tables have to be loaded before the player is created and set up.
    void SetUp() override {
        PointerTest::SetUp();
        system->gameCurState = system->gameNextState = GameState::GAME_STATE_ACTION_PHRASE;
        system->isGameStarted = true;
        // The real player with its gun rig, whose reload ends with the hands' reload clip.
        auto& config = KelProject::ConfigManager::instance();
        config.configUpgradeItem = std::make_shared<KelProject::ConfigUpgradeWeapon>();
        config.configUpgradeItem->LoadFromString(*dg::Resources::LoadTableText("Config/AllItem/ConfigUpgradeWeaponVR"));
        config.configWeaponAnim = std::make_shared<KelProject::ConfigWeaponAnim>();
        config.configWeaponAnim->LoadFromString(*dg::Resources::LoadTableText("Config/AllItem/ConfigWeaponAnimation"));
        auto* playerObj = dg::Instantiate(dg::Template::Load("Prefab/Player/Player"));
        player = playerObj->GetComponent<KelProject::PlayerController>();
        gun = player->gun.get();
        system->player = player;
        auto* menuObj = dg::GameObject::Create("PauseMenu");
        pause = menuObj->AddComponent<KelProject::IngamePauseController>();
        pause->pauseView = dg::GameObject::Create("View");
        pause->pauseView->SetActive(false);
        auto* controls = dg::GameObject::Create("BattleControls");
        laser = dg::GameObject::Create("Laser");
        gestures = controls->AddComponent<KelProject::RemoteCustomController>();
        gestures->lazerPointer = laser->transform();
        controls->AddComponent<KelProject::InputManager>();
        // The battle has finished loading: the rig's frame steps run.
        KelProject::LoadingManager::instance()->loadScene = KelProject::SceneID::End;
        // One frame lets the components run their start code before Init is called on the player;
        // the 40 frames after it bring the gun up, so that a reload can begin.
        dg::Engine::Step(); // starts
        player->Init();
        dg::Engine::Step(40); // the gun comes up
        // Head control would aim the measured pointer; here the case aims it.
        system->hasHandController = true;
        // A clip that is not full is a precondition for the reload cases, since a full one refuses
        // to reload.
        gun->set_curBullet(3);
    }

    void TearDown() override {
        // The tables hang on a singleton that outlives the test, so they are released here and not
        // left for later tests to find.
        auto& config = KelProject::ConfigManager::instance();
        config.configUpgradeItem.reset();
        config.configWeaponAnim.reset();
        PointerTest::TearDown();
    }

    // True from the start of the reload until the hands have finished, which is why tests step on
    // before they check the bullet count.
    bool Reloading() const { return gun->handStatus == KelProject::TwoHandStatus::Reloading; }

    KelProject::PlayerController* player = nullptr;
    KelProject::GunController* gun = nullptr;
    KelProject::IngamePauseController* pause = nullptr;
    KelProject::RemoteCustomController* gestures = nullptr;
    dg::GameObject* laser = nullptr;
};

TEST_F(BattleTouchTest, GesturesAsScriptedInput) {
    // The cases share one battle, so the end of the loop body has to undo what a gesture did
    // before the next one starts.
    for (const GestureCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The pause menu opens only for a player who points with the head.
        system->hasHandController = c.expect == Expect::PauseMenu ? false : true;
        system->userData->AutoFire = c.autoFire;
        laser->transform()->set_rotation(dg::Quaternion::Euler(c.pointerPitch, 0.f, 0.f));
        // The yaw is compared for exact inequality below: a view that nothing turned keeps the
        // same value, so no tolerance is needed.
        float yawBefore = pointer->origRot.y;
        ASSERT_TRUE(dg::InputScript::LoadJson(std::string("{\"events\": ") + c.script + "}", c.name));
        // Twenty-five frames reach past the last scripted event, which is at frame 19.
        dg::Engine::Step(25);
        EXPECT_EQ(Reloading(), c.expect == Expect::Reload);
        EXPECT_EQ(pause->isShowing(), c.expect == Expect::PauseMenu);
        EXPECT_EQ(system->pauseMenuOpened, c.expect == Expect::PauseMenu);
        EXPECT_EQ(pointer->origRot.y != yawBefore, c.expect == Expect::ViewTurns);

        // Back to a calm battle for the next case.
        pause->resume();
        laser->transform()->set_rotation(dg::Quaternion::identity());
        // A running reload gets 120 frames to play out, other cases 20. The assertion after it
        // keeps an unfinished reload from passing as the result of the next case.
        dg::Engine::Step(Reloading() ? 120 : 20);
        ASSERT_FALSE(Reloading());
        // A finished reload has filled the clip, which would make the next reload case fail, so
        // the count goes back to 3.
        gun->set_curBullet(3);
        // Clears the tap time, so that a tap from this case cannot pair up with the first tap of
        // the next one.
        gestures->timeTapToReloadGun = 0.f;
    }
}

// The pointer stays straight down through both refusals and the final reload. Only the bullet
// count and the ended flag change, so these decide the outcome and not the aim.
TEST_F(BattleTouchTest, ReloadsAreRefusedWithAFullClipOrAfterTheBattle) {
    laser->transform()->set_rotation(dg::Quaternion::Euler(90.f, 0.f, 0.f));
    gun->set_curBullet(gun->clipSize);
    dg::Engine::Step(5);
    EXPECT_FALSE(Reloading()) << "full clip";
    gun->set_curBullet(1);
    system->isGameEnded = true;
    dg::Engine::Step(5);
    EXPECT_FALSE(Reloading()) << "the battle has ended";
    system->isGameEnded = false;
    // With 1 bullet left and the battle running again, a single frame is enough to start the
    // reload.
    dg::Engine::Step();
    ASSERT_TRUE(Reloading());
    // The pointer is levelled first, so the 120 frames cover this one reload and the gesture is no
    // longer held.
    laser->transform()->set_rotation(dg::Quaternion::identity());
    dg::Engine::Step(120); // the hands' reload clip, then the refill 0.2 s after its end event
    EXPECT_FALSE(Reloading());
    EXPECT_EQ(gun->curBullet(), gun->clipSize);
}

// Switches stereo on twice and steps one frame each time: with the clock running it is switched
// off again, at time scale 0 it stays on.
TEST_F(BattleTouchTest, TouchLookKeepsStereoOffWhileTimeRuns) {
    dg::XRSettings::LoadDeviceByName("cardboard");
    dg::Engine::Step();
    dg::XRSettings::set_enabled(true);
    dg::Engine::Step();
    EXPECT_FALSE(dg::XRSettings::enabled()) << "a battle draws in phone mode";
    dg::Time::set_timeScale(0.f);
    dg::XRSettings::set_enabled(true);
    dg::Engine::Step();
    EXPECT_TRUE(dg::XRSettings::enabled()) << "paused, the switch lasts";
    // The time scale is global, so it is set back for the tests that follow.
    dg::Time::set_timeScale(1.f);
}

} // namespace
} // namespace pointer_test

namespace pointer_test {
namespace {

// Opens the menu twice by pointing up and closes it in two ways, first by dwelling on the button
// and then by key. After the button it also checks that the clock and the system's menu flag are
// restored.
TEST_F(BattleTouchTest, ThePausedMenuClosesByItsResumeButtonOrTheBackKey) {
    system->hasHandController = false;
    // The menu's buttons reach it through the battle GUI's one button handler.
    dg::GameObject::Create("IngameGUI")->AddComponent<KelProject::IngameGUIController>();
    // The button becomes a child of the hidden view, so it appears with the menu, and the true
    // argument keeps its world position when the parent changes.
    MakeButton("Pause_Resume", 3.f)->transform()->SetParent(pause->pauseView->transform(), true);
    laser->transform()->set_rotation(dg::Quaternion::Euler(-90.f, 0.f, 0.f));
    dg::Engine::Step();
    ASSERT_TRUE(pause->isShowing());
    EXPECT_EQ(dg::Time::timeScale(), 0.f);
    // The pointer has to leave the upward pose before the menu closes, or the same gesture could
    // open it again.
    laser->transform()->set_rotation(dg::Quaternion::identity());
    // Paused, the pointer still dwells on real time.
    EXPECT_GT(StepUntil("Pause_Resume", ButtonEvent::State::Clicked, 90), 70);
    EXPECT_FALSE(pause->isShowing());
    EXPECT_FALSE(system->pauseMenuOpened);
    EXPECT_EQ(dg::Time::timeScale(), 1.f);

    laser->transform()->set_rotation(dg::Quaternion::Euler(-90.f, 0.f, 0.f));
    dg::Engine::Step();
    ASSERT_TRUE(pause->isShowing());
    laser->transform()->set_rotation(dg::Quaternion::identity());
    // The key goes through the input queue, so it takes effect in the next engine frame and the
    // menu has to be closed by the end of it.
    dg::Input::QueueKey(dg::KeyCode::Backspace, true);
    dg::Engine::Step();
    EXPECT_FALSE(pause->isShowing());
}

} // namespace
} // namespace pointer_test
