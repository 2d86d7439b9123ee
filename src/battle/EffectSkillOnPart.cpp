/*
 * Keeps a duplicate-free list of the skills playing on one part, which PlayEffect fills and the
 * StopEffect overloads empty.
 */
#include "battle/EffectSkillOnPart.h"

#include <algorithm>

#include "engine/core/Registry.h"

namespace KelProject {

void EffectSkillOnPart::Describe(dg::Fields& f) {
    f.Field("isCanEffIce", &EffectSkillOnPart::isCanEffIce);
}
DG_REGISTER_COMPONENT(EffectSkillOnPart);

// Playing a skill again adds no second entry but still replaces scale, which is one value for all
// skills on the part.
void EffectSkillOnPart::PlayEffect(Skill_Type skill, float s) {
    if (skill == Skill_Type::None || (skill == Skill_Type::Ice && !isCanEffIce)) return;
    scale = s;
    if (!IsPlaying(skill)) playing_.push_back(skill);
}

void EffectSkillOnPart::StopEffect() { playing_.clear(); }

void EffectSkillOnPart::StopEffect(Skill_Type skill) { std::erase(playing_, skill); }

bool EffectSkillOnPart::IsPlaying(Skill_Type skill) const {
    return std::find(playing_.begin(), playing_.end(), skill) != playing_.end();
}

} // namespace KelProject
