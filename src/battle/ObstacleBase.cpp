/*
 * Counts the blows on doors, fences and roller doors and turns each into a shake or the fall.
 * AttackByZombie lowers hitToDown and calls the virtual GetAttackEffect or Down; each kind's Down
 * adds its own motion and calls the base Down, which tells the held-up zombies and sets the state.
 * The shakes run on a rotation tween that Start switches off and that Update switches off again
 * once timeEffect has passed.
 */
#include "battle/ObstacleBase.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/ui/UITweener.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

void ObstacleBase::Describe(dg::Fields& f) {
    f.Field("HP",        &ObstacleBase::HP)
     .Field("hitToDown", &ObstacleBase::hitToDown);
}
DG_REGISTER_COMPONENT(ObstacleBase);

void ObstacleDoor::Describe(dg::Fields& f) {
    ObstacleBase::Describe(f);
    f.Field("shakeeffect", &ObstacleDoor::shakeeffect)
     .Field("ForcePoint",  &ObstacleDoor::ForcePoint)
     .Field("Force",       &ObstacleDoor::Force)
     .Field("TimeShake",   &ObstacleDoor::TimeShake)
     .Field("TimeOpen",    &ObstacleDoor::TimeOpen)
     .Field("ShakeDir",    &ObstacleDoor::ShakeDir)
     .Field("OpenRot",     &ObstacleDoor::OpenRot)
     .Field("downEffect",  &ObstacleDoor::downEffect)
     .Field("otherDoor",   &ObstacleDoor::otherDoor);
}
DG_REGISTER_COMPONENT(ObstacleDoor);

void ObstacleFence::Describe(dg::Fields& f) {
    ObstacleBase::Describe(f);
    f.Field("shakeeffect", &ObstacleFence::shakeeffect)
     .Field("TimeShake",   &ObstacleFence::TimeShake);
}
DG_REGISTER_COMPONENT(ObstacleFence);

void ObstacleScrollDoor::Describe(dg::Fields& f) {
    ObstacleBase::Describe(f);
    f.Field("shakeeffect", &ObstacleScrollDoor::shakeeffect)
     .Field("scrollup",    &ObstacleScrollDoor::scrollup)
     .Field("TimeShake",   &ObstacleScrollDoor::TimeShake);
}
DG_REGISTER_COMPONENT(ObstacleScrollDoor);

// ---- the base ----

void ObstacleBase::AddToStuckList(ZombieBase* zombie) {
    // Repeats are kept: a zombie listed twice needs two removals, and Down would tell it twice.
    if (zombie) zombiestucklist.emplace_back(zombie);
}

void ObstacleBase::RemoveFromStuckList(ZombieBase* zombie) {
    const auto it = std::find(zombiestucklist.begin(), zombiestucklist.end(), dg::Ref<ZombieBase>(zombie));
    if (it != zombiestucklist.end()) zombiestucklist.erase(it);
}

void ObstacleBase::AttackByZombie(std::int32_t) {
    // With the default of 5, four blows shake the obstacle and the fifth brings it down. An
    // obstacle authored with 0 or less cannot be brought down by blows.
    if (hitToDown <= 0) return;
    --hitToDown;
    if (hitToDown == 0) {
        Down();
    } else {
        ++shakes;
        GetAttackEffect();
    }
}

void ObstacleBase::Down() {
    // A released zombie may walk off and leave the list meanwhile: walk a copy.
    const auto held = zombiestucklist;
    // Handles whose zombie is gone are skipped and not counted in released.
    for (const dg::Ref<ZombieBase>& z : held)
        if (ZombieBase* zombie = z.get()) {
            ++released;
            zombie->ObstacleDown();
        }
    // Set after the release, so a zombie still sees IsDown() as false while its ObstacleDown runs.
    State = ObstacleState::Down;
    dg::Debug::Log("Obstacle " + gameObject()->name() + " is down");
}

namespace {
// Restarts a once-through shake from `from` to `to` over `seconds` (seconds <= 0 keeps the tween's own).
void Shake(dg::TweenRotation* tween, dg::Vector3 from, dg::Vector3 to, float seconds, bool once) {
    if (!tween) return;
    tween->from = from;
    tween->to = to;
    if (seconds > 0.f) tween->duration = seconds;
    if (once) tween->style = dg::UITweener::Style::Once;
    // The new ends, duration and style are written before the reset, so the replay runs with them
    // from its start.
    tween->ResetToBeginning();
    tween->set_enabled(true);
    tween->PlayForward();
}
void EndShake(dg::TweenRotation* tween, float timeEffect) {
    if (tween && tween->enabled() && dg::Time::time() > timeEffect) tween->set_enabled(false);
}
} // namespace

