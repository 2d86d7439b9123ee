#pragma once
// One lightning link between two chained zombies: the link effect sits midway between the two anchors while
// both live, and the link removes itself (and its effects, which never go back to the effect pool) after its
// time. Without an end or without an effect to show it goes after one second.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace KelProject {

class EffectSkillOnLine : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Update() override;

    void PlayEffect(dg::GameObject* goStart, dg::GameObject* goEnd, float timeAlive);

    float distan = 1.f;
    std::vector<dg::Ref<dg::GameObject>> listEff;
    dg::Ref<dg::GameObject> goNode1, goNode2;
    float removeAt = -1.f; // game time of the removal; below 0 none is scheduled
};

} // namespace KelProject
