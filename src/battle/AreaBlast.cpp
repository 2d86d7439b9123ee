/*
 * Works out a grenade's damage and deals it to the zombies around a point. Both grenade kinds go
 * through Blast, which first gathers the living zombies in reach, then sorts them by distance,
 * then hits them one by one. Without a KelSystem or its zombie pool nothing is hit and the answer
 * is 0.
 */
#include "battle/AreaBlast.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "battle/GameplayEvent.h"
#include "battle/GunController.h"
#include "battle/PlayerController.h"
#include "engine/core/Log.h"
#include "engine/util/Numbers.h"
#include "engine/util/Random.h"
#include "foundation/KelDefine.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombiePoolManager.h"

namespace KelProject {

using dg::Vector3;

std::int32_t AreaBlast::Grenade(Vector3 point) {
    KelSystem* system = KelSystem::instance.get();
    const PlayerController* p = system ? system->player.get() : nullptr;
    const float dps = p && p->gun ? p->gun->getDPS() : 0.f;
    return Blast(point, kRadius, dg::FloatToIntTrunc(dps * KelDefine::GrenadeBiasDamage), Skill_Type::Fire, false);
}

std::int32_t AreaBlast::MiniGrenade(Vector3 point) {
    return Blast(point, kRadius, GameplayEvent::GunDamage(), Skill_Type::FireMiniGrenade, true);
}

std::int32_t AreaBlast::Blast(Vector3 point, float radius, std::int32_t damage, Skill_Type type, bool headRoll) {
    KelSystem* system = KelSystem::instance.get();
    ZombiePoolManager* pool = system ? system->zombilePool.get() : nullptr;
    if (!pool) return 0;
    // Holds its own references, so a hit that changes the pool's list cannot disturb the loop that
    // deals the damage.
    std::vector<std::pair<float, dg::Ref<ZombieBase>>> reached;
    for (const dg::Ref<ZombieBase>& r : pool->Zombies()) {
        ZombieBase* z = r.get();
        if (!z || z->isDead()) continue;
        const float d = Vector3::Distance(point, z->transform()->position());
        if (d <= radius) reached.emplace_back(d, r);
    }
    // Stable, so zombies at equal distances are hit in the pool's order.
    std::stable_sort(reached.begin(), reached.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const float chance = system->getPercentHeadShot();
    for (const auto& [d, r] : reached) {
        ZombieBase* z = r.get();
        // An earlier hit in this loop may have emptied the reference.
        if (!z) continue;
        // Without headRoll no random number is drawn, so the sequence for later draws stays as it
        // was.
        const bool head = headRoll && dg::Random::Range(0.f, 1.f) < chance;
        // Doubled in 64 bits and capped below: 1500000000 becomes 3000000000, which is dealt as
        // 2147483647.
        const std::int64_t dealt = head ? 2 * std::int64_t{damage} : damage;
        z->BeHitSkill(head ? ZombiePart::Head : ZombiePart::None, type,
                      static_cast<std::int32_t>(std::min<std::int64_t>(dealt, INT32_MAX)), false, point,
                      z->transform()->position() - point, type, false, nullptr, nullptr);
    }
    dg::Debug::Log("Blast at (" + std::to_string(point.x) + ", " + std::to_string(point.y) + ", " +
                   std::to_string(point.z) + "): " + std::to_string(reached.size()) + " zombies reached");
    return static_cast<std::int32_t>(reached.size());
}

} // namespace KelProject
