// A developer start into a battle that cannot run goes to the map, as a battle load from the map does.
#include "engine/scene/SceneManager.h"
#include "game/FastLogin.h"
#include "game/shell/ShellFixture.h"

namespace shell_test {
namespace {

class BrokenDeveloperStart : public ShellTest {
protected:
    // The developer start is read at creation, so the build kind and the request come before KelSystem.
    void SetUp() override {
        dg::Build::SetDevelopmentForTests(true);
        KelProject::FastLogin::commandLineScene = SceneID::Hospital;
        ShellTest::SetUp();
    }
    void TearDown() override {
        KelProject::FastLogin::commandLineScene.reset();
        ShellTest::TearDown();
    }
};

TEST_F(BrokenDeveloperStart, ABattleThatCannotRunSendsTheGameToTheMap) {
    // Failed, as a table that did not read stays: present, empty and never retried.
    KelProject::ConfigManager::instance().configZombie = std::make_shared<KelProject::ConfigZombie>();
    ASSERT_EQ(StepUntil(GameState::GAME_STATE_FASTLOGIN), 1);
    EXPECT_GT(StepUntil(GameState::GAME_STATE_MAP, 400), 0);
    EXPECT_TRUE(bus.Kinds("state 8").empty()) << "never in the battle state";
    EXPECT_EQ(dg::SceneManager::GetActiveScene().buildIndex, static_cast<int>(SceneID::Map));
    auto lines = std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& l) {
        return l == "Battle scene 3 cannot run: no zombie table (ConfigZombie did not load); back to the map";
    });
    EXPECT_EQ(lines, 1);
}

} // namespace
} // namespace shell_test
