// What the game state asks of the operating system and the online services at its creation and on entering the
// game: the advert start when online, the country lookup, the A/B-test groups and the feedback mail.
#include "engine/platform/Build.h"
#include "engine/platform/OSBridge.h"
#include "game/shell/ShellFixture.h"
#include "services/ABTestingManager.h"
#include "services/AdsController.h"
#include "services/AutoDetectCountry.h"

namespace shell_test {
namespace {

using KelProject::AdsController;

TEST_F(ShellTest, TheAdvertsStartAtCreationOnlyWhenTheDeviceIsOnline) {
    struct Case {
        const char* name;
        bool online;
        bool started;
    } cases[] = {{"offline", false, false}, {"online", true, true}};
    for (const Case& c : cases) {
        dg::OSBridge::SetInternetReachable(c.online);
        auto* ads = dg::GameObject::Create("Ads")->AddComponent<AdsController>();
        log.Clear();
        dg::DestroyImmediate(system->gameObject());
        system = MakeSystem();
        EXPECT_EQ(ads->isInit, c.started) << c.name;
        // The line is a debug log: it reaches the engine log in development builds only.
        EXPECT_EQ(log.Contains("No internet signal! Skip init Ads"), !c.online && dg::Build::IsDevelopment()) << c.name;
        dg::DestroyImmediate(ads->gameObject());
    }
}

TEST_F(ShellTest, TheStartLooksUpTheCountryAndEnteringMakesTheABGroupsOnce) {
    dg::Engine::Step(); // the game state's start
    EXPECT_GE(KelProject::AutoDetectCountry::instance()->startTime, 0.0) << "the country lookup started";
    EXPECT_EQ(profile().abTestingManager, nullptr);
    system->EnterGameTrigger();
    ASSERT_NE(profile().abTestingManager, nullptr);
    EXPECT_TRUE(profile().abTestingManager->isInit);
    auto first = profile().abTestingManager;
    system->EnterGameTrigger();
    EXPECT_EQ(profile().abTestingManager, first) << "made once, with the profile";
}

TEST_F(ShellTest, TheFeedbackMailGoesToTheOperatingSystem) {
    system->f_Public_SendMail();
    ASSERT_EQ(dg::OSBridge::OpenedUrls().size(), 1u);
    EXPECT_EQ(dg::OSBridge::OpenedUrls()[0].rfind("mailto:", 0), 0u);
    EXPECT_EQ(system->advertisingId, "") << "no advertising id on the desktop";
}

} // namespace
} // namespace shell_test
