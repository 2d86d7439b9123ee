#pragma once
// Records of a crafting and battle-simulation feature the game never switched on. KelSystem holds one of each so
// the fields exist where the game had them; nothing reads them.
#include <cstdint>
#include <vector>

#include "foundation/KelEnums.h"

namespace KelProject {

struct CraftMachine {
    std::int32_t steels = 10;
    std::int32_t alluminums = 10;
    std::int32_t polymers = 10;
    std::int32_t total = 30;
    std::int32_t gunId = 0;
};

struct BattleLocation {
    std::int32_t id = 0;
    std::int32_t sceneId = 0;
    float radius = 0;
    float duration = 0;
    std::int32_t state = 0;
    ZombieModel zombieModel{};
    ZombieModel bossModel{};
};

struct AttackLocation {
    BattleLocation location;
    float distance = 0;
    float spawnTimer = 0;
};

class BattleLogic {
public:
    enum class BattleResult : std::int32_t { INPROGRESS = 0, WIN = 1, LOOSE = 2 };

    float timer = 0;
    BattleResult result = BattleResult::INPROGRESS;
    std::vector<AttackLocation> attacks;
    BattleLocation defendLocation;

    void startBattle(std::int32_t battleId) { result = BattleResult::INPROGRESS; }
    // Counts the battle clock down by a time step, in seconds, while the battle runs.
    void update(float step) {
        if (result == BattleResult::INPROGRESS) timer -= step;
    }
};

} // namespace KelProject
