#pragma once
// Runs one special-skill effect at a time on its zombie: the skill's first hit, then damage once a second while
// the effect lasts, freezing (ice) or slowing (lightning), and the effects shown on five bones of the body.
// Each effect copies its duration from the template's value, so effects do not weaken as the pool reuses the
// zombie; the subscriptions to the zombie's set-up and despawn stay for every life.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "foundation/KelEnums.h"
#include "zombies/state_managers/ZombieStates.h"

namespace KelProject {

class EffectSkillOnPart;
class ZombieBase;
struct SkillSpAbConfig;

class ZombieSbApEffControl : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // A skill reached the zombie: stops the current effect and starts this one (Ice freezes, Lightning slows,
    // the others hit at once).
    void InitializeSpAb(const SkillSpAbConfig& config, dg::Vector3 pointHit, Skill_Type skillType, bool isRagdoll);
    void ActiveEffect(Skill_Type type);
    void ActiveEffect() { ActiveEffect(skilltype); }
    void DeActiveEffect();                // every effect off; a frozen zombie thaws
    void DeActiveEffect(Skill_Type type); // the effect that ended
    void OnZombieInit();
    void OnZombieDestroyed();
    void AddScriptEffectOnZombie(ZombieBase& z);
    EffectSkillOnPart* AddScriptEffectTo(dg::Transform& root, BonePartName part);

    dg::Ref<ZombieBase> zombie;
    std::int32_t totalDam = 0;
    std::int32_t damPerSecond = 0;   // template: damage of each tick
    float timeAlive = 0.f;           // template: seconds of ticks of one effect
    float specialEff = 100.f;        // template: animation speed in percent while lightning lasts
    AnimSkill animSkill = AnimSkill::None;
    Skill_Type skilltype = Skill_Type::None;
    float elapsedTime = 0.f;
    bool IsUpdateSpab = false;
    float remainingTime = 0.f;       // this effect's own copy of timeAlive, counted down by its ticks

private:
    void Subscribe();
    void Unsubscribe();
    int initSub_ = 0, destroyedSub_ = 0;
    dg::Ref<ZombieBase> subscribed_;
};

} // namespace KelProject
