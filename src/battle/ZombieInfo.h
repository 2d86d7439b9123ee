#pragma once
// A zombie group a location sends, and the curves that scale every group over the battle's progress.
#include <cstdint>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Fields.h"
#include "foundation/KelEnums.h"

namespace KelProject {

struct ZombieInfo {
    enum class Strength : std::int32_t { Linear = 0, Sine = 1, Cubic = 2, Expo = 3 };
    enum class Path : std::int32_t { Up = 0, Down = 1, UpDown = 2, DownUp = 3 };

    static void Describe(dg::Fields& f);

    ZombieModel type = ZombieModel::None;
    float size = 100.f;              // percent
    float fat = 100.f;               // percent
    std::int32_t health = 10;        // hit points
    std::int32_t ammorShield = 0;    // shield hit points
    std::int32_t ammorHat = 0;       // hat hit points
    std::int32_t damage = 10;
    std::int32_t selfSpawn = 0;      // 0: none, else door index + 1 through which it attacks its own location
    float speed = 1.f;
    float speedRandom = 0.1f;        // spread of the speed
    float density = 10.f;            // zombies per minute
    float densityRandom = 0.f;       // spread of the density
    float start = 0.f;               // minute of the schedule the group begins at
    std::int32_t quantity = 0;       // most it sends; 0 or less: no limit
    bool show = true;                // editor only
};

// Factors over the battle's progress 0..1; a curve that is 1 everywhere is neutral.
struct ZombieMultiplier {
    static void Describe(dg::Fields& f);

    dg::AnimationCurve damageCurve;
    dg::AnimationCurve healthCurve;
    dg::AnimationCurve sizeCurve;
    dg::AnimationCurve speedCurve;
    dg::AnimationCurve densityCurve;
    bool show = true; // editor only
};

} // namespace KelProject
