#pragma once
// The names of the zombie models as the game spells them: the template of a model is "Prefab/Zombie/<name>".
// They are the scene-file names of the enumeration, so a template path and a model field read the same word.
#include <string_view>

#include "engine/core/Fields.h"
#include "foundation/KelEnums.h"

namespace KelProject {

// The model's name; empty for a value outside the enumeration.
constexpr std::string_view ZombieModelName(ZombieModel model) {
    for (const auto& [name, value] : dg::EnumNames<ZombieModel>::values)
        if (value == model) return name;
    return {};
}

static_assert(ZombieModelName(ZombieModel::Scientist) == "Scientist" && ZombieModelName(ZombieModel::Dog) == "Dog");
static_assert(ZombieModelName(ZombieModel::Count).empty());

} // namespace KelProject
