/*
 * Flies a skill bullet from the eye by means of two linear tweens. FireSpAb picks a destination,
 * spawns the bullet and sets a marker moving; Update advances the marker and, at intervals, tests
 * the stretch just flown and aims a new bullet leg at the marker. The flight ends on a hit, when
 * the marker's time is up, or when the bullet or marker is lost. The flying flag guards Update, so
 * it is set last at launch and cleared at each end.
 */
#include "battle/ControlSkillBullet.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "battle/FastCollider.h"
#include "battle/PlayerController.h"
#include "battle/SpAb.h"
#include "battle_view/EffectPoolManager.h"
#include "battle_view/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "foundation/KelDefine.h"
#include "foundation/KelUtil.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombiePoolManager.h"

namespace KelProject {

using dg::Vector3;

void ControlSkillBullet::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(ControlSkillBullet);

std::vector<dg::Ref<FastCollider>> ControlSkillBullet::ZombieShapes() {
    std::vector<dg::Ref<FastCollider>> shapes;
    KelSystem* system = KelSystem::instance.get();
    ZombiePoolManager* pool = system ? system->zombilePool.get() : nullptr;
    if (!pool) return shapes;
    for (const dg::Ref<ZombieBase>& ref : pool->Zombies()) {
        const ZombieBase* z = ref.get();
        // Inactive zombies can still be in the pool's list and must not draw or stop a bullet.
        if (!z || !z->gameObject()->activeInHierarchy()) continue;
        for (const auto& c : z->fastColliders)
            if (c) shapes.push_back(c);
        if (z->headCollider) shapes.push_back(z->headCollider);
    }
    return shapes;
}

namespace {
constexpr float kEndless = 100000.f; // the eye's ray has no length limit
} // namespace

void ControlSkillBullet::FindTarget() {
    // Cleared first, so a search that ends early leaves no target from before.
    fastTarget.reset();
    PlayerController* p = playerController.get();
    const dg::Camera* cam = dg::Camera::main();
    if (!p || !cam) return;
    const Vector3 at = p->transform()->position();
    const Vector3 f = p->transform()->forward();
    // The cone starts at the eye, moved forward along the player's facing, and follows that facing
    // rather than the camera's.
    const Vector3 from = cam->transform()->position() + f;
    const auto shapes = ZombieShapes();
    std::vector<Vector3> points;
    std::vector<dg::Ref<FastCollider>> picked;
    KelUtil::GetColForShotGun(from, from + f * 1000.f, shapes, p->radius, points, picked, p->angle,
                              static_cast<std::int32_t>(shapes.size()));
    float best = std::numeric_limits<float>::infinity();
    for (const auto& c : picked) {
        if (!c) continue;
        const float d = Vector3::Distance(c->transform()->position(), at);
        // Distance is taken from the player, not the eye, and must exceed the minimum: with
        // rangeSkill 5 and shapes at 3, 8 and 12, the one at 8 wins.
        if (d > p->rangeSkill && d < best) {
            best = d;
            fastTarget = c;
        }
    }
}

void ControlSkillBullet::FireSpAb(SpAb* skill, PlayerController* player) {
    if (SoundManager::IsInstanceValid()) SoundManager::instance()->SkillFire();
    // Has to be stored before FindTarget, which reads the player from this field.
    playerController = dg::Ref<PlayerController>(player);
    spAb = skill;
    FindTarget();
    const dg::Camera* cam = dg::Camera::main();
    dg::RaycastHit hit;
    if (!cam || !player ||
        !dg::Physics::Raycast(cam->transform()->position(), cam->transform()->forward(), hit, kEndless,
                              GlobalLayersMask::GroundMask | GlobalLayersMask::RoofMask)) {
        dg::Destroy(gameObject());
        return;
    }
    const Vector3 origin = cam->transform()->position();
    // Without a target the marker stays on the ground point, and travel, the length from eye to
    // ground, only sets how long the flight may last. With a target, travel is the marker's path
    // from the ground point to it. At speed 20, a ground point 40 away gives 2 seconds, and a
    // target 10 from that point gives 0.5.
    Vector3 destination = hit.point;
    float travel = Vector3::Distance(origin, hit.point);
    if (fastTarget) {
        destination = fastTarget->transform()->position();
        travel = Vector3::Distance(hit.point, destination);
    }
    const std::string path = SpAb::EffectPath(skill ? skill->skilltype : Skill_Type::Fire, StepSkill::Step2);
    dg::GameObject* bullet =
        path.empty() || !EffectPoolManager::instance() ? nullptr : EffectPoolManager::instance()->SpawnEff(path);
    if (!bullet) {
        dg::Destroy(gameObject());
        return;
    }
    bulletSkill = dg::Ref<dg::GameObject>(bullet);
    bullet->transform()->set_position(origin);
    lastPos = origin;
    // The marker is kept across scene loads, so later launches find it again; a new one is made
    // only when the reference is empty.
    if (!goTemp) {
        goTemp = dg::Ref<dg::GameObject>(dg::GameObject::Create("SkillBulletMarker"));
        dg::DontDestroyOnLoad(goTemp.get());
    }
    goTemp->transform()->set_position(hit.point);
    markerFrom = hit.point;
    markerTo = destination;
    markerTime = 0.f;
    // Without a positive speed the duration is 0, which Update reads as already arrived.
    markerDuration = player->speedSkill > 0.f ? travel / player->speedSkill : 0.f;
    fame = 0;
    flying = true;
    dg::Debug::Log("Skill bullet launched toward (" + std::to_string(destination.x) + ", " +
                   std::to_string(destination.y) + ", " + std::to_string(destination.z) + ")");
}

void ControlSkillBullet::Update() {
    if (!flying) return;
    dg::GameObject* bullet = bulletSkill.get();
    // With either object gone the flight ends without firing the skill.
    if (!bullet || !goTemp) {
        Finish();
        return;
    }
    const float dt = dg::Time::deltaTime();
    markerTime += dt;
    const float mf = markerDuration > 0.f ? std::min(1.f, markerTime / markerDuration) : 1.f;
    goTemp->transform()->set_position(Vector3::Lerp(markerFrom, markerTo, mf));
    // False until the first test has set a leg, so the bullet waits at the eye for the first ten
    // updates.
    if (bulletMoving) {
        bulletTime += dt;
        const float bf = bulletDuration > 0.f ? std::min(1.f, bulletTime / bulletDuration) : 1.f;
        bullet->transform()->set_position(Vector3::Lerp(bulletFrom, bulletTo, bf));
    }
    if (++fame >= kTestEvery) {
        fame = 0;
        PlayerController* p = playerController.get();
        const Vector3 now = bullet->transform()->position();
        // Tests from the last tested position to the current one, so successive stretches join
        // without gaps. Returning on a hit keeps the arrival code below from firing the skill a
        // second time.
        if (p && spAb && p->UseSpAbCallBack(spAb, lastPos, now)) {
            if (SoundManager::IsInstanceValid()) SoundManager::instance()->SkillHit(spAb->skilltype);
            flying = false;
            dg::Destroy(bullet);
            dg::Destroy(gameObject());
            return;
        }
        lastPos = now;
        const Vector3 marker = goTemp->transform()->position();
        // With a target the leg lasts as long as the marker needs to reach the target's present
        // position, not as long as the bullet's own path would take. With 10 units left at speed
        // 20 that is 0.5 seconds, however far behind the bullet is, so it catches up as the marker
        // closes in.
        const float distance = fastTarget ? Vector3::Distance(marker, fastTarget->transform()->position())
                                          : Vector3::Distance(marker, now);
        bulletFrom = now;
        bulletTo = marker;
        bulletTime = 0.f;
        bulletDuration = p && p->speedSkill > 0.f ? distance / p->speedSkill : 0.f;
        bulletMoving = true;
    }
    if (mf >= 1.f) {
        // No shape was struck, so the skill gets null and the bullet's own position.
        if (spAb) spAb->OnFirstHit(nullptr, bullet->transform()->position());
        flying = false;
        dg::Destroy(bullet);
        Finish();
    }
}

void ControlSkillBullet::Finish() {
    // Cleared along with the destroy call, so that an Update still to come does nothing.
    flying = false;
    dg::Destroy(gameObject());
}

} // namespace KelProject
