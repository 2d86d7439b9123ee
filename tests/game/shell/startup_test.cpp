// The whole start from scene 0 with the authored scenes: logo, splash, the checks, the first loading sequence and
// the map; the profile written once and read back by the next start; and the game reset, twice in one run.
#include "battle/Gameplay.h"
#include "battle/GunController.h"
#include "battle/PlayerController.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "foundation/GlobalData.h"
#include "front_end/LocalizationManager.h"
#include "front_end/ResetGame.h"
#include "front_end/VRController.h"
#include "game/GPGSv.h"
#include "game/shell/ShellFixture.h"

namespace shell_test {
namespace {

using KelProject::KelSystem;

class StartUpTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dg::PlayerPrefs::Close();
        KelSystem::deviceProbe = std::make_shared<MemoryProbe>(4096);
        KelSystem::isDataSync = false;
        // The stand-in tables of the profile tests keep the start-up from reading the whole real catalogue.
        auto& config = KelProject::ConfigManager::instance();
        config.configSkillSpAb = std::make_shared<KelProject::ConfigSkillSpAb>();
        config.configItem = std::make_shared<KelProject::ConfigWeapon>();
        config.configItem->LoadFromString(profile_test::kWeapons);
        config.configItemSkin = std::make_shared<KelProject::ConfigWeaponSkin>();
        config.configItemSkin->LoadFromString(profile_test::kSkins);
        config.configQuestMission = std::make_shared<KelProject::ConfigQuestMission>();
        config.configMission = std::make_shared<KelProject::ConfigMission>();
        dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
        dg::SceneManager::ReloadBuildList();
        ASSERT_TRUE(dg::PlayerPrefs::Open(dir.path() / "prefs.sqlite"));
    }

    void TearDown() override {
        auto& config = KelProject::ConfigManager::instance();
        config.configSkillSpAb.reset();
        config.configItem.reset();
        config.configItemSkin.reset();
        config.configQuestMission.reset();
        config.configMission.reset();
        KelSystem::deviceProbe.reset();
        KelSystem::isDataSync = false;
        KelSystem::dicBattleConfig.clear();
        KelProject::GlobalData::Clear();
        EngineTest::TearDown();
        dg::PlayerPrefs::Close();
    }

    // A start of the program: scene 0, then frames until the map state, at most `limit`.
    int Launch(int limit = 400) {
        EXPECT_TRUE(dg::SceneManager::LoadSceneImmediate(0));
        return StepToMap(limit);
    }

    // With `old`, only a game-state object made after that one was destroyed counts (the new one may even
    // stand at the old one's address).
    int StepToMap(int limit, const dg::Ref<KelSystem>* old = nullptr) {
        for (int i = 1; i <= limit; ++i) {
            dg::Engine::Step();
            KelSystem* s = KelSystem::instance.get();
            if (s && (!old || !*old) && s->gameCurState == GameState::GAME_STATE_MAP) return i;
        }
        return -1;
    }

    // What a quit and a new start do: the engine and the store start again from the files.
    void Restart() {
        dg::Engine::SendApplicationQuit();
        dg::Engine::Reset();
        KelProject::GlobalData::Clear();
        KelSystem::isDataSync = false;
        dg::PlayerPrefs::Close();
        ASSERT_TRUE(dg::PlayerPrefs::Open(dir.path() / "prefs.sqlite"));
    }

    std::vector<std::string> StateLines() const {
        std::vector<std::string> out;
        for (auto& l : log.lines()) if (l.rfind("Game state: ", 0) == 0) out.push_back(l.substr(12));
        return out;
    }

    static int Count(const char* type) {
        int n = 0;
        for (dg::GameObject* go : dg::AllGameObjects(true))
            if (go->GetComponentByTypeName(type)) ++n;
        return n;
    }

    testing_support::TempDir dir;
};

TEST_F(StartUpTest, TheGameStartsFromTheLogoAndEndsOnTheMap) {
    int frames = Launch();
    ASSERT_GT(frames, 0) << "the map state was never reached";
    EXPECT_EQ(StateLines(), (std::vector<std::string>{"GAME_STATE_SPLASH", "GAME_STATE_CHECK_REQUIREMENT",
                                                      "GAME_STATE_CHECK_SAVEGAME", "GAME_STATE_LOADING_MAP",
                                                      "GAME_STATE_MAP"}));
    EXPECT_EQ(dg::SceneManager::GetActiveScene().name, "Map");
    EXPECT_TRUE(log.Contains("No local save: a new profile"));
    // The persistent objects of the splash scene came along to the map.
    for (const char* type : {"KelSystem", "LoadingManager", "ResetGame", "VRController", "SoundManager",
                             "VRSoundManager", "EffectPoolManager", "TransitionManager", "LocalizationManager",
                             "ServerConfigManager", "CDNController", "VRMapMenuController", "MapZombieGenerator"})
        EXPECT_EQ(Count(type), 1) << type;
    // The logo, the splash scene and the checks take a handful of frames; the logos of a first launch 250 (two
    // seconds of waiting, one and a half for each logo), which the map load waits for; the first loading
    // sequence 101.
    EXPECT_TRUE(log.Contains("Logos done"));
    EXPECT_GE(frames, 351);
    EXPECT_LE(frames, 362);
    EXPECT_TRUE(dg::PlayerPrefs::HasKey("svvs")) << "the whole save is written on the first entry to the map";
}

