// A table text through the table loader: the first byte picks a row of the catalogue, whose resource the rest
// of the input becomes; the row loads as the game loads it (the record reader, the table's own after-load step,
// its indexes), and the lookups the game makes of the tables are asked for keys at the edges of the int range
// and for two keys from the input. The same text is then read into a record whose row reader is built for its
// listed columns and into its twin read by the layout's column list: both must give the same rows or the same error.
#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/config/ConfigManager.h"
#include "foundation/config/ConfigRowReader.h"
#include "support/FuzzSupport.h"

using KelProject::ConfigManager;

namespace {

using VorFramework::RecordLayout;

// Every cell form the row reader converts, a null value on some of them, a number in the last column; read by the
// layout's column list (Build 0), the listed columns in the widest build (1), or in one build (2 the word
// arithmetic, 3 SSSE3, 4 AVX2; the layout where this processor lacks it).
template <int Build>
struct MixedRow {
    using Row = MixedRow;
    std::int32_t id = 0;
    std::uint8_t small = 0;
    float ratio = 0;
    bool flag = false;
    VorFramework::TableText name;
    std::uint16_t wide = 0;
    float scale = 0;
    std::string text;
    std::int64_t big = 0;
    std::int16_t last = 0;
    static void Describe(RecordLayout<Row>& r) {
        r.Field("id", &Row::id);
        r.Field("small", &Row::small, 1);
        r.Field("ratio", &Row::ratio);
        r.Field("flag", &Row::flag, true);
        r.Field("name", &Row::name);
        r.Field("wide", &Row::wide);
        r.Field("scale", &Row::scale, 0.5f);
        r.Field("text", &Row::text);
        r.Field("big", &Row::big, -1);
        r.Field("last", &Row::last, 2);
    }
    static VorFramework::detail::RowReader TableRowReader()
        requires(Build > 0)
    {
        using VorFramework::detail::RowBuild;
        if constexpr (Build == 1)
            return VorFramework::detail::RowReaderFor<Row, &Row::id, &Row::small, &Row::ratio, &Row::flag, &Row::name,
                                                      &Row::wide, &Row::scale, &Row::text, &Row::big, &Row::last>();
        else
            return VorFramework::detail::RowReaderBuiltFor<Build == 2   ? RowBuild::Scalar
                                                           : Build == 3 ? RowBuild::Ssse3
                                                                        : RowBuild::Avx2,
                                                           Row, &Row::id, &Row::small, &Row::ratio, &Row::flag,
                                                           &Row::name, &Row::wide, &Row::scale, &Row::text, &Row::big,
                                                           &Row::last>();
    }
    template <class Other>
    bool Same(const Other& o) const {
        return id == o.id && small == o.small && std::bit_cast<std::uint32_t>(ratio) == std::bit_cast<std::uint32_t>(o.ratio) &&
               flag == o.flag && name.view() == o.name.view() && wide == o.wide &&
               std::bit_cast<std::uint32_t>(scale) == std::bit_cast<std::uint32_t>(o.scale) && text == o.text &&
               big == o.big && last == o.last;
    }
};

template <class Row>
std::string ReadMixed(std::string_view text, std::vector<std::shared_ptr<Row>>& rows) {
    try {
        VorFramework::detail::ReadRecords<Row>(text, "", rows);
    } catch (const VorFramework::ConfigFormatException& e) {
        return e.what();
    }
    return "";
}

template <int Build>
void CompareWithLayout(std::string_view text, const std::string& error,
                       const std::vector<std::shared_ptr<MixedRow<0>>>& shaped) {
    std::vector<std::shared_ptr<MixedRow<Build>>> listed;
    if (ReadMixed(text, listed) != error || listed.size() != shaped.size()) std::abort();
    for (std::size_t i = 0; i < listed.size(); ++i)
        if (!listed[i]->Same(*shaped[i])) std::abort();
}

void CompareRowReaders(std::string_view text) {
    std::vector<std::shared_ptr<MixedRow<0>>> shaped;
    const std::string error = ReadMixed(text, shaped);
    CompareWithLayout<1>(text, error, shaped);
    CompareWithLayout<2>(text, error, shaped);
    CompareWithLayout<3>(text, error, shaped);
    CompareWithLayout<4>(text, error, shaped);
}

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
    CompareRowReaders(fuzz::AsText(data + 9, size - 9));
    return 0;
}
