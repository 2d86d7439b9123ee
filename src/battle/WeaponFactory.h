#pragma once
// A crafting factory the game-state object could hold and nothing uses: its recipe table is empty, so crafting
// finds no recipe and makes nothing.
#include <cstdint>
#include <map>
#include <memory>

namespace KelProject {

struct Weapon {
    std::int32_t id = 0, stars = 0, damage = 0, fireRate = 0, clipSize = 0;
};

struct WeaponRecipe {
    std::int32_t craftAmount = 0, craftCash = 0, craftPoint = 0, upgradeCash = 0, upgradePoint = 0;
    static inline std::map<std::int32_t, WeaponRecipe> recipes; // empty, never filled
};

class WeaponFactory {
public:
    // With a recipe for the id: a new weapon of it (0 stars, damage 10, fire rate 5, clip 20) and true.
    bool craft(std::int32_t id, std::int32_t steel, std::int32_t alluminum, std::int32_t polymer,
               std::unique_ptr<Weapon>& weapon);
    bool upgrade(Weapon&) { return true; }
    // The recipe of the id, or null.
    const WeaponRecipe* getRecipe(std::int32_t id) const;
};

} // namespace KelProject