TEST_F(StartUpTest, CallsAcrossSubsystemsReachTheirOwnersInTheStartUpAndABattle) {
    ASSERT_GT(Launch(), 0);
    KelSystem& system = *KelSystem::instance;
    KelProject::UserData& profile = *system.userData;
    // The start-up made the profile's language current in the texts.
    auto* texts = KelProject::LocalizationManager::instance.get();
    ASSERT_NE(texts, nullptr);
    EXPECT_TRUE(texts->LoadTextDone);
    EXPECT_EQ(texts->curLang, profile.LangCurrent);
    EXPECT_EQ(system.GetLevelNameLoc("Hospital_1"), "Hospital_1") << "a scene name read from the texts";
    // The reach-cash list follows the VR root's map level count.
    ASSERT_TRUE(KelProject::VRController::instance);
    const std::int32_t levels = KelProject::VRController::instance->GetTotalLevel();
    ASSERT_GT(levels, 0);
    EXPECT_EQ(profile.GetReachCashLoc(levels - 1), 0) << "the list grows to the map's level count";
    // The skull count asks the map's registry.
    profile.setBattleValue(1, 3);
    system.calculateSkulls();
    EXPECT_EQ(system.getSkulls(), 2);

    // A battle: the player's start puts the equipped gun in hand, the controller sets the result flags. The gun's
    // figures come from the real upgrade table.
    auto& config = KelProject::ConfigManager::instance();
    const bool ownUpgrades = !config.configUpgradeItem;
    if (ownUpgrades) {
        auto text = dg::Resources::LoadTableText("Config/AllItem/ConfigUpgradeWeaponVR");
        ASSERT_TRUE(text);
        config.configUpgradeItem = std::make_shared<KelProject::ConfigUpgradeWeapon>();
        config.configUpgradeItem->LoadFromString(*text);
    }
    system.PlayMap(1);
    int frames = 0;
    while (system.gameCurState != GameState::GAME_STATE_ACTION_PHRASE && frames < 600) {
        dg::Engine::Step();
        ++frames;
    }
    ASSERT_EQ(system.gameCurState, GameState::GAME_STATE_ACTION_PHRASE) << "the battle never started";
    ASSERT_TRUE(system.player);
    const KelProject::GunController* gun = system.player->gun.get();
    ASSERT_NE(gun, nullptr);
    auto equipped = system.GetCurEquipedGun(0);
    ASSERT_NE(equipped, nullptr);
    EXPECT_EQ(gun->gunID, equipped->idItem);
    EXPECT_EQ(gun->level, equipped->level);
    EXPECT_FLOAT_EQ(system.getPercentHeadShot(), KelSystem::PercentHeadShot(gun->gunID, gun->level));
    EXPECT_EQ(system.flagAchievement, 7);
    EXPECT_NE(KelProject::Gameplay::Find(), nullptr);
    if (ownUpgrades) config.configUpgradeItem.reset();
}

TEST_F(StartUpTest, TheNextStartLoadsTheSavedProfile) {
    ASSERT_GT(Launch(), 0);
    std::int64_t firstStart = KelSystem::instance->userData->firstStartTime;
    ASSERT_NE(firstStart, 0);
    KelSystem::instance->AddLivesPlus(12, false, 0);
    Restart();
    log.Clear();
    ASSERT_GT(Launch(), 0);
    EXPECT_TRUE(log.Contains("Local save loaded"));
    EXPECT_EQ(KelSystem::instance->userData->firstStartTime, firstStart);
    EXPECT_EQ(KelSystem::instance->userData->livesPlus, 12);
}

TEST_F(StartUpTest, AResetStartsTheGameAgainAndCanBeDoneTwice) {
    ASSERT_GT(Launch(), 0);
    for (int round = 1; round <= 2; ++round) {
        KelSystem* old = KelSystem::instance.get();
        dg::Ref<KelSystem> oldRef(old);
        old->AddLivesPlus(5, false, 0);
        dg::PlayerPrefs::SetInt("marker", round);
        old->ResetGameFromHomeMenu();
        EXPECT_FALSE(dg::PlayerPrefs::HasKey("marker")) << round;
        EXPECT_TRUE(dg::PlayerPrefs::HasKey("livesPlus")) << round;
        old->RestartGame(0.1f);
        log.Clear();
        ASSERT_GT(StepToMap(400, &oldRef), 0) << "round " << round;
        EXPECT_FALSE(oldRef) << "round " << round << ": the old game-state object is gone";
        EXPECT_EQ(StateLines().back(), "GAME_STATE_MAP") << round;
        EXPECT_EQ(KelSystem::instance->userData->livesPlus, 5 * round) << "the bought gold survives the reset";
        dg::Engine::Step(150); // the old reset object's 2 s
        EXPECT_EQ(Count("KelSystem"), 1) << round;
        EXPECT_EQ(Count("LoadingManager"), 1) << round;
        EXPECT_EQ(Count("ResetGame"), 1) << round;
        ASSERT_TRUE(KelProject::ResetGame::instance) << round;
        EXPECT_FALSE(KelProject::ResetGame::instance->resetting) << round;
    }
}

} // namespace
} // namespace shell_test
