#pragma once
// The battle record, built in code by each map location, and the battle table over it (never loaded).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/util/SystemRandom.h"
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

    // Builds dicNumberGiftInWave from the two gift cells (a count missing from numberGiftInWave is 0, a repeated
    // wave keeps its last count, an empty giftInWave cell means no gifts) and caps numberEnvironment at the
    // environment positions of the battle's scene. Throws ConfigFormatException for a part that is not a number.
    void ParseData();
    std::shared_ptr<BattleConfig> Clone() const { return std::make_shared<BattleConfig>(*this); }
    // The figures of an ordinary battle of the first difficulty. Nothing calls it.
    void setDefault();
    // Writes the id, difficulty, gun, position, reward and preview fields to the development log. Nothing calls it.
    void PrintDebug() const;

    static void Describe(VorFramework::RecordLayout<BattleConfig>& r);
};

// The battle lookups shared by the battle table and the gun-trial battle table: records made up for ids past the
// table from its infinity rows (negative ids), and battle ids drawn by difficulty. The draws use the game-state
// object's generator (KelSystem.random), passed in; the made-up rewards are capped at the profile's reward limit
// (moneyGameRewardLimit), passed in and possibly raised.
class BattleTableLookups {
public:
    using RecordPtr = std::shared_ptr<BattleConfig>;
    using RecordList = std::vector<RecordPtr>;

    // Cash added to a made-up battle per id past the table (DataPlayerDefault.GOLD_BATTLE_LOOP).
    static constexpr std::int32_t GOLD_BATTLE_LOOP = 1000;
    // The least reward limit (DataPlayerDefault.MAX_GOLD_REWARD_IN_BATTLE).
    static constexpr std::int32_t MAX_GOLD_REWARD_IN_BATTLE = 300000;

    // The table's row; else a record made up once per id from a random infinity row, with gamemoney raised by
    // GOLD_BATTLE_LOOP per id past the table (saturating, then capped at the reward limit) and
    // biasHealthZombie by 1 per id (2147483648 when that is 0 or less). nullptr, with an error line, when the
    // table has no infinity row.
    RecordPtr GetConfigByID(std::int32_t battleInfoID, std::int32_t& moneyGameRewardLimit, dg::SystemRandom& random);
    // A random infinity row; nullptr when there is none.
    RecordPtr GetAutoInitBattle(dg::SystemRandom& random);
    std::int32_t GetMaxDifficultByLevel() const; // 0 for an empty table
    // Ordinary battles (biasReward 1) of the tier (clamped to the highest present) and difficulty, leaving out
    // the positions in listCurPos.
    RecordList GetListDifficultByLevel(std::int32_t difficultByLevel, std::int32_t difficultInfo,
                                       const std::vector<std::int32_t>& listCurPos) const;
    // Bonus battles (biasReward other than 1) of the tier, leaving out listCurPos; difficultInfo is not used.
    RecordList GetListDifficultByLevelBonus(std::int32_t difficultByLevel, std::int32_t difficultInfo,
                                            const std::vector<std::int32_t>& listCurPos) const;
    // A random battle of the list: its id, its position in idPos; 0 and 0, with an error line, for an empty list.
    std::int32_t GetRandomID(std::int32_t level, std::int32_t difficult, std::int32_t& idPos,
                             const std::vector<std::int32_t>& listCurPos, dg::SystemRandom& random) const;
    std::int32_t GetRandomIDEasy(std::int32_t level, std::int32_t& idPos, const std::vector<std::int32_t>& listCurPos,
                                 dg::SystemRandom& random) const {
        return GetRandomID(level, 1, idPos, listCurPos, random);
    }
    std::int32_t GetRandomIDMedium(std::int32_t level, std::int32_t& idPos, const std::vector<std::int32_t>& listCurPos,
                                   dg::SystemRandom& random) const {
        return GetRandomID(level, 2, idPos, listCurPos, random);
    }
    std::int32_t GetRandomIDHard(std::int32_t level, std::int32_t& idPos, const std::vector<std::int32_t>& listCurPos,
                                 dg::SystemRandom& random) const {
        return GetRandomID(level, 3, idPos, listCurPos, random);
    }
    std::int32_t GetRandomIDBonus(std::int32_t level, std::int32_t& idPos, const std::vector<std::int32_t>& listCurPos,
                                  dg::SystemRandom& random) const {
        return GetRandomIDBonus(level, 0, idPos, listCurPos, random);
    }
    std::int32_t GetRandomIDBonus(std::int32_t level, std::int32_t difficult, std::int32_t& idPos,
                                  const std::vector<std::int32_t>& listCurPos, dg::SystemRandom& random) const;

    std::int32_t maxDifficuleByLevel = 0;                                 // the highest difficultByLevel, set at load
    std::unordered_map<std::int32_t, RecordPtr> dicBattleInfoIDConfigEx; // made-up records by id
    std::int32_t tempCountMap = 0;                                        // rows with an id >= 0; 0 until needed
    RecordList listRanBattleInfinity;                                     // the infinity rows, filled on first need

protected:
    // `table` is the deriving table itself; `logName` is the development-log line of GetConfigByID and
    // `missingText` opens the error line of an empty draw.
    BattleTableLookups(const VorFramework::VorConfigDataTable<BattleConfig>& table, const char* logName,
                       const char* missingText)
        : table_(table), logName_(logName), missingText_(missingText) {}
    ~BattleTableLookups() = default;
    BattleTableLookups(const BattleTableLookups&) = delete;
    BattleTableLookups& operator=(const BattleTableLookups&) = delete;
    // After a load (the index built): every row's ParseData, the highest tier, and the caches emptied.
    void AfterLoad();

private:
    const VorFramework::VorConfigDataTable<BattleConfig>& table_;
    const char* logName_;
    const char* missingText_;
};

class ConfigBattle : public VorFramework::VorConfigDataTable<BattleConfig>, public BattleTableLookups {
public:
    using RecordPtr = BattleTableLookups::RecordPtr;
    using RecordList = BattleTableLookups::RecordList;

    ConfigBattle()
        : VorConfigDataTable("ConfigBattle"),
          BattleTableLookups(*this, "ConfigBattle::GetConfigByID", "Thieu config : level ") {}

protected:
    void OnDataLoaded() override;
};

} // namespace KelProject
