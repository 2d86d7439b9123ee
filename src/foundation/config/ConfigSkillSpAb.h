#pragma once
// The skill tree: one row per skill node with its combat figures.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// One row of the table.
struct SkillSpAbConfig {
    std::uint8_t skillId = 0;
    std::uint8_t tree = 0;
    std::uint8_t branch = 0;
    std::uint8_t leaf = 0;
    std::uint8_t level = 0;
    std::int32_t totalDam = 0;      // damage of one hit
    std::uint16_t areaOfEffect = 0; // radius of an area skill, world units
    std::uint8_t numChain = 0;      // lightning chain length
    std::uint8_t timeAlive = 0;     // seconds a lightning link stays
    std::uint8_t damPerSecond = 0;
    std::uint8_t specialEff = 0;
    std::uint16_t HP = 0;           // addition to the player's maximum hit points
    std::int32_t isDefault = 0;     // 1 marks a default node
    std::string des;

    static void Describe(VorFramework::RecordLayout<SkillSpAbConfig>& r);
};

class ConfigSkillSpAb : public VorFramework::VorConfigDataTable<SkillSpAbConfig> {
public:
    ConfigSkillSpAb() : VorConfigDataTable("ConfigSkillSpAb") {}

    // The node's row at that level (a later duplicate wins); nullptr when there is none.
    RecordPtr GetFireSpAb(std::int32_t tree, std::int32_t branch, std::int32_t leaf, std::int32_t level);
    // The same with a ready node key, tree + "_" + branch + "_" + leaf.
    RecordPtr GetFireSpAb(const std::string& key, std::int32_t level);
    // The rows of level 1, in table order: the default graph.
    RecordList GetSpAbDefaultGraph() const;
    // Every node marked default, as tree "_" branch "_" leaf ":" level ";" one after the other.
    std::string GetSpAbDefaultData() const;

    // Node key -> (level -> row), filled from every row when a key is missing, emptied by every load.
    std::unordered_map<std::string, std::map<std::int32_t, RecordPtr>> dicData;

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
