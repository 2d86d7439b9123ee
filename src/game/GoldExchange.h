/*
 * Defines three plain records, each pairing a gold amount with an amount of cash, grenades or
 * mekits and a bonus. Each Describe ties its members to field names, and amounts start at zero.
 */
#pragma once
// The home menu's gold exchange packs, authored on the KelSystem scene object.
#include <cstdint>

#include "engine/core/Fields.h"

namespace KelProject {

struct GoldToCash {
    std::int32_t gold = 0;
    std::int32_t cash = 0;
    std::int32_t Bonus = 0;

    static void Describe(dg::Fields& f) {
        // The names here are lower case, unlike Gold in the other two records, so the three are
        // not interchangeable as field names.
        f.Field("gold", &GoldToCash::gold);
        f.Field("cash", &GoldToCash::cash);
        f.Field("Bonus", &GoldToCash::Bonus);
    }
};

struct GoldToGrenade {
    std::int32_t Gold = 0;
    std::int32_t Grenade = 0;
    std::int32_t Bonus = 0;

    static void Describe(dg::Fields& f) {
        f.Field("Gold", &GoldToGrenade::Gold);
        f.Field("Grenade", &GoldToGrenade::Grenade);
        f.Field("Bonus", &GoldToGrenade::Bonus);
    }
};

struct GoldToMekit {
    std::int32_t Gold = 0;
    std::int32_t Mekit = 0;
    std::int32_t Bonus = 0;

    static void Describe(dg::Fields& f) {
        f.Field("Gold", &GoldToMekit::Gold);
        f.Field("Mekit", &GoldToMekit::Mekit);
        f.Field("Bonus", &GoldToMekit::Bonus);
    }
};

} // namespace KelProject
