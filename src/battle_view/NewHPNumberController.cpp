/*
 * Picks the entry for a hit or gain, places a waiting or newly made number, and passes it to that
 * number's Init. A damage number then steps itself in Update until its age passes its lifetime,
 * while a heal number runs its clip until OnEnd; both come back through Despawn, which hides them
 * and lists them as idle. The idle lists and the launch queue may hold stale references, so each
 * reader checks inFlight_, and the queue also checks launch_, before trusting an entry. Placement
 * must come before a damage number's Init, which reads its starting position from the transform.
 */
#include "battle_view/NewHPNumberController.h"

#include <algorithm>
#include <cmath>

#include "battle_view/BitmapFontSequenceSpriteRenderer.h"
#include "battle_view/ParentInverse.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"
#include "foundation/pool/MyPoolManager.h"

namespace KelProject {

void NewHPNumberController::NewHPNumberLostStruct::Describe(dg::Fields& f) {
    f.Field("type",      &NewHPNumberLostStruct::type)
     .Field("fly",       &NewHPNumberLostStruct::fly)
     .Field("x",         &NewHPNumberLostStruct::x)
     .Field("color",     &NewHPNumberLostStruct::color)
     .Field("showSkull", &NewHPNumberLostStruct::showSkull)
     .Field("sprites",   &NewHPNumberLostStruct::sprites);
}

void NewHPNumberController::Describe(dg::Fields& f) {
    f.Field("listNewHPNumberLostStruct", &NewHPNumberController::listNewHPNumberLostStruct)
     .Field("pool",                      &NewHPNumberController::pool)
     .Field("accelerationUp",            &NewHPNumberController::accelerationUp)
     .Field("accelerationDown",          &NewHPNumberController::accelerationDown);
}

void NewHPNumberLost::Describe(dg::Fields& f) {
    f.Field("lifetime",             &NewHPNumberLost::lifetime)
     .Field("scaleCurve",           &NewHPNumberLost::scaleCurve)
     .Field("alphaCurve",           &NewHPNumberLost::alphaCurve)
     .Field("damageSpriteRenderer", &NewHPNumberLost::damageSpriteRenderer)
     .Field("skull",                &NewHPNumberLost::skull);
}

// OnEnd is exposed as a message as well as the fields, since the clip's end reaches the number by
// that name.
void NewHPNumberAdd::Describe(dg::Fields& f) {
    f.Field("anim",                 &NewHPNumberAdd::anim)
     .Field("damageSpriteRenderer", &NewHPNumberAdd::damageSpriteRenderer)
     .Message("OnEnd",              &NewHPNumberAdd::OnEnd);
}

DG_REGISTER_COMPONENT(NewHPNumberController);
DG_REGISTER_COMPONENT(NewHPNumberLost);
DG_REGISTER_COMPONENT(NewHPNumberAdd);

namespace {
// Glyph indexes handed to ShowCompact for damage and heal numbers alike, so the sprite list of
// every kind has to follow the same layout.
constexpr std::int32_t kDotGlyph = 12;
constexpr std::int32_t kKGlyph = 13;
} // namespace

// ---- the controller ----------------------------------------------------------------------------------------

const NewHPNumberController::NewHPNumberLostStruct* NewHPNumberController::Entry(MyType kind) {
    // The kind is a position in the list; the entry's own type field is not consulted. Heal is 6,
    // so heal numbers need at least seven entries. The sign is tested on the signed value because
    // a negative kind cast to size_t would turn into a huge index.
    const auto i = static_cast<std::size_t>(kind);
    if (static_cast<std::int32_t>(kind) >= 0 && i < listNewHPNumberLostStruct.size()) return &listNewHPNumberLostStruct[i];
    // One flag serves all kinds: after the first missing kind is logged, a different missing kind
    // on this controller stays silent.
    if (!reportedMissing_) {
        reportedMissing_ = true;
        dg::Debug::LogError(gameObject()->name() + ": no number kind " + std::to_string(static_cast<int>(kind)) +
                            " is authored; such numbers are not shown");
    }
    return nullptr;
}

namespace {

// The numbers' parent: a burst of hits relaunches dozens of numbers a frame under it (main thread only).
ParentInverse numberParent;

} // namespace

void NewHPNumberController::ShowSubNumber(std::int32_t damage, bool isUp, MyType kind, dg::Vector3 position,
                                          dg::Quaternion rotation, float scale, float force) {
    if (const NewHPNumberLostStruct* e = Entry(kind)) Spawn(damage, isUp, position, rotation, scale, force, *e);
}

// Shared by both number types, each with its own idle and made lists. The result is already placed
// and marked in flight, but still carries its old content until the caller runs Init.
template <class Number>
Number* NewHPNumberController::Take(std::int32_t templateIndex, std::vector<dg::Ref<Number>>& idle,
                                    std::vector<dg::Ref<Number>>& made, dg::Vector3 position,
                                    dg::Quaternion rotation) {
    Number* number = nullptr;
    while (!idle.empty() && !number) {
        // The most recently ended number is tried first. Each candidate is popped before it is
        // checked, so dead references and numbers already in flight leave the list for good.
        number = idle.back().get();
        idle.pop_back();
        if (number && number->inFlight_) number = nullptr; // taken again since it waited
    }
    if (number) {
        numberParent.SetPositionAndRotation(*number->transform(), position, rotation);
        number->OnSpawn();
    } else {
        // More in flight than ever before: the pool makes (or hands out a preloaded) one, kept from now on.
        MyPoolManager* p = pool.get();
        dg::GameObject* go = p ? p->Spawn(templateIndex, position, rotation, false) : nullptr;
        number = go ? go->GetComponent<Number>() : nullptr;
        if (!number) return nullptr;
        // The pool may hand out a number this controller has listed before; kept_ stops it from
        // entering the made list twice, which would inflate the count held against the budget and
        // repeat it in the in-flight lists.
        if (!number->kept_) {
            number->kept_ = true;
            made.emplace_back(number);
        }
    }
    number->inFlight_ = true;
    return number;
}

// Pops entries until one still stands for a running launch. If a number was launched as 5, ended
// and went up again as 9, its entry for 5 is dropped because launch_ is now 9. The returned
// number's entry is popped too, so the caller must list it again.
NewHPNumberLost* NewHPNumberController::OldestInFlight() {
    while (!launched_.empty()) {
        auto [ref, launch] = launched_.front();
        launched_.pop_front();
        if (NewHPNumberLost* n = ref.get(); n && n->inFlight_ && n->launch_ == launch) return n;
    }
    return nullptr;
}

void NewHPNumberController::Spawn(std::int32_t damage, bool isUp, dg::Vector3 position, dg::Quaternion rotation,
                                  float scale, float force, const NewHPNumberLostStruct& entry) {
    // Entries of numbers that ended (or were launched again since) go from the front, so the list stays as long
    // as the numbers in flight.
    while (!launched_.empty()) {
        const NewHPNumberLost* n = launched_.front().first.get();
        if (n && n->inFlight_ && n->launch_ == launched_.front().second) break;
        launched_.pop_front();
    }
    while (!damageIdle_.empty() && (!damageIdle_.back() || damageIdle_.back()->inFlight_)) damageIdle_.pop_back();
    NewHPNumberLost* number = nullptr;
    // Taking over a running number is the last resort: no idle one is left and 64 have been made.
    // Should none be in flight either, Take still asks the pool.
    if (damageIdle_.empty() && damageMade_.size() >= kMaxDamageNumbers) number = OldestInFlight();
    if (number) {
        // A taken-over number never passes through Despawn, so it stays in flight and out of the
        // idle list; OnSpawn and Init reset it for the new hit.
        numberParent.SetPositionAndRotation(*number->transform(), position, rotation);
        number->OnSpawn();
    } else {
        number = Take(0, damageIdle_, damageMade_, position, rotation);
    }
    if (!number) return;
    // Counting starts at 1, so the initial launch_ of 0 matches no queue entry. The new count also
    // makes any older entry of this number stale.
    number->launch_ = ++launches_;
    launched_.emplace_back(number, number->launch_);
    dg::Vector3 velocity;
    if (isUp) {
        // Sideways speed is drawn separately for x and z. With entry.x 0.5, fly 1 and force 2,
        // each lies between -1 and 1 and the upward speed is 2. A number that is not isUp gets no
        // launch speed here and moves by its acceleration.
        const float r1 = dg::Random::Range(-entry.x, entry.x);
        const float r2 = dg::Random::Range(-entry.x, entry.x);
        velocity = dg::Vector3(r1 * force, entry.fly * force, r2 * force);
    }
    // The random part is added to the force, not multiplied: force 2 scales the acceleration by
    // something between 1 and 3, so numbers launched together drift apart.
    const float r3 = dg::Random::Range(-1.f, 1.f);
    const dg::Vector3 acceleration = (isUp ? accelerationUp : accelerationDown) * (force + r3);
    number->Init(this, damage, scale, entry.color, velocity, acceleration, entry.showSkull, entry.sprites);
}

void NewHPNumberController::ShowAddHP(std::int32_t value, dg::Vector3 position, dg::Quaternion rotation, float scale) {
    const NewHPNumberLostStruct* heal = Entry(MyType::Heal);
    if (!heal) return;
    if (NewHPNumberAdd* number = Take(1, healIdle_, healMade_, position, rotation))
        number->Init(this, value, scale, heal->color, heal->sprites);
}

void NewHPNumberController::Despawn(NewHPNumberLost* number) {
    // The in-flight test makes a second call harmless; without it one number could be listed as
    // idle twice.
    if (!number || !number->inFlight_) return;
    number->inFlight_ = false;
    number->OnDespawn(false);
    damageIdle_.emplace_back(number);
}

void NewHPNumberController::Despawn(NewHPNumberAdd* number) {
    if (!number || !number->inFlight_) return;
    number->inFlight_ = false;
    number->OnDespawn(false);
    healIdle_.emplace_back(number);
}

void NewHPNumberController::Despawn(dg::GameObject* obj) {
    if (!obj) return;
    // A number in flight takes its typed overload, so it joins the idle list instead of going back
    // to the pool.
    if (auto* n = obj->GetComponent<NewHPNumberLost>(); n && n->inFlight_) return Despawn(n);
    if (auto* n = obj->GetComponent<NewHPNumberAdd>(); n && n->inFlight_) return Despawn(n);
    if (MyPoolManager* p = pool.get()) p->Despawn(obj); // not one of the numbers this controller keeps
}

std::vector<NewHPNumberLost*> NewHPNumberController::DamageNumbersInFlight() const {
    std::vector<NewHPNumberLost*> out;
    for (const auto& r : damageMade_)
        if (r && r->inFlight_) out.push_back(r.get());
    return out;
}

std::vector<NewHPNumberAdd*> NewHPNumberController::HealNumbersInFlight() const {
    std::vector<NewHPNumberAdd*> out;
    for (const auto& r : healMade_)
        if (r && r->inFlight_) out.push_back(r.get());
    return out;
}

void NewHPNumberController::Init() {
    if (MyPoolManager* p = pool.get()) p->Init();
}

// A headshot is decided first, and critical then selects between the two headshot kinds or between
// Crit and Normal.
NewHPNumberController::MyType NewHPNumberController::GetHpLostReason(bool isHeadShot, bool isCritical) {
    if (isHeadShot) return isCritical ? MyType::HeadShotCrit : MyType::HeadShot;
    return isCritical ? MyType::Crit : MyType::Normal;
}

// A grenade wins over critical: a critical grenade hit is still SkillNormal.
NewHPNumberController::MyType NewHPNumberController::GetBeingExplodedReason(bool isGrenade, bool isCritical) {
    if (isGrenade) return MyType::SkillNormal;
    return isCritical ? MyType::Crit : MyType::Normal;
}

// ---- a damage number ---------------------------------------------------------------------------------------

void NewHPNumberLost::Awake() { cachedTransform = dg::Ref<dg::Transform>(transform()); }

// Resets everything the previous flight left behind. An empty sprite list keeps the glyphs the
// number already has.
void NewHPNumberLost::Init(NewHPNumberController* controller, std::int32_t damage, float s, dg::Color c,
                           dg::Vector3 v, dg::Vector3 a, bool showSkull,
                           const std::vector<std::shared_ptr<dg::Sprite>>& sprites) {
    if (BitmapFontSequenceSpriteRenderer* digits = damageSpriteRenderer.get()) {
        // The kind's glyph set is copied only when it changes: most hits show the same kind as the last.
        if (!sprites.empty() && digits->sprites != sprites) digits->sprites = sprites;
        digits->ShowCompact(damage, kDotGlyph, kKGlyph);
        digits->SetColor(c);
    }
    // Where the launch just put it, read from its parent's matrix: the first step below moves it again, so a
    // rebuild of its own matrix here would serve nothing.
    position = PlacedPosition(*transform());
    velocity = v;
    acceleration = a;
    scale = s;
    color = c;
    showDamageController = dg::Ref<NewHPNumberController>(controller);
    if (dg::SpriteRenderer* icon = skull.get()) {
        icon->set_enabled(showSkull);
        icon->color = c;
    }
    counter = 0.f;
    timeUpdate = 0.f;
    // The first step runs at once, so the controller and both counters must be set before it. If
    // this frame's time already exceeds the lifetime, the number ends inside Init and is idle
    // again when Spawn returns.
    Update();
}

void NewHPNumberLost::Update() {
    const float h = dg::Time::deltaTime();
    // Velocity is advanced before position, so the new speed already counts in this frame: speed 2
    // with acceleration -9.8 over 0.1 s gives 1.02 and a move of 0.102.
    velocity = velocity + acceleration * h;
    position = position + velocity * h;
    // Every number in the air moves each frame under the same parent: its inverse is kept, not taken again.
    numberParent.SetPosition(*transform(), position);
    counter += h;
    // Keeps the division below defined for a lifetime of zero; the end test still uses the
    // authored value.
    const float life = lifetime > 0.f ? lifetime : 1e-6f;
    if (counter > lifetime) {
        ApplyLook(counter / life);
        if (NewHPNumberController* c = showDamageController.get()) c->Despawn(this);
        // An age this low cannot pass the lifetime, and adding a frame's time does not change it,
        // so the number ends once until Init sets the counter back to 0.
        counter = -3.4028235e38f;
        return;
    }
    timeUpdate += h;
    if (timeUpdate >= kLookStep) {
        // The excess is dropped, not carried over: with frames of 0.02 s the look changes on every
        // third frame, at 0.06 s.
        timeUpdate = 0.f;
        ApplyLook(counter / life);
    }
}

// Here t is age over lifetime and slightly exceeds 1 on the last call, such as 1.02 for a counter
// of 1.02 and a lifetime of 1. The curve's alpha replaces the entry's alpha on a copy, leaving the
// color field as Init set it.
void NewHPNumberLost::ApplyLook(float t) {
    const float k = scaleCurve.Evaluate(t) * scale;
    transform()->set_localScale(dg::Vector3(k, k, 0.f));
    dg::Color c = color;
    c.a = alphaCurve.Evaluate(t);
    if (BitmapFontSequenceSpriteRenderer* digits = damageSpriteRenderer.get()) digits->SetColor(c);
}

void NewHPNumberLost::OnSpawn() {
    set_enabled(true);
    // Clears the size left from the last flight; the curve's size arrives with the first
    // ApplyLook, which may be a few frames after launch.
    transform()->set_localScale(dg::Vector3());
}

void NewHPNumberLost::OnDespawn(bool) {
    if (BitmapFontSequenceSpriteRenderer* digits = damageSpriteRenderer.get()) digits->Disable();
    // The pool leaves its objects on, so a skull left shown would hang where the number ended.
    if (dg::SpriteRenderer* icon = skull.get()) icon->set_enabled(false);
    // Disabling the component stops Update while the number waits; OnSpawn turns it on again.
    set_enabled(false);
}

// ---- a heal number -----------------------------------------------------------------------------------------

void NewHPNumberAdd::Init(NewHPNumberController* controller, std::int32_t value, float s, dg::Color c,
                          const std::vector<std::shared_ptr<dg::Sprite>>& sprites) {
    showDamageController = dg::Ref<NewHPNumberController>(controller);
    color = c;
    if (BitmapFontSequenceSpriteRenderer* digits = damageSpriteRenderer.get()) {
        if (!sprites.empty() && digits->sprites != sprites) digits->sprites = sprites;
        digits->ShowCompact(value, kDotGlyph, kKGlyph);
        digits->SetColor(c);
    }
    transform()->set_localScale(dg::Vector3(s, s, s));
    if (dg::Animation* a = anim.get()) {
        // Stopping first lets a reused number play its clip anew for this gain.
        a->Stop();
        a->Play();
    }
}

void NewHPNumberAdd::OnSpawn() { set_enabled(true); }

void NewHPNumberAdd::OnDespawn(bool) {
    if (BitmapFontSequenceSpriteRenderer* digits = damageSpriteRenderer.get()) digits->Disable();
    set_enabled(false);
}

// The clip alone decides how long a heal number lasts, as it has no timer of its own. A message
// arriving after the number has ended is ignored by Despawn.
void NewHPNumberAdd::OnEnd() {
    if (NewHPNumberController* c = showDamageController.get()) c->Despawn(this);
}

} // namespace KelProject
