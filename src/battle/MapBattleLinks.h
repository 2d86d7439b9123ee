#pragma once
// What the map's progression reads of the battle that just ended, owned by objects that come later: the battle
// controller's result flags, cash multiplier and cash row, and the head-mounted viewer's low-resolution switch.
// The battle controller writes the values when its battle ends and installs the cash link while it exists; an
// empty link reads as "no cash row", which gives the shortest cooldown.
#include <cstdint>
#include <functional>
#include <optional>

namespace KelProject {

struct MapBattleLinks {
    // The result bits of the battle that ended (AchievementFlag: 1 won, 2 untouched, 4 cash target reached).
    static inline std::int32_t flagAchievement = 0;
    // The battle's cash multiplier (an endless battle's time survived / 20; 1 otherwise).
    static inline float CashMultiplier = 1.f;
    // Head-mounted-viewer mode: speeds and densities take the scheduler's per-zone low-resolution scales.
    static inline bool useLowResScale = false;
    // The `number` of the battle's cash record; nullopt or an empty link when the battle collected none.
    static inline std::function<std::optional<std::int32_t>()> battleCash;

    static std::int32_t BattleCash() {
        if (!battleCash) return 0;
        return battleCash().value_or(0);
    }
    // Forgets every value (a game reset, tests).
    static void Clear() {
        flagAchievement = 0;
        CashMultiplier = 1.f;
        useLowResScale = false;
        battleCash = nullptr;
    }
};

} // namespace KelProject
