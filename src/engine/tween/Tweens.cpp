/*
 * Turns the public tween calls into slots held by the TweenManager singleton. A creating call
 * wraps a getter, a setter and an end value in a TypedTweenValue, and the shortcuts also attach a
 * target and a property name, which the kill calls, the liveness check and overwriting rely on.
 * The kill calls first collect the handles of matching live tweens, then end them one by one. Time
 * is not advanced here: the manager's steps do that.
 */
#include "engine/tween/Tweens.h"

#include <memory>
#include <string>

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TweenManager.h"

namespace dg {

namespace {

template <class T>
Tween Make(std::function<T()> get, std::function<void(T)> set, T end, float duration) {
    // The default ease is copied into the slot now, so changing it later affects only tweens made
    // afterwards. The getter is not called until the tween starts.
    return TweenManager::Get().Create<detail::TypedTweenValue<T>>(duration, Tweens::defaultEase, std::move(get),
                                                                   std::move(set), end);
}

// The getter and setter both run before this returns. With a value of 5 and a `from` of 2,
// FixStart stores 5 as the end, writes 2 at once, and the tween then climbs back to 5. The T{} end
// is only a placeholder.
template <class T>
Tween MakeFrom(std::function<T()> get, std::function<void(T)> set, T from, float duration) {
    TweenManager& m = TweenManager::Get();
    Tween t = m.Create<detail::TypedTweenValue<T>>(duration, Tweens::defaultEase, std::move(get), std::move(set), T{});
    // ValueOf casts without a check, so the type must be the one given to Create.
    m.ValueOf<detail::TypedTweenValue<T>>(t)->FixStart(from, false);
    return t;
}

// Null targets get a tween that does nothing and ends: the call site's handle stays usable.
template <class T>
Tween Nothing(T end, float duration) {
    // T is spelled out because it can't be deduced from a lambda. Start and end are equal and the
    // setter discards its input, but the tween still lasts its full duration.
    return Make<T>([end] { return end; }, [](T) {}, end, duration);
}

// The null test matters: a tween without a target holds a null pointer and would otherwise match a
// null block.
bool Matches(const TweenManager::Slot& s, const detail::RefBlock* block) {
    return block && (s.target.get() == block || s.owner.get() == block);
}

// Works on a copy of the handles, so callbacks may make or end tweens during the loop; new ones
// are not touched. If three match and the first one's callback ends the second, the result is 2.
int EndAll(const std::vector<Tween>& tweens, bool complete) {
    int n = 0;
    for (Tween t : tweens) {
        if (!t.IsActive()) continue; // an earlier one's OnComplete may have ended it
        t.Kill(complete);
        ++n;
    }
    return n;
}

} // namespace

Tween Tweens::To(std::function<float()> g, std::function<void(float)> s, float e, float d) {
    return Make(std::move(g), std::move(s), e, d);
}
Tween Tweens::To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 e, float d) {
    return Make(std::move(g), std::move(s), e, d);
}
Tween Tweens::To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 e, float d) {
    return Make(std::move(g), std::move(s), e, d);
}
Tween Tweens::To(std::function<Quaternion()> g, std::function<void(Quaternion)> s, Quaternion e, float d) {
    return Make(std::move(g), std::move(s), e, d);
}
Tween Tweens::To(std::function<Color()> g, std::function<void(Color)> s, Color e, float d) {
    return Make(std::move(g), std::move(s), e, d);
}
Tween Tweens::From(std::function<float()> g, std::function<void(float)> s, float f, float d) {
    return MakeFrom(std::move(g), std::move(s), f, d);
}
Tween Tweens::From(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 f, float d) {
    return MakeFrom(std::move(g), std::move(s), f, d);
}
Tween Tweens::From(std::function<Color()> g, std::function<void(Color)> s, Color f, float d) {
    return MakeFrom(std::move(g), std::move(s), f, d);
}

Tween Tweens::Move(Transform* t, Vector3 end, float d) {
    if (!t) return Nothing(end, d);
    // The lambdas hold a raw pointer; naming the target is what makes the step end the tween
    // before they run on a destroyed transform.
    return To([t] { return t->position(); }, [t](Vector3 v) { t->set_position(v); }, end, d).SetTarget(t).SetProperty("position");
}

