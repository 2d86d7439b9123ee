#pragma once
// The battle settings a map location authors: which battle scene, its fog, how long the schedule runs, how far
// the location draws attackers from and how its doors are turned against the map.
#include <cstdint>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Fields.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "foundation/KelEnums.h"

namespace KelProject {

struct SceneInfo {
    static void Describe(dg::Fields& f);

    SceneID type = SceneID::Hospital;      // the battle scene, Hospital to Biolab
    std::int32_t unlockCondition = 0;      // a bridge opens at this many finished locations
    dg::Vector2 fog;                       // minimum and maximum fog density
    dg::AnimationCurve curveFog;           // fog over the battle's progress 0..1
    dg::Color fogColor;                    // an alpha above 0 switches fog on
    float duration = 0.f;                  // minutes of schedule
    float attractingRadius = 0.f;          // travel units: how far attacking locations may be
    float orientation = 0.f;               // degrees the scene's doors are turned against the map
    std::int32_t dropItem = 0;             // gun-drop code, see MapZombieLocation::getGunDrop
    std::int32_t seed = 0;                 // with the location id, seeds the timetable
    bool show = false;                     // editor only
};

} // namespace KelProject
