// A table text through the table loader: the first byte picks a row of the catalogue, whose resource the rest
// of the input becomes; the row loads as the game loads it (the record reader, the table's own after-load step,
// its indexes), and the lookups the game makes of the tables are asked for keys at the edges of the int range
// and for two keys from the input.
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/config/ConfigManager.h"
#include "support/FuzzSupport.h"

using KelProject::ConfigManager;

namespace {

void AskLookups(ConfigManager& m, const std::vector<std::int32_t>& keys) {
    for (std::int32_t k : keys) {
        std::int32_t out = 0;
        if (m.configMission) {
            (void)m.configMission->GetConfigByMission(k);
            (void)m.configMission->GetNumberWaveByMission(k);
            (void)m.configMission->GetMissionId(k, keys.back());
            (void)m.configMission->GetConfigEndlessMission(k, keys.back(), out);
        }
        if (m.configEndlessMission) (void)m.configEndlessMission->GetConfigEndlessMission(k, keys.back(), out);
        if (m.configZombie) (void)m.configZombie->GetZombieRecord(k);
        if (m.configItem) {
            (void)m.configItem->GetConfigByID(k);
            (void)m.configItem->GetAllConfigDefault();
            (void)m.configItem->GetMaxLevelUnlock();
            (void)m.configItem->GetNextNameGunpicGunUnlock(k, out);
            (void)m.configItem->GetNextNameGunpicGunRecommend(k, out);
        }
        if (m.configUpgradeItem) {
            (void)m.configUpgradeItem->GetConfigByIdLevel(k, keys.back());
            (void)m.configUpgradeItem->GetMaxLevelByIdConfig(k);
        }
        if (m.configUpgradeArmor) (void)m.configUpgradeArmor->GetConfig(k);
        if (m.configLevelUp) (void)m.configLevelUp->GetConfigByLevel(k);
        if (m.configPosition) (void)m.configPosition->GetConfigByID(k);
        if (m.configAchievement) {
            (void)m.configAchievement->GetAchievement(k);
            (void)m.configAchievement->GetNextAchievementById(k);
        }
        if (m.configQuestMission) (void)m.configQuestMission->GetMissionRecord(k);
        if (m.configQuest) (void)m.configQuest->GetQuest(k);
        for (const auto& daily : m.configDailyQuest)
            if (daily) (void)daily->GetQuest(k);
        if (m.configEndlessReward) (void)m.configEndlessReward->GetConfigByWave(k);
        if (m.configEndlessRewardRandom) (void)m.configEndlessRewardRandom->GetRewardRandomByGunId(k);
        if (m.configGiftReward) {
            (void)m.configGiftReward->GetRewardByDraw(k);
            (void)m.configGiftReward->GetRadomZombieGiftReward(static_cast<float>(k));
        }
        if (m.configBossOnMapByLevel) (void)m.configBossOnMapByLevel->GetConfigByLevel(k);
        if (m.configSkullReward) (void)m.configSkullReward->GetRecordByIndex(k);
    }
    if (m.configGiftReward) (void)m.configGiftReward->GetRadomReward();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    const auto& catalogue = ConfigManager::Catalogue();
    if (size < 9) return 0;
    const auto& row = catalogue[data[0] % catalogue.size()];
    std::int32_t a = 0, b = 0;
    std::memcpy(&a, data + 1, 4);
    std::memcpy(&b, data + 5, 4);
    const std::string file = "assets/" + std::string(row.path) + ".txt";
    fuzz::WriteScratch(file, fuzz::AsText(data + 9, size - 9));
    ConfigManager& m = ConfigManager::instance();
    m = ConfigManager();
    m.LoadRow(row);
    AskLookups(m, {0, 1, -1, INT_MIN, INT_MAX, a, b});
    std::filesystem::remove(fuzz::Scratch() / file);
    return 0;
}
