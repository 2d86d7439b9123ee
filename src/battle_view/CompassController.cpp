#include "battle_view/CompassController.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "battle/PlayerController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/math/SameBits.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "foundation/pool/MyPoolManager.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombieEvent.h"

namespace KelProject {

void CompassController::Describe(dg::Fields& f) {
    f.Field("ring",         &CompassController::ring)
     .Field("pool",         &CompassController::pool)
     .Field("size",         &CompassController::size)
     .Field("skullHeight",  &CompassController::skullHeight)
     .Field("farToCalc",    &CompassController::farToCalc)
     .Field("nearToCalc",   &CompassController::nearToCalc)
     .Field("followPlayer", &CompassController::followPlayer);
}

DG_REGISTER_COMPONENT(CompassController);

namespace {

using dg::SameBits; // to the bit, so that a skipped edit leaves exactly the pose the edit would have made
bool IsIdentity(dg::Quaternion q) {
    const float x[4] = {q.x, q.y, q.z, q.w}, y[4] = {0.f, 0.f, 0.f, 1.f};
    return std::memcmp(x, y, sizeof x) == 0;
}

} // namespace

SkullRef::SkullRef(ZombieBase* z, dg::Transform* s) : zombie(z), skull(s) {}

void CompassController::Start() {
    if (MyPoolManager* p = pool.get()) p->Init();
    if (KelSystem* system = KelSystem::instance.get(); system && system->eventBus) {
        eventBus = system->eventBus;
        system->eventBus->Register(this, &CompassController::onZombieEvent);
    }
}

void CompassController::OnDestroy() {
    if (auto bus = eventBus.lock()) bus->Unregister(this, &CompassController::onZombieEvent);
}

void CompassController::onZombieEvent(ZombieEvent& e) {
    if (e.reason != ZombieEvent::Reason::Spawn || !e.zombie || !pool) return;
    dg::GameObject* obj = pool->Spawn(0, transform()->position(), dg::Quaternion::identity(), false);
    if (!obj) return;
    dg::Transform* t = obj->transform();
    t->SetParent(transform(), false);
    t->set_localPosition(dg::Vector3(0.f, 0.f, size));
    t->set_localRotation(dg::Quaternion::identity());
    t->set_localScale(dg::Vector3::one());
    skulls.emplace_back(e.zombie.get(), t);
}

float CompassController::Radius(float a) const {
    return farToCalc != 0.f ? size + std::min(farToCalc, a - nearToCalc) / farToCalc : size;
}

void CompassController::updateSkull(SkullRef& s) {
    KelSystem* system = KelSystem::instance.get();
    const PlayerController* player = system ? system->player.get() : nullptr;
    updateSkull(s, player ? player->transform()->position() : transform()->position(), dg::Time::deltaTime());
}

void CompassController::updateSkull(SkullRef& s, dg::Vector3 from, float dt) {
    ZombieBase* zombie = s.zombie.get();
    dg::Transform* skull = s.skull.get();
    if (!zombie || !skull) return;
    dg::Vector3 dir = from - zombie->transform()->position();
    dir.y = 0.f;
    const float a = dir.magnitude();
    dir = dir.normalized();
    const float r = Radius(a);
    // A standing zombie before a standing player keeps its skull where it is: each edit would mark the skull's
    // meshes for a rebuild for nothing.
    const dg::Vector3 place(dir.x * r, skullHeight, dir.z * r);
    if (!SameBits(skull->localPosition(), place)) skull->set_localPosition(place);
    if (dir != dg::Vector3::zero()) {
        const dg::Transform* up = skull->parent();
        const dg::Quaternion under = up ? up->rotation() : dg::Quaternion::identity();
        if (!s.turned || !SameBits(s.turnedTo, dir) || !SameBits(s.turnedUnder, under) ||
            !SameBits(s.turnedLocal, skull->localRotation())) {
            skull->set_forward(dir);
            s.turned = true;
            s.turnedTo = dir;
            s.turnedUnder = under;
            s.turnedLocal = skull->localRotation();
        }
    }
    bool fading = false;
    if (zombie->isDead() && s.alpha > 0.f) {
        s.alpha = std::max(0.f, s.alpha - dt);
        fading = true;
    } else if (!zombie->isDead() && s.alpha < 1.f) {
        s.alpha += dt;
        fading = s.alpha < 1.f;
        if (!fading) {
            s.alpha = 1.f;
            // Full: the material's own colour returns.
            for (auto* r : skull->GetComponentsInChildren<dg::MeshRenderer>(true)) r->SetPropertyBlock(dg::MaterialPropertyBlock());
        }
    }
    if (fading) {
        matPropBlockHelper.SetColor("_Color", dg::Color(1.f, 1.f, 1.f, s.alpha));
        for (auto* r : skull->GetComponentsInChildren<dg::MeshRenderer>(true)) r->SetPropertyBlock(matPropBlockHelper);
    }
}

void CompassController::LateUpdate() {
    KelSystem* system = KelSystem::instance.get();
    const PlayerController* player = system ? system->player.get() : nullptr;
    // The ring is set only when it moved or turned: each edit marks every skull below it for a rebuild, and the
    // player mostly stands.
    dg::Transform* self = transform();
    if (player && followPlayer) {
        const dg::Vector3 to = player->transform()->position();
        if (!SameBits(self->position(), to)) self->set_position(to);
    }
    // Fixed in the world, unturned. A skull's local place is the direction from the player to its zombie
    // (dir points the other way and the radius term is negative); turned half a circle, as the rule had it, the
    // ring showed a zombie behind the player by a skull in front of it.
    const dg::Transform* up = self->parent();
    if (!IsIdentity(self->localRotation()) || (up && !IsIdentity(up->rotation())))
        self->set_rotation(dg::Quaternion::identity());
    if (player && ring) {
        if (auto* r = ring->GetComponent<dg::MeshRenderer>(); r && r->sharedMaterial())
            r->sharedMaterial()->SetTextureOffset("_MainTex", dg::Vector2((1.f - player->GetHpPercent()) * 0.5f, 0.f));
        // The player looks with the head: the main camera's forward.
        const dg::Camera* eye = dg::Camera::main();
        dg::Vector3 forward = eye ? eye->transform()->forward() : player->transform()->forward();
        forward.y = 0.f;
        forward = forward.normalized();
        if (forward != dg::Vector3::zero()) ring->set_forward(forward);
    }
    const dg::Vector3 from = player ? player->transform()->position() : self->position();
    const float dt = dg::Time::deltaTime();
    for (std::size_t k = skulls.size(); k-- > 0;) {
        SkullRef& s = skulls[k];
        ZombieBase* zombie = s.zombie.get();
        if (!s.skull || !zombie || (zombie->isDead() && s.alpha <= 0.f)) {
            if (s.skull && pool) pool->Despawn(s.skull->gameObject());
            skulls.erase(skulls.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        updateSkull(s, from, dt);
    }
}

} // namespace KelProject
