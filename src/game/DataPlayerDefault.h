#pragma once
// The new-profile values and the economy constants the profile and the tables share.
#include <cstdint>

namespace KelProject {

struct DataPlayerDefault {
    static constexpr std::int32_t Default_Level = 1;
    static constexpr std::int32_t Default_GameMoney = 0;        // cash of a new profile and after a game reset
    static constexpr std::int32_t Default_PayMoney = 0;
    static constexpr std::int32_t Default_XP = 0;
    static constexpr std::int32_t Default_Grenades_Count = 0;
    static constexpr std::int32_t Default_AidKit_Count = 0;
    static constexpr std::int32_t Default_LevelBossMission = 1;
    static constexpr std::int32_t Default_CountBattleInit = 1;
    static constexpr std::int32_t Default_LevelGun = 0;         // level of a gun as it enters the inventory
    static constexpr std::int32_t Default_AldreadyEqui1 = 2;    // isDefault mark of the gun that starts in slot 0
    static constexpr std::int32_t Default_AldreadyEqui2 = 3;    // isDefault mark of the gun that starts in slot 1
    static constexpr std::int32_t Default_SlotEqui1 = 0;
    static constexpr std::int32_t Default_SlotEqui2 = 1;
    static constexpr std::int32_t Default_LevelArmor = 1;
    static constexpr std::int32_t Default_Ammo = 90;            // reserve bullets of each default gun
    static constexpr std::int32_t Default_LevelGetArmor = 5;    // player level that grants the first armour
    static constexpr std::int32_t Default_LevelGetChallengeMode = 7;
    static constexpr std::int32_t Default_PercentGetMoneyLose = 0;
    static constexpr std::int32_t Default_PercentDameBossByCurHP = 80;
    static constexpr std::int32_t Default_SaleInSeconds = 3600;
    static constexpr std::int32_t GOLD_REPAIR_ARMOR = 50;       // repair price per missing armour point
    static constexpr std::int32_t MAX_GOLD_REWARD_IN_BATTLE = 300000;
    static constexpr std::int32_t GOLD_BATTLE_LOOP = 1000;      // cash step per battle id beyond the battle table
    static constexpr std::int32_t CHALLENGEMODE_FREEPLAY_TOTAL = 3;
    static constexpr std::int32_t CUR_NEW_USER_VERSION = 4;
};

// The result bits of a location's battle value; each set bit is one skull.
struct AchievementFlag {
    static constexpr std::int32_t None = 1;      // won
    static constexpr std::int32_t Untouched = 2; // won without being hit
    static constexpr std::int32_t ReachCash = 4; // the cash target was reached
    static constexpr std::int32_t All = 7;
    static constexpr std::int32_t NoneIndex = 0;
    static constexpr std::int32_t UntouchedIndex = 1;
    static constexpr std::int32_t ReachCashIndex = 2;
};

} // namespace KelProject
