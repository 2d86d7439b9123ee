// The back-button stack of BackHWMine and the vibration switch.
#include "engine/core/Registry.h"
#include "battle_view/SoundManager.h"
#include "engine/audio/AudioMixer.h"
#include "foundation/config/ConfigLoader.h"
#include "foundation/config/ConfigManager.h"
#include "front_end/BackHWMine.h"
#include "front_end/SoundProcssBar.h"
#include "front_end/Vibration.h"
#include "game/shell/ShellFixture.h"

namespace shell_test {

// A button that counts the back key's clicks.
class ClickCounter : public dg::Component {
public:
    static void Describe(dg::Fields& f) { f.Message("OnClick", &ClickCounter::OnClick); }
    void OnClick() { ++clicks; }
    int clicks = 0;
};
DG_REGISTER_COMPONENT(ClickCounter);

namespace {

class BackStackTest : public ShellTest {
protected:
    ClickCounter* Button(const char* name) {
        auto* go = dg::GameObject::Create(name);
        auto* counter = go->AddComponent<ClickCounter>();
        go->AddComponent<KelProject::BackHWMine>();
        return counter;
    }
    static void PressBack() {
        dg::Input::QueueKey(dg::KeyCode::Escape, true);
        dg::Engine::Step();
        dg::Input::QueueKey(dg::KeyCode::Escape, false);
        dg::Engine::Step();
    }
};

TEST_F(BackStackTest, OnlyTheButtonEnabledLastAnswers) {
    Settle(GameState::GAME_STATE_ACTION_PHRASE); // the shell's own back key does nothing in battle
    ClickCounter* first = Button("First");
    ClickCounter* second = Button("Second");
    EXPECT_EQ(KelProject::BackHWMine::lastBackActive(), second->gameObject());
    PressBack();
    EXPECT_EQ(first->clicks, 0);
    EXPECT_EQ(second->clicks, 1);
    second->gameObject()->SetActive(false); // the panel closed: its button leaves the stack
    PressBack();
    EXPECT_EQ(first->clicks, 1);
    EXPECT_EQ(second->clicks, 1);
}

TEST_F(BackStackTest, AButtonEnabledTwiceStandsTwice) {
    auto* go = dg::GameObject::Create("Twice");
    KelProject::BackHWMine::AddBack(go);
    KelProject::BackHWMine::AddBack(go);
    KelProject::BackHWMine::SubBack(go);
    ASSERT_EQ(system->listBtnBack.size(), 1u);
    KelProject::BackHWMine::SubBack(go);
    EXPECT_TRUE(system->listBtnBack.empty());
    EXPECT_EQ(KelProject::BackHWMine::lastBackActive(), nullptr);
}

TEST_F(ShellTest, VibrationFollowsThePlayersOption) {
    KelProject::Vibration::ClearCalls();
    profile().onVibrate = false;
    KelProject::Vibration::Vibrate(20);
    EXPECT_TRUE(KelProject::Vibration::Calls().empty());
    profile().onVibrate = true;
    KelProject::Vibration::Vibrate(50);
    EXPECT_EQ(KelProject::Vibration::Calls(), (std::vector<std::int64_t>{50}));
    KelProject::Vibration::ClearCalls();
}

} // namespace
} // namespace shell_test

namespace shell_test {
namespace {

TEST_F(ShellTest, ADraggedSliderClicksAtMostOncePerInterval) {
    // The click is the effect table's ClickNormal sound, heard through the mixer.
    auto& effects = KelProject::ConfigManager::instance().configEff;
    if (!effects) VorFramework::ConfigLoader::LoadDataConfig(effects, {"Config/Effect/ConfigEff"});
    dg::GameObject::Create("SoundManager")->AddComponent<KelProject::SoundManager>();
    const std::int64_t before = dg::AudioMixer::Get().VoicesStarted();
    auto played = [before] { return dg::AudioMixer::Get().VoicesStarted() - before; };
    auto* bar = dg::GameObject::Create("Slider")->AddComponent<KelProject::SoundProcssBar>();
    dg::Engine::Step(); // the bar's start
    bar->gameObject()->SendMessage("OnSliderChange");
    int firstClick = 0;
    for (int frame = 1; frame <= 40 && played() == 0; ++frame) {
        dg::Engine::Step();
        firstClick = frame;
    }
    ASSERT_EQ(played(), 1);
    // More than 0.3 s of 0.02 s frames: the 16th frame at the earliest, the 17th if the float sum lands on 0.3.
    EXPECT_GE(firstClick, 16);
    EXPECT_LE(firstClick, 17);
    // A drag that changes the slider every frame for 1 s clicks three times.
    for (int frame = 0; frame < 50; ++frame) {
        bar->OnSliderChange();
        dg::Engine::Step();
    }
    EXPECT_EQ(played(), 4);
}

} // namespace
} // namespace shell_test