// ---- door ----

void ObstacleDoor::Start() {
    if (shakeeffect) shakeeffect->set_enabled(false);
    // An authored 0 or negative time is raised to 0.01. Shake would otherwise read it as a request
    // to keep the tween's own duration.
    TimeShake = std::max(TimeShake, 0.01f);
    TimeOpen = std::max(TimeOpen, 0.01f);
}

void ObstacleDoor::Update() {
    // Only a standing door ends its shake here. The opening swing uses the same tween, and the
    // timeEffect left by an earlier blow would cut it short.
    if (State == ObstacleState::Normal) EndShake(shakeeffect.get(), timeEffect);
}

void ObstacleDoor::GetAttackEffect() {
    const dg::Vector3 c = transform()->localEulerAngles();
    // For a door closed at 0 and open at 90 degrees about y, the shake goes to 1.8 degrees.
    Shake(shakeeffect.get(), c, c + (OpenRot - c) * 0.02f, TimeShake, true);
    timeEffect = dg::Time::time() + TimeShake;
}

void ObstacleDoor::Down() {
    if (downEffect == DownEffect::Open) {
        // The swing starts from the present angles, so a door struck in the middle of a shake
        // opens from where it is.
        Shake(shakeeffect.get(), transform()->localEulerAngles(), OpenRot, TimeOpen, true);
        // The box goes off as the swing begins, before the base Down tells the zombies that the
        // way is free.
        if (auto* box = GetComponent<dg::BoxCollider>()) box->set_enabled(false);
    } else {
        auto* body = GetComponent<dg::Rigidbody>();
        if (body && ForcePoint) {
            // The body has to leave kinematic mode before the push, because forces do not move a
            // kinematic body.
            body->set_isKinematic(false);
            body->AddForceAtPosition(ForcePoint->forward() * Force, ForcePoint->position());
        } else if (body) {
            body->set_isKinematic(false);
        }
    }
    ObstacleBase::Down();
    // The base Down has already set this door's State, which ends the recursion when two doors
    // name each other: the first brings down the second, and the second finds the first no longer
    // Normal.
    if (ObstacleDoor* pair = otherDoor.get(); pair && pair->State == ObstacleState::Normal) pair->Down();
}

// ---- fence ----

void ObstacleFence::Start() {
    if (shakeeffect) shakeeffect->set_enabled(false);
}

// No state check is needed as on the door, since the fall does not use this tween.
void ObstacleFence::Update() { EndShake(shakeeffect.get(), timeEffect); }

void ObstacleFence::GetAttackEffect() {
    const dg::Vector3 c = transform()->localEulerAngles();
    // Passing 0 seconds keeps the tween's duration, so TimeShake sets only how long the shake may
    // run before EndShake stops it.
    Shake(shakeeffect.get(), c, c + dg::Vector3(0, 0, 3), 0.f, false);
    timeEffect = dg::Time::time() + TimeShake;
}

void ObstacleFence::Down() {
    ObstacleBase::Down();
    auto* body = GetComponent<dg::Rigidbody>();
    // A fence that already has a body reuses it; one without gets its body only now, at the fall.
    if (!body) body = gameObject()->AddComponent<dg::Rigidbody>();
    body->set_mass(kFallMass);
    if (auto* c = GetComponent<dg::Collider>()) c->set_enabled(false);
}

// ---- roller door ----

void ObstacleScrollDoor::Start() {
    if (shakeeffect) shakeeffect->set_enabled(false);
    // Switched off so that a tween authored as enabled does not roll the door up before it is
    // beaten.
    if (scrollup) scrollup->set_enabled(false);
}

void ObstacleScrollDoor::Update() { EndShake(shakeeffect.get(), timeEffect); }

void ObstacleScrollDoor::GetAttackEffect() {
    const dg::Vector3 c = transform()->localEulerAngles();
    // The x angles are absolute and not added to the present one, while y and z are held at their
    // current values.
    Shake(shakeeffect.get(), dg::Vector3(2, c.y, c.z), dg::Vector3(-2, c.y, c.z), 0.f, false);
    timeEffect = dg::Time::time() + TimeShake;
}

void ObstacleScrollDoor::Down() {
    ObstacleBase::Down();
    // Without this tween the door stays where it is, though it counts as down and has released its
    // zombies.
    if (scrollup) {
        scrollup->ResetToBeginning();
        scrollup->set_enabled(true);
        scrollup->PlayForward();
    }
}

} // namespace KelProject
