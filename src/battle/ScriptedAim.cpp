#include "battle/ScriptedAim.h"

#include <cmath>
#include <limits>

#include "battle/FastCollider.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "foundation/KelDefine.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombiePoolManager.h"

namespace KelProject {

using dg::Vector2;
using dg::Vector3;

dg::Ref<ZombieBase> ScriptedAim::target_;

namespace {

// A head turns at most this fast while it looks for the next zombie, and closes this share of the error a frame,
// so the pointer settles on a head slowly enough for the auto-fire's aim-speed limit.
constexpr float kMaxTurnSpeed = 240.f; // degrees a second
constexpr float kGain = 0.35f;
// A zombie whose head a wall hides is chosen only when none can be seen (a penalty in metres).
constexpr float kHiddenPenalty = 1000.f;
// A zombie this close (metres) is dealt with before a far one being followed.
constexpr float kUrgentReach = 4.f;
// A boss that shrugs off shots for now (walking in, howling) is looked at only when no other zombie is in play:
// a player shoots the walkers while the boss cannot be hurt (a penalty in metres, below a hidden one).
constexpr float kProtectedPenalty = 500.f;

bool InPlay(const ZombieBase* z) { return z && z->IsInitialized() && !z->isDead(); }

bool Hidden(Vector3 eye, Vector3 point) {
    dg::RaycastHit hit;
    return dg::Physics::Linecast(eye, point, hit, GlobalLayersMask::StaticObjectMask | GlobalLayersMask::GroundMask);
}

} // namespace

Vector3 ScriptedAim::AimPoint(const ZombieBase& zombie) {
    const FastCollider* head = zombie.headCollider.get();
    if (head && !head->colliderNodes.empty()) return head->colliderNodes.front().GetWorldCenter();
    return zombie.transform()->position();
}

Vector2 ScriptedAim::TurnToward(Vector3 eye, Vector3 forward, Vector3 target, float maxStep) {
    const Vector2 error = dg::Input::HeadTurnToward(eye, forward, target);
    auto step = [maxStep](float e) { return dg::Mathf::Clamp(e * kGain, -maxStep, maxStep); };
    return {step(error.x), step(error.y)};
}

void ScriptedAim::Reset() { target_ = {}; }

void ScriptedAim::Step(Vector3 eye, Vector3 forward, float deltaTime) {
    if (!dg::Input::scriptedAim()) return;
    ZombiePoolManager* pool = ZombiePoolManager::FindInScene();
    if (!pool) return;
    // The player shoots the nearest threat first: a zombie's score is its distance in metres plus a metre for
    // every 20 degrees the view must turn to it, with a protected boss after the others and the ones a wall
    // hides last. The followed zombie is kept until it dies, a wall hides it or it turns protected, or until
    // another one comes within arm's reach while it is still far.
    ZombieBase* current = target_.get();
    const bool keep = InPlay(current) && !current->isProtected && !Hidden(eye, AimPoint(*current));
    const float currentDistance = keep ? Vector3::Distance(eye, AimPoint(*current)) : 0.f;
    float best = std::numeric_limits<float>::max();
    dg::Ref<ZombieBase> choice;
    for (const auto& ref : pool->Zombies()) {
        ZombieBase* candidate = ref.get();
        if (!InPlay(candidate)) continue;
        const Vector3 point = AimPoint(*candidate);
        const float distance = Vector3::Distance(eye, point);
        if (keep && candidate != current && !(distance < kUrgentReach && currentDistance > 2.f * kUrgentReach))
            continue;
        float score = distance + Vector3::Angle(forward, point - eye) / 20.f;
        if (Hidden(eye, point)) score += kHiddenPenalty;
        if (candidate->isProtected) score += kProtectedPenalty;
        if (score < best) {
            best = score;
            choice = ref;
        }
    }
    target_ = choice;
    ZombieBase* z = target_.get();
    if (!z) return;
    const float maxStep = kMaxTurnSpeed * (deltaTime > 0.f ? deltaTime : 1.f / 60.f);
    const Vector2 turn = TurnToward(eye, forward, AimPoint(*z), maxStep);
    if (turn.sqrMagnitude() > 0.f) dg::Input::QueueHeadTurn(turn);
}

} // namespace KelProject