Tween Tweens::MoveLocal(Transform* t, Vector3 end, float d) {
    if (!t) return Nothing(end, d);
    return To([t] { return t->localPosition(); }, [t](Vector3 v) { t->set_localPosition(v); }, end, d).SetTarget(t).SetProperty("localPosition");
}

Tween Tweens::Rotate(Transform* t, Quaternion end, float d) {
    if (!t) return Nothing(end, d);
    return To([t] { return t->rotation(); }, [t](Quaternion q) { t->set_rotation(q); }, end, d).SetTarget(t).SetProperty("rotation");
}

Tween Tweens::RotateLocal(Transform* t, Quaternion end, float d) {
    if (!t) return Nothing(end, d);
    return To([t] { return t->localRotation(); }, [t](Quaternion q) { t->set_localRotation(q); }, end, d).SetTarget(t).SetProperty("localRotation");
}

Tween Tweens::RotateEuler(Transform* t, Vector3 end, float d) {
    if (!t) return Nothing(end, d);
    // Each angle is mixed separately, so 0 to 360 passes 180 at an eased value of 0.5. Sharing the
    // name "rotation" with Rotate lets either overwrite the other.
    return To([t] { return t->eulerAngles(); }, [t](Vector3 e) { t->set_eulerAngles(e); }, end, d).SetTarget(t).SetProperty("rotation");
}

Tween Tweens::RotateLocalEuler(Transform* t, Vector3 end, float d) {
    if (!t) return Nothing(end, d);
    return To([t] { return t->localEulerAngles(); }, [t](Vector3 e) { t->set_localEulerAngles(e); }, end, d).SetTarget(t).SetProperty("localRotation");
}

Tween Tweens::Scale(Transform* t, Vector3 end, float d) {
    if (!t) return Nothing(end, d);
    return To([t] { return t->localScale(); }, [t](Vector3 s) { t->set_localScale(s); }, end, d).SetTarget(t).SetProperty("localScale");
}

Tween Tweens::Scale(Transform* t, float end, float d) { return Scale(t, Vector3(end, end, end), d); }

Tween Tweens::Tint(SpriteRenderer* r, Color end, float d) {
    if (!r) return Nothing(end, d);
    return To([r] { return r->color; }, [r](Color c) { r->color = c; }, end, d).SetTarget(r).SetProperty("color");
}

Tween Tweens::Tint(TextMesh* r, Color end, float d) {
    if (!r) return Nothing(end, d);
    return To([r] { return r->color; }, [r](Color c) { r->color = c; }, end, d).SetTarget(r).SetProperty("color");
}

Tween Tweens::Fade(SpriteRenderer* r, float end, float d) {
    if (!r) return Nothing(end, d);
    // "color.a" differs from Tint's "color", so neither overwrites the other, though Tint writes
    // alpha too.
    return To([r] { return r->color.a; }, [r](float a) { r->color.a = a; }, end, d).SetTarget(r).SetProperty("color.a");
}

Tween Tweens::Fade(TextMesh* r, float end, float d) {
    if (!r) return Nothing(end, d);
    return To([r] { return r->color.a; }, [r](float a) { r->color.a = a; }, end, d).SetTarget(r).SetProperty("color.a");
}

int Tweens::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    const detail::RefBlock* block = target->refBlock().get();
    return EndAll(TweenManager::Get().Matching([block](const auto& s) { return Matches(s, block); }), complete);
}

int Tweens::Kill(std::int64_t id, bool complete) {
    // An unset numberId is 0, so without the flag an id of 0 would match tweens that have none.
    return EndAll(TweenManager::Get().Matching([id](const auto& s) { return s.hasNumberId && s.numberId == id; }),
                  complete);
}

int Tweens::Kill(std::string_view id, bool complete) {
    // Tweens without a text id hold an empty one and would all match.
    if (id.empty()) return 0;
    return EndAll(TweenManager::Get().Matching([id](const auto& s) { return s.textId == id; }), complete);
}

int Tweens::KillAll(bool complete) {
    return EndAll(TweenManager::Get().Matching([](const auto&) { return true; }), complete);
}

bool Tweens::IsTweening(const Object* target) {
    if (!target) return false;
    const detail::RefBlock* block = target->refBlock().get();
    return !TweenManager::Get().Matching([block](const auto& s) { return Matches(s, block); }).empty();
}

int Tweens::ActiveCount() { return TweenManager::Get().LiveCount(); }

} // namespace dg
