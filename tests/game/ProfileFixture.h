#pragma once
// The smallest world a profile needs: a KelSystem on an object, a small gun catalogue, a fixed clock and, when a
// test asks for it, a store file that can be closed and opened again as a restart would.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/time/Clock.h"
#include "foundation/bus/BusMessages.h"
#include "foundation/config/ConfigManager.h"
#include "game/KelSystem.h"
#include "battle/MapZombieGenerator.h"
#include "campaign/DailyQuestManager.h"
#include "campaign/QuestManager.h"
#include "front_end/VRController.h"
#include "support/EngineFixture.h"

namespace profile_test {

// Gun 1 starts in slot 0 (mark 2), gun 2 in slot 1 (mark 3); gun 3 unlocks at level 2, gun 4 at level 1 and is
// not a starting gun. M1911 has two skins, MP5 one.
inline constexpr const char* kWeapons =
    "idItem\tidName\tlevelUnlock\tpicName\tmaxDMG\tmaxACC\tmaxCLIP\tprice\tpriceType\tpriceSale\tisDefault\tidDes\t"
    "priceUnlock\tpriceTypeUnlock\ttimeReload\tpowerRate\tgoldSkinTotalPieces\n"
    "1\t601\t1\tM1911\t120\t100\t8\t0\t0\t0\t2\t621\t0\t0\t1200\t1040\t45\n"
    "2\t602\t1\tMP5\t66\t100\t30\t0\t0\t0\t3\t622\t0\t0\t1800\t1080\t50\n"
    "3\t603\t2\tM3S90\t84\t100\t7\t6000\t0\t3000\t0\t623\t0\t0\t2600\t1120\t55\n"
    "4\t604\t1\tKnife\t10\t100\t1\t500\t0\t0\t0\t624\t0\t0\t100\t1000\t10";
inline constexpr const char* kSkins =
    "picName\tnameID\thintID\tdetailID\tnumOfPart\tinChallengeMode\tclipSizeExt\tcriticalRateBonus\theadShotRate\t"
    "flashEffectColor\tbulletTrailColor\tfireRateBonus\taccuracyRateBonus\ticeBulletRate\theadshotCashBonus\n"
    "M1911\t643\t0\tskin_m1911_1\t20\t0\t2\t0.05\t5\tFFD27F\tFFC850\t0.05\t0.05\t0\t10\n"
    "M1911\t644\t0\tskin_m1911_2\t40\t1\t4\t0.1\t10\t9FE7FF\t6FD3FF\t0.1\t0.1\t0.1\t20\n"
    "MP5\t645\t0\tskin_mp5_1\t30\t0\t2\t0.05\t5\tFFD27F\tFFC850\t0.05\t0.05\t0\t10";
inline constexpr const char* kSkullRewards = "index\treachedSkull\trewardGold\n1\t5\t5\n2\t15\t10\n3\t30\t20";

class ProfileTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dg::PlayerPrefs::Close();
        auto& config = KelProject::ConfigManager::instance();
        // A skill table marks the catalogue as loaded, so the new profile does not load the real one.
        config.configSkillSpAb = std::make_shared<KelProject::ConfigSkillSpAb>();
        config.configItem = std::make_shared<KelProject::ConfigWeapon>();
        config.configItem->LoadFromString(kWeapons);
        config.configItemSkin = std::make_shared<KelProject::ConfigWeaponSkin>();
        config.configItemSkin->LoadFromString(kSkins);
        config.configSkullReward = std::make_shared<KelProject::ConfigSkullReward>();
        config.configSkullReward->LoadFromString(kSkullRewards);
        clock = std::make_shared<dg::ManualClock>(*dg::DateTime::FromParts(2024, 3, 1, 12, 0, 0));
        dg::Clock::SetCurrent(clock);
        system = MakeSystem();
    }

    void TearDown() override {
        auto& config = KelProject::ConfigManager::instance();
        config.configSkillSpAb.reset();
        config.configItem.reset();
        config.configItemSkin.reset();
        config.configSkullReward.reset();
        config.configRecommend_Starter.reset();
        KelProject::KelSystem::dicBattleConfig.clear();
        dg::Clock::SetCurrent(nullptr);
        EngineTest::TearDown();
        dg::PlayerPrefs::Close();
    }

    // A new game-state object, as a start of the game makes one.
    KelProject::KelSystem* MakeSystem() {
        auto* object = dg::GameObject::Create("System");
        return object->AddComponent<KelProject::KelSystem>();
    }

    // Backs the store with a file from now on.
    void OpenStore() { ASSERT_TRUE(dg::PlayerPrefs::Open(dir.path() / "prefs.sqlite")); }
    // What a quit and a new start do to the store: close the file, open it again.
    void RestartStore() {
        dg::PlayerPrefs::Close();
        OpenStore();
    }

    KelProject::UserData& profile() { return *system->userData; }

    // A VR root whose one city's map has `levels` locations.
    void SetMapLevels(int levels) {
        if (!KelProject::VRController::instance) dg::GameObject::Create("VRController")->AddComponent<KelProject::VRController>();
        if (!city) city = dg::GameObject::Create("City")->AddComponent<KelProject::MapZombieGenerator>();
        city->levelCount = levels;
        KelProject::VRController::instance->dicMapZombieGenerator[0] = dg::Ref<KelProject::MapZombieGenerator>(city);
    }
    KelProject::MapZombieGenerator* city = nullptr;

    testing_support::TempDir dir;
    std::shared_ptr<dg::ManualClock> clock;
    KelProject::KelSystem* system = nullptr;
};

// The quest managers of the start-up scene, counting what they are told.
struct CountingQuests : KelProject::QuestManager {
    void Counter(KelProject::QuestType type, std::int32_t idObject, std::int32_t counter) override {
        told.emplace_back(type, idObject, counter);
    }
    std::vector<std::tuple<KelProject::QuestType, std::int32_t, std::int32_t>> told;
};
struct CountingDailyQuests : KelProject::DailyQuestManager {
    void Counter(KelProject::DailyQuestType type, std::int32_t counter) override { told.emplace_back(type, counter); }
    std::vector<std::pair<KelProject::DailyQuestType, std::int32_t>> told;
};

// Counts the raises of one callback list.
struct RaiseCounter {
    int count = 0;
    KelProject::CallbackList::Token Watch(KelProject::CallbackList& list) {
        return list.Add([this] { ++count; });
    }
};

// Counts the profile-change messages on the bus.
struct DataChangedListener {
    std::vector<KelProject::EventBus::DataChangedEvent::ChangedReason> reasons;
    void OnDataChanged(KelProject::EventBus::DataChangedEvent& e) { reasons.push_back(e.reason); }
};

} // namespace profile_test
