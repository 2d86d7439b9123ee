#pragma once
// The player's special skills: four area fires (the fire skill and grenade blasts, the bosses' fire, the fuel
// tank, the mini-grenade), the freezing skill and the lightning chain. A skill finds the zombies it reaches
// around a point and starts the skill's effect on each. Its strength is the summed skill rows of its branch,
// which KelSystem keeps for the run: the skill holds that very object, so the battle's fuel damage written into
// the FireEnvir sum is what the fuel tank deals.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "foundation/DeviceInfo.h"
#include "foundation/KelEnums.h"

namespace dg {
class GameObject;
}

namespace KelProject {

class ZombieBase;
struct SkillSpAbConfig;

enum class SpAbStatus : std::int32_t { Ready = 0, Cooldown = 1 };
// The columns of the skill effect table.
enum class StepSkill : std::int32_t { None = 0, Step1, Step2, Step3, Step4, Step5, Step6 };

// One zombie a skill reached, and how far from the skill's point.
struct ZombieSkillAffect {
    float distance = 0.f;
    dg::Ref<ZombieBase> zombie;
};

class SpAb {
public:
    // A completion action, held under a key so that the player can hold each one once.
    struct OnfinishedUserSpAb {
        const void* key = nullptr;
        std::function<void()> callback;
    };

    virtual ~SpAb() = default;

    virtual void Initialize() = 0;
    virtual void FindZombies(dg::GameObject* behitZombie, dg::Vector3 pointHit) = 0;
    virtual void OnFirstHit(dg::GameObject* zombie, dg::Vector3 pointHit) = 0;
    virtual void OnFirstHit() = 0;
    // The cooldown count-down, the same for every kind.
    virtual void OnUpdate(float deltaTime);
    virtual void OnLastHit() {}
    // The player's mana is passed and never consulted.
    virtual bool isEnoughMana(std::int32_t) { return true; }

    void AddFinished(const void* key, std::function<void()> callback);
    void RemoveFinished(const void* key);
    std::vector<ZombieSkillAffect>& GetListZombieAffected() { return zombiesAffected; }
    const std::shared_ptr<SkillSpAbConfig>& config() const { return fireSpABConfig; }
    std::int32_t TimeCooldown() const { return timeCooldown; }

    // The skill's effect path of a step: the table's folder and cell, "" without a row or a cell.
    static std::string EffectPath(Skill_Type type, StepSkill step);
    // Victims of one area fire that may fall as ragdolls on a device of that level: High 3, Medium 1, Low 0.
    static std::int32_t RagdollBudget(DeviceInfo::PerformanceLevel level);

    std::vector<OnfinishedUserSpAb> onfinishedUserSpAb;
    Skill_Type skilltype = Skill_Type::None;
    std::vector<ZombieSkillAffect> zombiesAffected; // the last search; cleared, never replaced
    SpAbStatus status = SpAbStatus::Ready;
    std::shared_ptr<SkillSpAbConfig> fireSpABConfig; // KelSystem's cached sum, shared on purpose
    std::int32_t timeCooldown = 0;
    float timeElapsed = 0.f;
    std::int32_t ragdollsAllowed = 0; // victims of the last hit allowed a ragdoll death

protected:
    // Takes the branch sum of the type and makes the skill ready; logs "Can not find <type>" without one.
    void InitializeCommon(std::int32_t branch);
    void RunFinished();
    // Starts the skill's effect on one zombie (its first hit), with or without a ragdoll death.
    void StartOn(ZombieBase& zombie, dg::Vector3 point, Skill_Type type, bool isRagdoll);
};

class SpAbArea : public SpAb {
public:
    void Initialize(Skill_Type aniSkill) {
        skilltype = aniSkill;
        Initialize();
    }
    void Initialize() override;
    // The hit zombie first (distance 0), then every set-up living zombie with a bound point inside the area,
    // nearest first by its nearest inside bound point.
    void FindZombies(dg::GameObject* behitZombie, dg::Vector3 pointHit) override;
    void OnFirstHit(dg::GameObject* zombie, dg::Vector3 pointHit) override;
    // Around the player.
    void OnFirstHit() override;
};

class SpAbIce : public SpAb {
public:
    void Initialize(Skill_Type) { Initialize(); }
    void Initialize() override;
    // The hit zombie first when given, then set-up living zombies whose root is inside, in spawned order.
    void FindZombies(dg::GameObject* behitZombie, dg::Vector3 pointHit) override;
    void OnFirstHit(dg::GameObject* zombie, dg::Vector3 pointHit) override;
    // Around the world origin.
    void OnFirstHit() override;
};

class SpAbLightning : public SpAb {
public:
    void Initialize() override;
    // Up to numChain zombies nearest the point inside the area, dying and dead ones too.
    void FindZombies(dg::GameObject* behitZombie, dg::Vector3 pointHit) override;
    // Always around the player: the chain and its links; no completion actions.
    void OnFirstHit(dg::GameObject* zombie, dg::Vector3 pointHit) override;
    // The chain, then the player's lightning show.
    void OnFirstHit() override;
};

} // namespace KelProject
