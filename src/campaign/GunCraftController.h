#pragma once
// The gun shop of the map screen. The map asks it to show its battle view again when the last sub-menu closes;
// whoever shows that view subscribes to OnActionShowBatle. The map's progression reads its shelf.
#include <cstdint>
#include <vector>

#include "engine/core/Fields.h"
#include "foundation/ManualSingletonMono.h"
#include "game/CallbackList.h"

namespace KelProject {

class GunCraftController : public ManualSingletonMono<GunCraftController> {
public:
    static void Describe(dg::Fields& f);

    // Raises OnActionShowBatle (the map shows its battle view again).
    void CallOnActionShowBatle();
    // Equips an owned gun in the first slot, announces it (GunEvent Equipped) and saves the profile.
    void equipGun(std::int32_t gunId);
    // The guns of the shelf in shelf order: the authored shelf, else the weapon table's guns in table order.
    std::vector<std::int32_t> ShelfGuns() const;
    // Whether the shop sells the gun (the weapon table has a row for it).
    bool InGunDict(std::int32_t gunId) const;

    static inline CallbackList OnActionShowBatle; // the views that show the battle again
    std::vector<std::int32_t> gunModels;           // the shelf's guns by id, in shelf order (scene setting)
};

} // namespace KelProject
