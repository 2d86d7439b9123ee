/*
 * Hands out way points in shuffled rounds and gives the half extents of the spawn rectangle.
 * CurrentCheck is the round, TargetCheckedList the uses per target, and a target may be drawn
 * while its uses are below the round.
 */
#include "battle/ZombiePlacement.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/util/Random.h"

namespace KelProject {

void ZombiePlacement::Describe(dg::Fields& f) {
    f.Field("appearanceType", &ZombiePlacement::appearanceType)
        .Field("zombieRotate", &ZombiePlacement::zombieRotate)
        .Field("Target", &ZombiePlacement::Target);
}

DG_REGISTER_COMPONENT(ZombiePlacement);

void ZombiePlacement::InitCheckList() { TargetCheckedList.assign(Target.size(), 0); }

dg::Transform* ZombiePlacement::GetTargetShouldBeGo() {
    if (Target.empty()) return nullptr;
    if (TargetCheckedList.size() != Target.size()) InitCheckList();
    std::vector<std::size_t> candidates;
    candidates.reserve(Target.size());
    for (std::size_t i = 0; i < Target.size(); ++i)
        if (TargetCheckedList[i] < CurrentCheck) candidates.push_back(i);
    std::size_t picked;
    // No target is below the round, so the next one opens with the whole list. A fresh object's
    // first call lands here too: with all uses at 0 and round 0, CurrentCheck becomes 1 and the
    // drawn target goes to 1.
    if (candidates.empty()) {
        ++CurrentCheck;
        picked = static_cast<std::size_t>(dg::Random::Range(0, static_cast<int>(Target.size())));
    } else {
        picked = candidates[static_cast<std::size_t>(dg::Random::Range(0, static_cast<int>(candidates.size())))];
    }
    ++TargetCheckedList[picked];
    return Target[picked].get();
}

float ZombiePlacement::GetHalfWidth() const { return transform()->lossyScale().x * 0.5f; }
float ZombiePlacement::GetHalfLength() const { return transform()->lossyScale().z * 0.5f; }

} // namespace KelProject
