#pragma once
// The skill effect shown on one bone of a zombie (fire, ice, lightning). Which particles each skill shows is the
// effect's own; this keeps which skills play here, so that a zombie's effects can be switched on and off.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "foundation/KelEnums.h"

namespace KelProject {

class EffectSkillOnPart : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // Plays the skill's effect at the scale (the zombie's width); ice only where isCanEffIce allows it.
    void PlayEffect(Skill_Type skill, float scale);
    void StopEffect();                 // every effect
    void StopEffect(Skill_Type skill); // that skill's
    bool IsPlaying(Skill_Type skill) const;
    const std::vector<Skill_Type>& playing() const { return playing_; }

    bool isCanEffIce = false;
    float scale = 1.f;

private:
    std::vector<Skill_Type> playing_;
};

} // namespace KelProject
