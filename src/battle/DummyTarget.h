#pragma once
// Marker points on two paths toward the player, for zombies that gather around a boss: a manager hands out
// the markers of one path at a time, alternating, that lie nearer the player than the asker does.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "foundation/SingletonMono.h"

namespace KelProject {

class BossArea;

class DummyTarget : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // The squared distance from this marker to the transform.
    float GetValueDistanceToPlayer(const dg::Transform& other) const;
    // A random distance in [0, radius).
    float RandomDistance() const;

    float radius = 0.f;
};

class DummyTargetManager : public SingletonMono<DummyTargetManager> {
public:
    static void Describe(dg::Fields& f);

    // Switches to the other path and answers, in path order, its markers strictly nearer the player than
    // `current` is.
    std::vector<dg::Ref<DummyTarget>> getListTarget(const dg::Transform& current, const dg::Transform& player);

    std::vector<dg::Ref<DummyTarget>> listDummyPath1;
    std::vector<dg::Ref<DummyTarget>> listDummyPath2;
    dg::Ref<BossArea> bossArea; // authored, not read
    std::int32_t currPath = 1;  // the path answered last
};

} // namespace KelProject
