#pragma once
// The battle record, built in code by each map location, and the battle table over it (never loaded).
#include <cstdint>
#include <map>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// The record of one battle. A record built in code starts with every field 0 or empty.
struct BattleConfig {
    std::int32_t battleInfoID = 0;      // battle (location) id; negative ids mark infinity rows
    std::uint8_t difficultInfo = 0;     // difficulty 1 to 3
    std::uint8_t difficultByLevel = 0;  // difficulty tier by player level
    std::uint8_t suggestGun = 0;        // suggested gun id
    std::uint8_t suggestGunLevel = 0;
    std::uint8_t idPosition = 0;        // scene of the battle, a SceneID value
    std::int32_t gamemoney = 0;         // cash reward
    std::int32_t paymoney = 0;
    std::string type;
    std::uint8_t desID = 0;
    std::uint8_t id_NameIconMap = 0;
    std::uint16_t bossID = 0;           // the battle has a boss when not 0
    std::string strSetZombie;
    std::int32_t missionID = 0;         // mission of the wave rows; 0 lets the battle controller draw one
    float timeRelaxPerWave = 0;
    std::string giftInWave;             // waves that drop gifts, separated by ";"
    std::string numberGiftInWave;       // gift count of each listed wave
    std::int32_t powDamageReceived = 0; // damage factor of the player
    std::int32_t numberEnvironment = 0; // environment objects at battle start
    std::uint16_t biasReward = 0;       // 1: an ordinary battle, other values a bonus battle
    float biasHealthZombie = 0;         // zombie hit-point multiplier
    std::int32_t lightmap = 0;
    std::int32_t minbattleonmap = 0;
    std::int32_t HealthStone = 0;       // hit points of stones thrown by bosses
    std::uint16_t FuelDamage = 0;       // total damage of the fire-environment skill
    std::uint16_t IDZombiePreview = 0;
    std::uint16_t PlayerPos = 0;        // player position index
    std::map<int, int> dicNumberGiftInWave; // no column: wave -> gift count, built by ParseData

    static void Describe(VorFramework::RecordLayout<BattleConfig>& r);
};

class ConfigBattle : public VorFramework::VorConfigDataTable<BattleConfig> {
public:
    ConfigBattle() : VorConfigDataTable("ConfigBattle") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
