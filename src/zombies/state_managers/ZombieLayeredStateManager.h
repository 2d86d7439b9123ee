#pragma once
// The common shape of the kinds whose idle, move and attack states share one layer named after the kind, with
// hit reactions and deaths on layers of their own ("Boss.Idle", "BeHitBoss.Head", "DeadBoss.Fire"). A kind names
// its layers and attack states; the following of the graph is the common pattern: idle (starting the attack
// interval after an attack, clearing BeHitting after a hit reaction), move, attack, hit reaction, death (which
// drops a worn hat, then a carried shield). For the boss and the route kinds any state on the hit or death layer
// counts, whatever follows the dot: their graphs name their reactions by body region ("BeHitBoss.Body"). The dog,
// boomer and toad graphs name every part and cause exactly, and those kinds answer only to those endings.
#include <array>
#include <string>
#include <string_view>

#include "zombies/state_managers/ZombieStateManager.h"

namespace KelProject {

class ZombieLayeredStateManager : public ZombieStateManager {
public:
    void InitCurrentLayer() override;
    void OnStateChanged(const AnimationInfo& previous, const AnimationInfo& current) override;
    void SetMoveSpeed(float moveSpeed) override;
    void BeHit(ZombiePart beHitPart, AnimSkill beHitSkill, bool isExplode) override;
    void Dead(ZombiePart beDeadPart, AnimSkill beHitSkill, AnimStrength beHitStrength) override;

protected:
    struct Layers {
        std::string_view group;   // "Boss": the idle, move and attack layer
        std::string_view hit;     // "BeHitBoss"
        std::string_view dead;    // "DeadBoss"
        std::array<std::string_view, 2> attacks; // full state names entered as Attack (the second may be empty)
        std::string_view throwState; // a state entered as Throw, or empty
        bool burning;             // the burning reactions ("OnFire1".."OnFire3") are hit reactions of this kind
        bool exactEndings;        // only the part and cause endings ("Head" .. "Lightning") count on the layers
    };
    virtual const Layers& Names() const = 0;
    // The kind's states of its own, tested after move and before the attacks; true when `current` was one.
    virtual bool EnterExtraState(const AnimationInfo& current) { return false; }

private:
    bool OnLayer(const std::string& name, std::string_view layer) const;
    bool IsAttack(const std::string& name) const;
};

} // namespace KelProject
