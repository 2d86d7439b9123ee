/*
 * Picks, from two authored lists, the markers that lie nearer the player than the asker. The
 * manager switches lists on each call and filters the chosen one by squared distance, which each
 * marker measures for itself. Since currPath is shared by all askers, the order of their calls
 * decides who gets which path.
 */
#include "battle/DummyTarget.h"

#include "battle/BossArea.h"
#include "engine/core/Registry.h"
#include "engine/math/Vector.h"
#include "engine/util/SystemRandom.h"
#include "game/KelSystem.h"

namespace KelProject {

void DummyTarget::Describe(dg::Fields& f) { f.Field("radius", &DummyTarget::radius); }

void DummyTargetManager::Describe(dg::Fields& f) {
    f.Field("listDummyPath1", &DummyTargetManager::listDummyPath1)
        .Field("listDummyPath2", &DummyTargetManager::listDummyPath2)
        .Field("bossArea", &DummyTargetManager::bossArea);
}

DG_REGISTER_COMPONENT(DummyTarget);
DG_REGISTER_COMPONENT(DummyTargetManager);

float DummyTarget::GetValueDistanceToPlayer(const dg::Transform& other) const {
    return dg::Vector3::SqrDistance(transform()->position(), other.position());
}

float DummyTarget::RandomDistance() const {
    return radius * static_cast<float>(KelSystem::SharedRandom().NextDouble());
}

std::vector<dg::Ref<DummyTarget>> DummyTargetManager::getListTarget(const dg::Transform& current,
                                                                    const dg::Transform& player) {
    // currPath starts at 1, so the first call answers path 2, the next path 1, and so on.
    const bool second = currPath == 1;
    currPath = second ? 2 : 1;
    const std::vector<dg::Ref<DummyTarget>>& path = second ? listDummyPath2 : listDummyPath1;
    // Squared like the markers' own distances: an asker 5 away gives 25, so a marker 4 away (16)
    // passes and one exactly 5 away does not.
    const float limit = dg::Vector3::SqrDistance(current.position(), player.position());
    std::vector<dg::Ref<DummyTarget>> nearer;
    for (const dg::Ref<DummyTarget>& marker : path) {
        // A marker destroyed with its object is skipped, not answered as a hole in the list.
        if (marker && marker->GetValueDistanceToPlayer(player) < limit) nearer.push_back(marker);
    }
    return nearer;
}

} // namespace KelProject
