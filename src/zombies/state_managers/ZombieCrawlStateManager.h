#pragma once
// The crawling body's state manager on graph 1 ("Crawl"): what a walker becomes after an exploding leg hit.
// Every request and the following of the graph are the common forms, with the crawl graph's state names.
#include "zombies/state_managers/ZombieStateManager.h"

namespace KelProject {

class ZombieCrawlStateManager : public ZombieStateManager {
public:
    StateManagerID Kind() const override { return StateManagerID::Crawl; }

    void InitCurrentLayer() override;
    void OnStateChanged(const AnimationInfo& previous, const AnimationInfo& current) override;
    void SetMoveSpeed(float moveSpeed) override;
    void BeHit(ZombiePart beHitPart, AnimSkill beHitSkill, bool isExplode) override;
    void Dead(ZombiePart beDeadPart, AnimSkill beHitSkill, AnimStrength beHitStrength) override;
};

} // namespace KelProject
