#pragma once
// The gun shop of the map screen. The map asks it to show its battle view again when the last sub-menu closes;
// whoever shows that view subscribes to OnActionShowBatle.
#include "engine/core/Fields.h"
#include "foundation/ManualSingletonMono.h"
#include "game/CallbackList.h"

namespace KelProject {

class GunCraftController : public ManualSingletonMono<GunCraftController> {
public:
    static void Describe(dg::Fields& f);

    // Raises OnActionShowBatle (the map shows its battle view again).
    void CallOnActionShowBatle();

    static inline CallbackList OnActionShowBatle; // the views that show the battle again
};

} // namespace KelProject
