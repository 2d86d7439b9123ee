/*
 * Looks an id up in the shared recipe table and builds a weapon only on a match.
 */
#include "battle/WeaponFactory.h"

namespace KelProject {

bool WeaponFactory::craft(std::int32_t id, std::int32_t, std::int32_t, std::int32_t, std::unique_ptr<Weapon>& weapon) {
    // Cleared first, so a failed craft leaves the caller with null.
    weapon.reset();
    if (!getRecipe(id)) return false;
    weapon = std::make_unique<Weapon>(Weapon{id, 0, 10, 5, 20});
    return true;
}

const WeaponRecipe* WeaponFactory::getRecipe(std::int32_t id) const {
    const auto it = WeaponRecipe::recipes.find(id);
    return it == WeaponRecipe::recipes.end() ? nullptr : &it->second;
}

} // namespace KelProject
