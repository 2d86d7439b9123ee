// The shot resolution of the guns that do not fire plain bullets: auto-aim, mini-grenade, lightning, shock wave
// and flame.
#include <algorithm>
#include <cstddef>

#include "battle/ControlDynamicObject.h"
#include "battle/ControlEffectObject.h"
#include "battle/FastCollider.h"
#include "battle/Flame.h"
#include "battle/Gameplay.h"
#include "battle/GameplayEvent.h"
#include "battle/KelEnvironment.h"
#include "battle/MyTrail.h"
#include "battle_view/ShotEffects.h"
#include "battle/PlayerController.h"
#include "battle/ShockWave.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"
#include "foundation/KelDefine.h"
#include "foundation/KelUtil.h"
#include "foundation/config/ConfigEff.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombieBosses.h"
#include "zombies/ZombiePoolManager.h"

namespace KelProject {

using dg::Vector3;

namespace {

// Breakable objects, obstacles, ground and roofs: what a free shot may meet.
constexpr std::int32_t kFreeHitMask = GlobalLayersMask::DynamicObjectMask | GlobalLayersMask::ObstacleMask |
                                      GlobalLayersMask::GroundMask | GlobalLayersMask::RoofMask;
static_assert(kFreeHitMask == 33573888);
constexpr float kLightningReach = 4.f;

// The part an auto-aim bullet goes for on a zombie: the head on the head roll, else a shape drawn among the
// body shapes that are not the head's. A zombie whose only shape is its head gets the head.
ZombiePartDetectOnHit* AutoAimPart(ZombieBase& z, float headChance) {
    ZombiePartDetectOnHit* head = z.headPart.get();
    const int n = dg::Random::Range(0, 100);
    if (headChance > static_cast<float>(n)) return head;
    static std::vector<ZombiePartDetectOnHit*> body;
    body.clear();
    for (const dg::Ref<FastCollider>& r : z.fastColliders) {
        FastCollider* shape = r.get();
        if (!shape) continue;
        auto* detector = shape->GetComponent<ZombiePartDetectOnHit>();
        if (detector && detector != head) body.push_back(detector);
    }
    if (body.empty()) return head;
    return body[static_cast<std::size_t>(dg::Random::Range(0, static_cast<int>(body.size())))];
}

} // namespace

// ---- auto-aim ----------------------------------------------------------------------------------------------

void GameplayEvent::FireDoneAutoAim(Vector3 fromPoint, Vector3 toPoint) {
    if (player) player->lastAct = LastAction::FireAIM;
    const UpgradeWeaponRecord& gun = *gunConfigCur;
    headParts.clear();
    KelSystem* system = KelSystem::instance.get();
    if (ZombiePoolManager* pool = system ? system->zombilePool.get() : nullptr) {
        for (const dg::Ref<ZombieBase>& r : pool->Zombies()) {
            ZombieBase* z = r.get();
            if (!z || z->isDeadAlready || !z->gameObject()->activeInHierarchy()) continue;
            ZombiePartDetectOnHit* part = z->headPart ? z->headPart.get() : z->bodyPart.get();
            if (part && part->fastCollider) headParts.push_back(part->fastCollider);
        }
    }
    if (KelEnvironment* environment = KelEnvironment::Find()) {
        for (const dg::Ref<dg::GameObject>& object : environment->spawned) {
            if (!object) continue;
            if (FastCollider* shape = object->GetComponentInChildren<FastCollider>()) headParts.emplace_back(shape);
        }
    }
    // The first boss's thrown stones join the targets once the boss throws them.
    listTarget.clear();
    pointHitFast.clear();
    if (!KelUtil::GetColForGun(fromPoint, toPoint, headParts, gun.radiusCast, pointHitFast, listTarget)) {
        BulletFreeHit(fromPoint, toPoint - fromPoint, GunType::AutoAim, gun.trailSize, 0);
        return;
    }
    const Vector3 muzzle = MuzzlePosition();
    for (std::int32_t b = 0; b < gun.bulletCount; ++b) {
        FastCollider* target = listTarget[static_cast<std::size_t>(b) % listTarget.size()].get();
        auto* detector = target ? target->GetComponent<ZombiePartDetectOnHit>() : nullptr;
        if (!detector) continue;
        if (detector->part == ZombiePart::Stone) {
            MyTrail::Launch(muzzle, detector, detector->transform()->position());
            continue;
        }
        ZombieBase* z = detector->zombie();
        if (!z) continue; // a scene object's part: the bullet is spent
        hit = AutoAimPart(*z, gun.trailSize);
        if (ZombiePartDetectOnHit* part = hit.get()) MyTrail::Launch(muzzle, part, part->transform()->position());
    }
}

void GameplayEvent::BulletFreeHit(Vector3 fromPoint, Vector3 tranDir, GunType gunType, float, std::int32_t) {
    if (Gameplay* battle = Gameplay::Find()) battle->IsFullAccuracy = false;
    dg::RaycastHit h;
    if (!dg::Physics::Raycast(fromPoint, tranDir, h, dg::Mathf::Infinity, kFreeHitMask) || !h.collider) return;
    // Only breakable objects and impact surfaces take a free hit and draw the bullets (lucky gifts come with the
    // gifts); the first of them on the object takes it.
    dg::GameObject* object = h.collider->gameObject();
    if (auto* breakable = object->GetComponent<ControlDynamicObject>()) {
        breakable->BeHit(h.point, gunType);
    } else if (auto* surface = object->GetComponent<ControlEffectObject>()) {
        surface->BeHit(h.point, gunType, Vector3::Distance(fromPoint, h.point));
    } else {
        return;
    }
    const Vector3 muzzle = MuzzlePosition();
    for (std::int32_t b = 0; gunConfigCur && b < gunConfigCur->bulletCount; ++b) MyTrail::Launch(muzzle, nullptr, h.point);
}

// ---- mini-grenade ------------------------------------------------------------------------------------------

void GameplayEvent::FireDoneMiniGrenades(Vector3 fromPoint, Vector3 toPoint) {
    if (player) player->lastAct = LastAction::FireMGL;
    const UpgradeWeaponRecord& gun = *gunConfigCur;
    if (!CastHits(fromPoint, toPoint, gun.radiusCast, gun.radiusCast, 1, false)) return;
    const BulletHit h = bulletHits.front();
    DrawBullet(h.hitPosition, gun.trailSize, 0);
    if (ZombiePartDetectOnHit* detector = DetectorOf(h))
        BulletHitZombie(GunType::MiniGrenades, detector, h.hitPosition, toPoint, fromPoint, &listZBOBHitted,
                        gun.trailSize, 0);
    if (player) player->UseMiniGrenades(h.hitPosition); // the blast, through the mini-grenade skill
    ShotEffects::Get()->Blast(KelUtil::GetPathEffByID(EffectID::MiniGrenadesHit), h.hitPosition);
}

// ---- lightning ---------------------------------------------------------------------------------------------

void GameplayEvent::FireDoneLighting(Vector3 fromPoint, Vector3 toPoint, GunType) {
    if (player) player->lastAct = LastAction::FireLighting;
    const UpgradeWeaponRecord& gun = *gunConfigCur;
    if (!CastHits(fromPoint, toPoint, gun.radiusCast, gun.radiusCast, 1, false)) return;
    ZombiePartDetectOnHit* first = DetectorOf(bulletHits.front());
    KelSystem* system = KelSystem::instance.get();
    ZombiePoolManager* pool = system ? system->zombilePool.get() : nullptr;
    if (first && pool) {
        const std::int32_t damage = GunDamage();
        // A copy: a link's death may hand its zombie back to the pool, and the pool reuses its list.
        const std::vector<dg::Ref<ZombiePartDetectOnHit>> chain =
            pool->GetListColliderLightning(first, gun.bulletCount, kLightningReach);
        Vector3 last = MuzzlePosition();
        for (std::size_t k = 0; k < chain.size(); ++k) {
            ZombiePartDetectOnHit* link = chain[k].get();
            if (!link) continue;
            ++boltsDrawn; // from the last link (the muzzle first) to this one
            const Vector3 at = link->transform()->position();
            ShotEffects::Get()->Bolt(last, at, k == 0);
            last = at;
            switch (link->part) {
            case ZombiePart::Enviroment:
                if (auto* object = link->GetComponent<ControlDynamicObject>()) object->BeHit(at, GunType::Lightning);
                break;
            case ZombiePart::Stone:
            case ZombiePart::None: break; // thrown stones take bolts through a receiver to come
            default: link->BeHit(at, Vector3(), damage, false); break;
            }
        }
    } else {
        ++boltsDrawn; // one bolt from the muzzle to the world object; nothing is struck
        ShotEffects::Get()->Bolt(MuzzlePosition(), bulletHits.front().hitPosition);
    }
    frameDrawBullet = dg::Time::frameCount() + 1;
}

// ---- projectiles -------------------------------------------------------------------------------------------

void GameplayEvent::FireDoneShockWave(Vector3, Vector3 toPoint, GunType) {
    ShockWave::Launch(MuzzlePosition(), toPoint, GunDamage(), false);
}

void GameplayEvent::FireDoneFlame(Vector3, Vector3 toPoint, GunType) {
    Flame::Launch(MuzzlePosition(), toPoint, GunDamage(), false);
}

} // namespace KelProject
