// The wave rows of a mission, the endless draw and the endless health multiplier.
#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Build.h"
#include "engine/util/Random.h"
#include "foundation/config/ConfigMission.h"
#include "foundation/config/ConfigMissionEndlessBiasHealth.h"

namespace KelProject {

namespace {

// Blocks of five waves: block b is waves 5b - 4 to 5b. The draws start at block 7 (waves 31-35).
constexpr std::int32_t kFirstDrawnBlock = 7;
// Waves are 8-bit, so no row can stand in a block past this one.
constexpr std::int32_t kLastBlockWithWaves = 51;

} // namespace

ConfigMission::RecordList ConfigMission::GetConfigByMission(std::int32_t missionID) const {
    if (dg::Build::IsDevelopment()) dg::Debug::Log("ConfigMission::GetConfigByMission");
    RecordList rows;
    for (const RecordPtr& row : records())
        if (row->Mission == missionID) rows.push_back(row);
    return rows;
}

std::int32_t ConfigMission::GetNumberWaveByMission(std::int32_t missionID) const {
    RecordList rows = GetConfigByMission(missionID);
    return rows.empty() ? 0 : rows.back()->Wave;
}

std::vector<std::int32_t> ConfigMission::GetMissionId(std::int32_t fromwave, std::int32_t towave) const {
    std::vector<std::int32_t> ids;
    for (const RecordPtr& row : records())
        if (fromwave <= row->Wave && row->Wave <= towave &&
            std::find(ids.begin(), ids.end(), row->Mission) == ids.end())
            ids.push_back(row->Mission);
    return ids;
}

ConfigMission::RecordList ConfigMission::GetConfigEndlessMission(std::int32_t fromwave, std::int32_t towave,
                                                                 std::int32_t& mission) const {
    mission = 0;
    const std::int32_t topBlock = towave / 5;
    // An empty or reversed block range always draws block 7, as the engine's Range answers its lower bound.
    auto drawBlock = [topBlock] { return dg::Random::Range(kFirstDrawnBlock, topBlock + 1); };
    auto missionsOfBlock = [this](std::int32_t block) {
        const auto to = static_cast<std::int32_t>(std::min<std::int64_t>(5LL * block, 2147483647));
        return GetMissionId(to - 4, to);
    };

    std::vector<std::int32_t> ids;
    if (fromwave >= 46) ids = missionsOfBlock(drawBlock());
    else ids = GetMissionId(fromwave, towave);
    bool rebase = fromwave > 45;

    if (ids.empty()) {
        rebase = true;
        ids = missionsOfBlock(drawBlock());
        if (ids.empty()) {
            // Drawing again until a block hits could go on for ever; instead every block the draw can give is
            // looked at once, and one of those that hold a mission is drawn, which is the block the redraws
            // would have ended on, with the same odds.
            std::vector<std::int32_t> blocksWithMissions;
            const std::int32_t lastBlock = std::min(std::max(kFirstDrawnBlock, topBlock), kLastBlockWithWaves);
            for (std::int32_t block = kFirstDrawnBlock; block <= lastBlock; ++block)
                if (!missionsOfBlock(block).empty()) blocksWithMissions.push_back(block);
            if (blocksWithMissions.empty()) {
                dg::Debug::LogError("ConfigMission: no endless mission for waves " + std::to_string(fromwave) + " to " +
                                    std::to_string(towave) + " nor in any block of waves 31 and above");
                return {};
            }
            const auto pick = dg::Random::Range(0, static_cast<std::int32_t>(blocksWithMissions.size()));
            ids = missionsOfBlock(blocksWithMissions[static_cast<std::size_t>(pick)]);
        }
    }

    const auto pick = dg::Random::Range(0, static_cast<std::int32_t>(ids.size()));
    mission = ids[static_cast<std::size_t>(pick)];
    RecordList rows = GetConfigByMission(mission);
    if (!rebase) return rows;

    // The copies carry the waves the battle is at; the table keeps its own numbers.
    const std::int64_t shift = static_cast<std::int64_t>(fromwave) - rows.front()->Wave;
    RecordList rebased;
    rebased.reserve(rows.size());
    for (const RecordPtr& row : rows) {
        auto copy = std::make_shared<ConfigMissionRecord>(*row);
        copy->Wave = static_cast<std::uint8_t>(static_cast<std::uint64_t>(row->Wave + shift) & 0xFF);
        rebased.push_back(std::move(copy));
    }
    return rebased;
}

float ConfigMissionEndlessBiasHealth::GetBiasHealhByMissionId(std::int32_t missionid) const {
    for (const RecordPtr& row : records())
        if (row->Mission == missionid) return row->BiasHealth;
    dg::Debug::LogError("Error: can not find bias health for endless mission {" + std::to_string(missionid) + "}");
    return 1;
}

} // namespace KelProject
