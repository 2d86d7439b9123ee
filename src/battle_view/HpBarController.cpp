#include "battle_view/HpBarController.h"

#include <algorithm>
#include <cmath>

#include "battle_view/ParentInverse.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/math/SameBits.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/KelUtil.h"
#include "foundation/pool/MyPoolManager.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombieEvent.h"

namespace KelProject {

void HpBarView::Describe(dg::Fields& f) {
    f.Field("barValue", &HpBarView::barValue)
     .Field("pivot",    &HpBarView::pivot);
}

void HpBarController::Describe(dg::Fields& f) {
    f.Field("pivotY", &HpBarController::pivotY)
     .Field("pool",   &HpBarController::pool);
}

DG_REGISTER_COMPONENT(HpBarView);
DG_REGISTER_COMPONENT(HpBarController);

namespace {
// The bars' parent (the pool's container): every bar is placed under it each frame, so its inverse is kept.
ParentInverse barParent;
} // namespace

void HpBarView::Start() {
    if (barValue) barValue->sortingOrder = 1;
}

bool HpBarController::IsTough(std::int64_t totalHP, std::int64_t clipDamage) {
    // Both bounds are inclusive: 400 hit points against a clip of 400 get a bar, 399 never do, and
    // 500 against a clip of 600 do not.
    return totalHP >= kMinHP && totalHP >= clipDamage;
}

void HpBarController::Start() {
    if (MyPoolManager* p = pool.get()) p->Init();
    if (KelSystem* system = KelSystem::instance.get(); system && system->eventBus) {
        // The weak reference lets OnDestroy unregister from this same bus without asking KelSystem
        // again, and skip the work if the bus is already gone.
        bus_ = system->eventBus;
        system->eventBus->Register(this, &HpBarController::OnZombieEvent);
        system->eventBus->Register(this, &HpBarController::OnGameEvent);
    }
}

void HpBarController::OnDestroy() {
    if (auto bus = bus_.lock()) {
        bus->Unregister(this, &HpBarController::OnZombieEvent);
        bus->Unregister(this, &HpBarController::OnGameEvent);
    }
}

void HpBarController::OnZombieEvent(ZombieEvent& e) {
    ZombieBase* zombie = e.zombie.get();
    if (!zombie) return;
    const std::int64_t id = zombie->gameObject()->GetInstanceID();
    if (e.reason == ZombieEvent::Reason::Dead) {
        if (auto it = zombies.find(id); it != zombies.end()) {
            // The view may have been destroyed on its own, so only a live one goes back to the
            // pool; the map entry is erased either way.
            if (it->second && pool) pool->Despawn(it->second->gameObject());
            zombies.erase(it);
        }
        return;
    }
    // A repeated Appear for a zombie that already has an entry is ignored, which keeps it to a
    // single bar.
    if (e.reason != ZombieEvent::Reason::Appear || zombies.count(id) || !pool) return;
    KelSystem* system = KelSystem::instance.get();
    // Without a system the clip damage counts as 0, so only the 400 minimum decides.
    if (!IsTough(zombie->totalHP, system ? system->getClipDamage() : 0)) return;
    dg::GameObject* obj = pool->Spawn(0, zombie->getTopPosition(), dg::Quaternion::identity(), false);
    auto* view = obj ? obj->GetComponent<HpBarView>() : nullptr;
    if (!view) return;
    // Switched on here because LateUpdate changes the active state only when the pause menu flag
    // flips.
    obj->SetActive(true);
    view->zombie = dg::Ref<ZombieBase>(zombie);
    if (dg::Transform* p = view->pivot.get()) {
        dg::Vector3 at = p->localPosition();
        // The sign of pivotY does not matter, and the height grows with the zombie: 0.5 at a y
        // scale of 1.2 gives 0.6.
        at.y = zombie->zombieType() == ZombieModel::CrawlCeiling ? 0.f
                                                                 : std::fabs(pivotY) * zombie->transform()->localScale().y;
        p->set_localPosition(at);
    }
    zombies[id] = dg::Ref<HpBarView>(view);
}

void HpBarController::Clear() {
    for (auto& [id, view] : zombies)
        if (view && pool) pool->Despawn(view->gameObject());
    zombies.clear();
}

void HpBarController::OnGameEvent(EventBus::GameEvent& e) {
    using S = EventBus::GameEvent::State;
    if (e.state == S::StartLoading || e.state == S::StopLoading || e.state == S::BattleEnd) Clear();
}

void HpBarController::LateUpdate() {
    KelSystem* system = KelSystem::instance.get();
    if (!system || system->isGamePaused || system->isGameFinished()) return;
    const dg::Camera* camera = dg::Camera::main();
    const bool hide = system->pauseMenuOpened;
    for (auto& [id, ref] : zombies) {
        HpBarView* view = ref.get();
        ZombieBase* zombie = view ? view->zombie.get() : nullptr;
        if (!zombie) continue;
        dg::Transform* t = view->transform();
        // Placed with the kept inverse of the bars' parent (set_position's bits), and left where it is when the
        // place does not move; then turned to the camera as KelUtil::FaceObjectTo turns it, from the place the
        // move left without rebuilding the bar in between (the turn marks it stale again).
        barParent.MoveTo(*t, zombie->getTopPosition());
        if (camera) t->set_forward(KelUtil::FaceDirection(PlacedPosition(*t), camera->transform()->position()));
        const float hp = std::clamp(zombie->getHpPercent(), 0.f, 1.f);
        if (dg::MeshRenderer* bar = view->barValue.get()) {
            // The fill is written only when the share changed: a write marks it and its mesh changed again.
            dg::Transform* fill = bar->transform();
            dg::Vector3 s = fill->localScale();
            if (!dg::SameBits(s.z, hp)) {
                s.z = hp;
                fill->set_localScale(s);
            }
        }
        if (hide != hidden_) view->gameObject()->SetActive(!hide);
    }
    hidden_ = hide;
}

} // namespace KelProject
