#pragma once
// The names of the zombie models as the game spells them: the template of a model is "Prefab/Zombie/<name>".
// Templates write their model as a number: the enumeration has no scene-file names, and names declared here
// alone would give the field reader two meanings in different files.
#include <array>
#include <string_view>

#include "foundation/KelEnums.h"

namespace KelProject {

// The model's name; empty for a value outside the enumeration.
constexpr std::string_view ZombieModelName(ZombieModel model) {
    constexpr std::array<std::string_view, static_cast<std::size_t>(ZombieModel::Count)> names{
        "None",     "Homeless",     "FatDaddy",           "FatMommy", "Thief",     "Plumber",
        "CrawlCeiling", "FlyHead",  "Nurse",              "Rocky",    "Devil",     "HomelessJump",
        "HomelessFastAppear", "Dog", "Machinist",         "Desmodus", "Venom",     "Policeman",
        "Boomer",   "Troll",        "Toad",               "Butcher",  "Scientist",
    };
    const auto i = static_cast<std::int64_t>(model);
    return i >= 0 && i < static_cast<std::int64_t>(names.size()) ? names[static_cast<std::size_t>(i)]
                                                                  : std::string_view();
}

static_assert(ZombieModelName(ZombieModel::Scientist) == "Scientist" && ZombieModelName(ZombieModel::Dog) == "Dog");

} // namespace KelProject
