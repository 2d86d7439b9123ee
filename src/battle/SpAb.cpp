/*
 * Runs the special skills, which all take the same path: Initialize fetches the summed config,
 * FindZombies fills zombiesAffected around a point, and OnFirstHit walks a copy of that list and
 * hands each zombie still there to StartOn. Initialize has to come first, because without a config
 * the radius is 0 and StartOn does nothing. The kinds differ in how they measure reach, in who may
 * die as a ragdoll and in what follows the hits. The cooldown is counted separately in whole
 * seconds by OnUpdate.
 */
#include "battle/SpAb.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "battle/EffectSkillOnLine.h"
#include "battle/GameplayEvent.h"
#include "battle/GunController.h"
#include "battle/PlayerController.h"
#include "battle_view/ShotEffects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/util/Numbers.h"
#include "engine/util/Random.h"
#include "foundation/KelDefine.h"
#include "foundation/config/ConfigManager.h"
#include "foundation/config/ConfigSkillSpAb.h"
#include "foundation/config/ConfigSkillSpAbEff.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombiePoolManager.h"
#include "zombies/ZombieSbApEffControl.h"

namespace KelProject {

using dg::Vector3;

namespace {
ZombiePoolManager* Pool() {
    KelSystem* system = KelSystem::instance.get();
    return system ? system->zombilePool.get() : nullptr;
}
PlayerController* Player() {
    KelSystem* system = KelSystem::instance.get();
    return system ? system->player.get() : nullptr;
}
ZombieBase* ZombieOf(dg::GameObject* go) { return go ? go->GetComponent<ZombieBase>() : nullptr; }
const char* TypeName(Skill_Type t) {
    switch (t) {
    case Skill_Type::Fire: return "Fire";
    case Skill_Type::Ice: return "Ice";
    case Skill_Type::Lightning: return "Lightning";
    case Skill_Type::FireEnvir: return "FireEnvir";
    case Skill_Type::FireMiniGrenade: return "FireMiniGrenade";
    case Skill_Type::FireSpecal: return "FireSpecal";
    default: return "None";
    }
}
// The branch number is the key for KelSystem's summed rows. A type without a branch gives -1,
// which InitializeCommon turns into a null config.
std::int32_t BranchOf(Skill_Type t) {
    switch (t) {
    case Skill_Type::Fire: return 1;
    case Skill_Type::Ice: return 2;
    case Skill_Type::Lightning: return 3;
    case Skill_Type::FireEnvir: return 4;
    case Skill_Type::FireMiniGrenade: return 5;
    case Skill_Type::FireSpecal: return 6;
    default: return -1;
    }
}
// Without a config the radius is 0, and since the searches compare with a strict less-than, nobody
// is then found by distance.
float Radius(const std::shared_ptr<SkillSpAbConfig>& sum) { return sum ? static_cast<float>(sum->areaOfEffect) : 0.f; }
} // namespace

// ---- the base ----

void SpAb::OnUpdate(float deltaTime) {
    // Ready is set on the call after the counter reaches 0, not on the call that takes it there.
    if (timeCooldown <= 0) {
        status = SpAbStatus::Ready;
        return;
    }
    timeElapsed += deltaTime;
    if (timeElapsed >= 1.f) {
        // Subtracting keeps the remainder: with frames of 0.4 s the third reaches 1.2, takes one
        // second off and carries 0.2 on. One call takes off one second at most.
        timeElapsed -= 1.f;
        --timeCooldown;
    }
}

// The key is not checked for duplicates here, so two adds under one key run both actions;
// RemoveFinished drops every entry of that key.
void SpAb::AddFinished(const void* key, std::function<void()> callback) {
    onfinishedUserSpAb.push_back({key, std::move(callback)});
}

void SpAb::RemoveFinished(const void* key) {
    std::erase_if(onfinishedUserSpAb, [key](const OnfinishedUserSpAb& c) { return c.key == key; });
}

void SpAb::RunFinished() {
    // An action removed by an earlier one during this run is still called, because the copy holds
    // it.
    const auto callbacks = onfinishedUserSpAb; // a callback may change the list
    for (const auto& c : callbacks)
        if (c.callback) c.callback();
}

std::string SpAb::EffectPath(Skill_Type type, StepSkill step) {
    const auto& table = ConfigManager::instance().configSkillSpAbEff;
    return table ? table->GetSkillSpAbEff(static_cast<std::int32_t>(type), static_cast<std::int32_t>(step)) : "";
}

std::int32_t SpAb::RagdollBudget(DeviceInfo::PerformanceLevel level) {
    switch (level) {
    case DeviceInfo::PerformanceLevel::High: return 3;
    case DeviceInfo::PerformanceLevel::Medium: return 1;
    case DeviceInfo::PerformanceLevel::Low: return 0;
    }
    // Reached only by a value outside the three levels, which gets no ragdolls.
    return 0;
}

void SpAb::InitializeCommon(std::int32_t branch) {
    KelSystem* system = KelSystem::instance.get();
    // This shares KelSystem's object and does not copy it, so later changes to the sum show up in
    // the skill.
    fireSpABConfig = branch >= 0 && system ? system->GetTotalSkillByBranch(branch) : nullptr;
    if (!fireSpABConfig) dg::Debug::LogError(std::string("Can not find ") + TypeName(skilltype));
    status = SpAbStatus::Ready;
    timeCooldown = 0;
    timeElapsed = 0.f;
}

// A zombie the skill reached: its skill effect deals the first hit (fire by the held gun, the mini-grenade by the
// gun's damage and the head-shot roll, the others by the sum's damage), freezes or slows it and ticks the burn.
// A zombie without the effect component is passed over; the ragdoll budget counts it all the same.
void SpAb::StartOn(ZombieBase& zombie, Vector3 point, Skill_Type type, bool isRagdoll) {
    if (isRagdoll) ++ragdollsAllowed;
    ZombieSbApEffControl* effect = zombie.zombieSbApEffControl.get();
    if (!effect || !fireSpABConfig) return;
    effect->InitializeSpAb(*fireSpABConfig, point, type, isRagdoll);
}

// ---- area fire ----

void SpAbArea::Initialize() { InitializeCommon(BranchOf(skilltype)); }

// Distance is taken to the nearest of a zombie's bound points, so a large body is reached by any
// part of it. With radius 3 and bounds at 2 and 4, only the first is inside and the zombie is
// listed at 2.
void SpAbArea::FindZombies(dg::GameObject* behitZombie, Vector3 pointHit) {
    ZombieBase* hit = ZombieOf(behitZombie);
    zombiesAffected.clear();
    const float r = Radius(fireSpABConfig);
    // The zombie that was hit goes in without the set-up, death or distance checks, even when the
    // pool is missing.
    if (hit) zombiesAffected.push_back({0.f, dg::Ref<ZombieBase>(hit)});
    if (ZombiePoolManager* pool = Pool()) {
        for (const dg::Ref<ZombieBase>& ref : pool->Zombies()) {
            ZombieBase* z = ref.get();
            if (!z || z == hit || !z->IsInitialized()) continue;
            // Infinity stands for no bound point inside, and such a zombie is dropped below.
            float best = std::numeric_limits<float>::infinity();
            for (const dg::Ref<dg::Transform>& bound : z->myBounds) {
                if (!bound) continue;
                const float sq = (bound->position() - pointHit).sqrMagnitude();
                if (sq < r * r) best = std::min(best, std::sqrt(sq));
            }
            if (best == std::numeric_limits<float>::infinity() || z->isDead()) continue;
            zombiesAffected.push_back({best, ref});
        }
    }
    // The order decides who gets the ragdoll budget. Being stable, the sort keeps the hit zombie,
    // pushed first at distance 0, ahead of any other at 0.
    std::stable_sort(zombiesAffected.begin(), zombiesAffected.end(),
                     [](const ZombieSkillAffect& a, const ZombieSkillAffect& b) { return a.distance < b.distance; });
}

void SpAbArea::OnFirstHit(dg::GameObject* zombie, Vector3 pointHit) {
    FindZombies(zombie, pointHit);
    ragdollsAllowed = 0;
    const std::int32_t budget = RagdollBudget(DeviceInfo::instance().performanceLevel);
    // Counts list places from 1, including entries whose zombie is gone. On a Medium device the
    // budget is 1, so only the nearest victim's place allows a ragdoll.
    std::int32_t i = 0;
    const auto victims = zombiesAffected; // a death may hand a zombie back to the pool meanwhile
    for (const ZombieSkillAffect& a : victims) {
        ++i;
        if (ZombieBase* z = a.zombie.get()) StartOn(*z, pointHit, skilltype, i <= budget);
    }
    // The blast plays once at the point, whether or not anyone was reached, and is skipped when
    // the table gives no path.
    if (const std::string path = EffectPath(skilltype, StepSkill::Step3); !path.empty())
        ShotEffects::Get()->Blast(path, pointHit);
    RunFinished();
}

void SpAbArea::OnFirstHit() {
    const PlayerController* p = Player();
    OnFirstHit(nullptr, p ? p->transform()->position() : Vector3());
}

// ---- ice ----

void SpAbIce::Initialize() {
    skilltype = Skill_Type::Ice;
    InitializeCommon(BranchOf(skilltype));
}

// Measures to the root position, unlike the area search with its bound points, and leaves the list
// unsorted since no budget depends on the order.
void SpAbIce::FindZombies(dg::GameObject* behitZombie, Vector3 pointHit) {
    ZombieBase* hit = ZombieOf(behitZombie);
    zombiesAffected.clear();
    const float r = Radius(fireSpABConfig);
    if (hit) zombiesAffected.push_back({0.f, dg::Ref<ZombieBase>(hit)});
    ZombiePoolManager* pool = Pool();
    if (!pool) return;
    for (const dg::Ref<ZombieBase>& ref : pool->Zombies()) {
        ZombieBase* z = ref.get();
        if (!z || z == hit || !z->IsInitialized()) continue;
        const float sq = (z->transform()->position() - pointHit).sqrMagnitude();
        if (sq < r * r && !z->isDead()) zombiesAffected.push_back({std::sqrt(sq), ref});
    }
}

void SpAbIce::OnFirstHit(dg::GameObject*, Vector3 pointHit) {
    // The hit zombie is not passed on, so it has to be within the radius like the others.
    FindZombies(nullptr, pointHit);
    ragdollsAllowed = 0;
    // The copy keeps the loop valid if starting an effect changes the list. Every victim may fall
    // as a ragdoll here, whatever the device level.
    const auto victims = zombiesAffected;
    for (const ZombieSkillAffect& a : victims)
        if (ZombieBase* z = a.zombie.get()) StartOn(*z, pointHit, Skill_Type::Ice, true);
    RunFinished();
}

void SpAbIce::OnFirstHit() { OnFirstHit(nullptr, Vector3()); }

// ---- lightning ----

void SpAbLightning::Initialize() {
    skilltype = Skill_Type::Lightning;
    InitializeCommon(BranchOf(skilltype));
}

// Picks the nearest remaining candidate numChain times, always measured from the point and not
// from the last pick. With numChain 3, radius 5 and zombies at 2, 4 and 6, it takes 2 and 4, and
// the third pick finds none.
void SpAbLightning::FindZombies(dg::GameObject*, Vector3 pointHit) {
    std::vector<std::pair<dg::Ref<ZombieBase>, Vector3>> candidates;
    if (ZombiePoolManager* pool = Pool())
        for (const dg::Ref<ZombieBase>& ref : pool->Zombies())
            if (ZombieBase* z = ref.get()) candidates.emplace_back(ref, z->transform()->position());
    zombiesAffected.clear();
    const float r = Radius(fireSpABConfig);
    const std::int32_t picks = fireSpABConfig ? fireSpABConfig->numChain : 0;
    for (std::int32_t n = 0; n < picks; ++n) {
        auto best = candidates.end();
        // Starting at the squared radius makes one comparison serve as both the range check and
        // the nearest check; on a tie the earlier zombie in the pool stays.
        float bestSq = r * r;
        for (auto it = candidates.begin(); it != candidates.end(); ++it) {
            const float sq = (it->second - pointHit).sqrMagnitude();
            if (sq < bestSq) {
                bestSq = sq;
                best = it;
            }
        }
        if (best == candidates.end()) continue;
        zombiesAffected.push_back({0.f, best->first});
        // Erasing the pick keeps the next round from choosing the same zombie again.
        candidates.erase(best);
    }
}

// Both arguments are ignored. Victims are joined in the order they were picked, so three victims
// get two links.
void SpAbLightning::OnFirstHit(dg::GameObject*, Vector3) {
    const PlayerController* p = Player();
    const Vector3 at = p ? p->transform()->position() : Vector3();
    FindZombies(nullptr, at);
    ragdollsAllowed = 0;
    dg::GameObject* previous = nullptr;
    const float alive = fireSpABConfig ? static_cast<float>(fireSpABConfig->timeAlive) : 0.f;
    const auto chain = zombiesAffected;
    for (const ZombieSkillAffect& a : chain) {
        ZombieBase* z = a.zombie.get();
        // A zombie that is gone is skipped without touching previous, so the next link joins its
        // neighbours.
        if (!z) continue;
        StartOn(*z, at, Skill_Type::Lightning, true);
        dg::Transform* bip = z->transform()->Find("Bip001");
        // Links attach to the skeleton's root node when it is found, otherwise to the zombie
        // object itself.
        dg::GameObject* anchor = bip ? bip->gameObject() : z->gameObject();
        if (previous) {
            auto* link = dg::GameObject::Create("EffectSkillOnLine")->AddComponent<EffectSkillOnLine>();
            link->PlayEffect(previous, anchor, alive);
        }
        previous = anchor;
    }
}

void SpAbLightning::OnFirstHit() {
    OnFirstHit(nullptr, Vector3());
    if (PlayerController* p = Player()) p->PlayLightingShow();
}

} // namespace KelProject
