/*
 * Flies one auto-aim shot from launch to its own removal. Launch builds the object and Init fixes
 * the heading and the flight time once; Update then takes the state from Start through Move and
 * Stop to Finish, restarting timeMove as Move and Stop begin. Arrival is decided by the clock and
 * not by position, so des, speed and duration must stay as Init left them.
 */
#include "battle/MyTrail.h"

#include <cmath>

#include "battle/GameplayEvent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/math/Quaternion.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

using dg::Vector3;

void MyTrail::Describe(dg::Fields& f) { f.Field("speed", &MyTrail::speed); }
DG_REGISTER_COMPONENT(MyTrail);

MyTrail* MyTrail::Launch(Vector3 from, ZombiePartDetectOnHit* target, Vector3 destination) {
    dg::GameObject* g = dg::GameObject::Create("MyTrail");
    g->transform()->set_position(from);
    auto* trail = g->AddComponent<MyTrail>();
    trail->Init(target, destination);
    return trail;
}

void MyTrail::Init(ZombiePartDetectOnHit* target, Vector3 destination) {
    part = target;
    hasPart = target != nullptr;
    des = destination;
    const float distance = Vector3::Distance(transform()->position(), des);
    // A speed of 0 or less, or a distance that is not finite, gives a duration of 0, and the first
    // Update then counts as the arrival. At the default speed of 60, a target 30 units away takes
    // 0.5 seconds.
    duration = speed > 0.f && std::isfinite(distance) ? distance / speed : 0.f;
    // The random roll is about the trail's own forward axis, so it varies the look and leaves the
    // heading alone.
    transform()->set_rotation(dg::Quaternion::LookRotation(des - transform()->position()) *
                              dg::Quaternion::AngleAxis(dg::Random::Range(0.f, 360.f), Vector3::forward()));
    currentState = TrailState::Start;
    timeMove = 0.f;
}

void MyTrail::Update() {
    const float dt = dg::Time::deltaTime();
    switch (currentState) {
    case TrailState::Start:
        currentState = TrailState::Move;
        timeMove = 0.f;
        [[fallthrough]];
    case TrailState::Move: {
        timeMove += dt;
        if (timeMove >= duration) {
            currentState = TrailState::Stop;
            timeMove = 0.f;
            // The state has already left Move, so the hit is reported once. The flag is tested
            // instead of the handle, so the arrival is reported even when the part is gone by
            // then.
            if (hasPart) {
                KelSystem* system = KelSystem::instance.get();
                if (GameplayEvent* shots = system ? system->mainUIEvent.get() : nullptr)
                    shots->BulletHitZombie(GunType::AutoAim, part.get(), des, Vector3(), Vector3(), nullptr, 0.f, 0);
            }
        }
        const Vector3 at = transform()->position();
        // MoveTowards stops at des, so a long last frame cannot carry the trail past its target.
        if (hasPart) transform()->set_position(Vector3::MoveTowards(at, des, speed * dt));
        else transform()->set_position(at + transform()->forward() * (speed * dt));
        break;
    }
    case TrailState::Stop:
        timeMove += dt;
        if (timeMove >= 0.1f) Finish();
        break;
    case TrailState::Finish: Finish(); break;
    default: break;
    }
}

void MyTrail::Finish() {
    currentState = TrailState::Finish;
    dg::Destroy(gameObject());
}

} // namespace KelProject
