/*
 * Moves a factor between 0 and 1 over time and passes it, eased, to a subclass that blends between
 * its from and to. Advance steps the factor and handles delay, looping and the end; Sample clamps,
 * eases and calls OnUpdate. The Begin functions reset the tween, read the present value as from,
 * and let Land finish it when there is no duration. A tween that ends is disabled before its
 * callbacks run.
 */
#include "engine/ui/UITweener.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIPanel.h"

namespace dg {

void UITweener::Describe(Fields& f) {
    f.Field("method", &UITweener::method);
    f.Field("style", &UITweener::style);
    f.Field("animationCurve", &UITweener::animationCurve);
    f.Field("ignoreTimeScale", &UITweener::ignoreTimeScale);
    f.Field("delay", &UITweener::delay);
    f.Field("duration", &UITweener::duration);
    f.Field("steeperCurves", &UITweener::steeperCurves);
    f.Field("tweenGroup", &UITweener::tweenGroup);
    f.Field("onFinished", &UITweener::onFinished);
    f.Field("eventReceiver", &UITweener::eventReceiver);
    f.Field("callWhenFinished", &UITweener::callWhenFinished);
}

// The shared fields are described first, and then the subclass adds its own; the other tweens do
// the same.
void TweenPosition::Describe(Fields& f) {
    UITweener::Describe(f);
    f.Field("from", &TweenPosition::from);
    f.Field("to", &TweenPosition::to);
    f.Field("worldSpace", &TweenPosition::worldSpace);
}
DG_REGISTER_COMPONENT(TweenPosition);

void TweenRotation::Describe(Fields& f) {
    UITweener::Describe(f);
    f.Field("from", &TweenRotation::from);
    f.Field("to", &TweenRotation::to);
    f.Field("quaternionLerp", &TweenRotation::quaternionLerp);
}
DG_REGISTER_COMPONENT(TweenRotation);

void TweenScale::Describe(Fields& f) {
    UITweener::Describe(f);
    f.Field("from", &TweenScale::from);
    f.Field("to", &TweenScale::to);
}
DG_REGISTER_COMPONENT(TweenScale);

void TweenAlpha::Describe(Fields& f) {
    UITweener::Describe(f);
    f.Field("from", &TweenAlpha::from);
    f.Field("to", &TweenAlpha::to);
}
DG_REGISTER_COMPONENT(TweenAlpha);

void TweenColor::Describe(Fields& f) {
    UITweener::Describe(f);
    f.Field("from", &TweenColor::from);
    f.Field("to", &TweenColor::to);
}
DG_REGISTER_COMPONENT(TweenColor);

namespace {

UITweener* g_current = nullptr;

// Four parabolas, each with a higher low point than the one before. 0.5 falls in the second:
// (-0.045454)^2 * 7.5625 + 0.75 is about 0.766. At 1 the last gives 0.015625 + 0.984375 = 1.
float BounceLogic(float v) {
    if (v < 0.363636f) return 7.5685f * v * v;
    if (v < 0.727272f) { v -= 0.545454f; return 7.5625f * v * v + 0.75f; }
    if (v < 0.909090f) { v -= 0.818181f; return 7.5625f * v * v + 0.9375f; }
    v -= 0.9545454f;
    return 7.5625f * v * v + 0.984375f;
}

constexpr float kTwoPi = Mathf::PI * 2.f;

} // namespace

UITweener* UITweener::current() { return g_current; }

float UITweener::amountPerDelta() const {
    float a = duration > 0.f ? 1.f / duration : 1000.f; // a zero (or NaN) duration finishes at once
    // In factor per second, negative when running backwards: a duration of 0.25 gives 4 or -4.
    return a * amountSign_;
}

void UITweener::Start() {
    // Shown at its starting point at once; it moves from the first Update on.
    if (!started_ && delay <= 0.f) Sample(factor_, false);
}

void UITweener::Update() { Advance(); }

void UITweener::Advance() {
    float delta = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    float now = ignoreTimeScale ? Time::unscaledTime() : Time::time();
    if (!started_) {
        started_ = true;
        // The delay counts from the first step, not from when the tween was enabled, and uses the
        // same clock as delta.
        startTime_ = now + delay;
    }
    if (now < startTime_) return;
    factor_ += amountPerDelta() * delta;
    // An infinite or NaN factor is put at the end the tween was heading for, since no later sum
    // could bring it back.
    if (!std::isfinite(factor_)) factor_ = amountSign_ < 0.f ? 0.f : 1.f;
    if (style == Style::Loop) {
        // Keeps the part beyond the end, so no time is lost: 1.25 goes on at 0.25, and backwards
        // -0.25 goes on at 0.75.
        factor_ -= std::floor(factor_);
    } else if (style == Style::PingPong) {
        if (factor_ > 1.f) {
            // Turns the overshoot back: 1.25 becomes 0.75 and the direction flips. Below zero,
            // -0.25 becomes 0.25 in the same way.
            factor_ = 1.f - (factor_ - std::floor(factor_));
            amountSign_ = -amountSign_;
        } else if (factor_ < 0.f) {
            factor_ = -factor_;
            factor_ -= std::floor(factor_);
            amountSign_ = -amountSign_;
        }
    }
    // The tests are strict, so a factor of exactly 1 is shown as an ordinary step and the tween
    // finishes on a later one.
    if (style == Style::Once && (duration <= 0.f || factor_ > 1.f || factor_ < 0.f)) {
        factor_ = std::fmin(1.f, std::fmax(0.f, factor_));
        Sample(factor_, true);
        // Disabled before the callbacks, so a handler that calls Play or Begin on this tween
        // leaves it enabled and running.
        set_enabled(false);
        // Put back afterwards, so a tween that finishes inside another's handler doesn't hide the
        // outer one from current().
        UITweener* outer = g_current;
        g_current = this;
        onFinished.Invoke();
        if (GameObject* g = eventReceiver.get(); g && !callWhenFinished.empty()) g->SendMessage(callWhenFinished);
        g_current = outer;
    } else {
        Sample(factor_, false);
    }
}

void UITweener::Sample(float factor, bool isFinished) {
    // NaN fails the comparison with itself and counts as 0, so the easing below works on a number
    // from 0 to 1.
    float v = factor == factor ? std::fmin(1.f, std::fmax(0.f, factor)) : 0.f;
    switch (method) {
    case Method::Linear: break;
    case Method::EaseIn:
        // Starts slowly: 0.5 gives 1 - sin(45 degrees), about 0.293, and squaring makes it about
        // 0.086.
        v = 1.f - std::sin(0.5f * Mathf::PI * (1.f - v));
        if (steeperCurves) v *= v;
        break;
    case Method::EaseOut:
        v = std::sin(0.5f * Mathf::PI * v);
        // Squares the distance left to the end, which mirrors the steeper ease-in: 0.5 gives
        // 0.707, then 1 - 0.293^2, about 0.914.
        if (steeperCurves) { v = 1.f - v; v = 1.f - v * v; }
        break;
    case Method::EaseInOut:
        // Slow at both ends: 0.25 gives 0.25 - 1 / 6.283, about 0.091, while 0.5 stays 0.5.
        v = v - std::sin(v * kTwoPi) / kTwoPi;
        if (steeperCurves) {
            // Maps to -1..1, steepens both halves alike around the middle and maps back, so 0.091
            // becomes about 0.017.
            v = v * 2.f - 1.f;
            float s = v < 0.f ? -1.f : 1.f;
            v = 1.f - std::fabs(v);
            v = 1.f - v * v;
            v = s * v * 0.5f + 0.5f;
        }
        break;
    case Method::BounceIn: v = BounceLogic(v); break;
    case Method::BounceOut: v = 1.f - BounceLogic(1.f - v); break;
    }
    // The curve is applied on top of the easing and may leave 0..1; a curve without keys is passed
    // over.
    OnUpdate(animationCurve.length() > 0 ? animationCurve.Evaluate(v) : v, isFinished);
}

void UITweener::Play(bool forward) {
    // The factor is kept, so a tween turned round halfway runs back from where it stands.
    amountSign_ = forward ? 1.f : -1.f;
    set_enabled(true);
}

void UITweener::Toggle() {
    // At the very start there is nothing to go back to, so it runs forward; anywhere else it
    // reverses.
    amountSign_ = factor_ > 0.f ? -amountSign_ : 1.f;
    set_enabled(true);
}

void UITweener::ResetToBeginning() {
    started_ = false;
    // The beginning depends on the direction: a tween running backwards starts again from 1. The
    // enabled state is left alone.
    factor_ = amountSign_ < 0.f ? 1.f : 0.f;
    Sample(factor_, false);
}

void UITweener::SetOnFinished(std::function<void()> fn) {
    onFinished.RemoveAllListeners();
    onFinished.AddListener(std::move(fn));
}

// Prepares a tween for Begin, whether it has run before or not: a straight curve, a single forward
// run, and no receiver left from an earlier use.
void UITweener::BeginReset(float d, float wait) {
    started_ = false;
    duration = d;
    delay = wait;
    factor_ = 0.f;
    amountSign_ = 1.f;
    style = Style::Once;
    animationCurve = AnimationCurve::Linear(0, 0, 1, 1);
    eventReceiver = nullptr;
    callWhenFinished.clear();
    set_enabled(true);
}

namespace {
// A tween of no length lands at once.
template <class T>
T* Land(T* t, float duration) {
    if (duration <= 0.f) {
        // Shows the end value before Begin returns instead of at the next Update. onFinished is
        // not run on this path.
        t->Sample(1.f, true);
        t->set_enabled(false);
    }
    return t;
}
// Gives exactly a at 0 and b at 1. It doesn't clamp, so a curve that reaches 1.2 goes past b by a
// fifth of the way.
Vector3 Blend(Vector3 a, Vector3 b, float f) { return a * (1.f - f) + b * f; }
} // namespace

// ---- TweenPosition ----

Vector3 TweenPosition::value() const { return worldSpace ? transform()->position() : transform()->localPosition(); }
void TweenPosition::set_value(Vector3 v) {
    if (worldSpace) transform()->set_position(v);
    else transform()->set_localPosition(v);
}
void TweenPosition::OnUpdate(float f, bool) { set_value(Blend(from, to, f)); }
TweenPosition* TweenPosition::Begin(GameObject* go, float duration, Vector3 pos, bool worldSpace) {
    auto* t = UITweener::Begin<TweenPosition>(go, duration);
    // Must be set before value() is read, or from would be in the wrong space.
    t->worldSpace = worldSpace;
    t->from = t->value();
    t->to = pos;
    return Land(t, duration);
}

// ---- TweenRotation ----

Quaternion TweenRotation::value() const { return transform()->localRotation(); }
void TweenRotation::set_value(Quaternion q) { transform()->set_localRotation(q); }
void TweenRotation::OnUpdate(float f, bool) {
    // Slerp takes one turn between the two rotations. The other branch blends the angles one by
    // one, so 0 to 350 passes through 175 instead of turning back by 10.
    if (quaternionLerp) set_value(Quaternion::Slerp(Quaternion::Euler(from), Quaternion::Euler(to), f));
    else set_value(Quaternion::Euler({Mathf::Lerp(from.x, to.x, f), Mathf::Lerp(from.y, to.y, f), Mathf::Lerp(from.z, to.z, f)}));
}
TweenRotation* TweenRotation::Begin(GameObject* go, float duration, Quaternion rot) {
    auto* t = UITweener::Begin<TweenRotation>(go, duration);
    t->from = t->value().eulerAngles();
    t->to = rot.eulerAngles();
    return Land(t, duration);
}

// ---- TweenScale ----

Vector3 TweenScale::value() const { return transform()->localScale(); }
void TweenScale::set_value(Vector3 v) { transform()->set_localScale(v); }
void TweenScale::OnUpdate(float f, bool) { set_value(Blend(from, to, f)); }
TweenScale* TweenScale::Begin(GameObject* go, float duration, Vector3 scale) {
    auto* t = UITweener::Begin<TweenScale>(go, duration);
    t->from = t->value();
    t->to = scale;
    return Land(t, duration);
}

// ---- TweenAlpha ----

float TweenAlpha::value() const {
    // The first component found in this order carries the alpha. set_value tests in the same
    // order, so Begin reads from the one that is later written.
    if (auto* d = GetComponent<UIDrawable>()) return d->color.a;
    if (auto* p = GetComponent<UIPanel>()) return p->alpha;
    if (auto* g = GetComponent<CanvasGroup>()) return g->alpha;
    if (auto* s = GetComponent<SpriteRenderer>()) return s->color.a;
    if (auto* m = GetComponent<TextMesh>()) return m->color.a;
    // Nothing here has an alpha, so the object counts as fully opaque and set_value changes
    // nothing.
    return 1.f;
}
void TweenAlpha::set_value(float a) {
    if (auto* d = GetComponent<UIDrawable>()) d->color.a = a;
    else if (auto* p = GetComponent<UIPanel>()) p->alpha = a;
    else if (auto* g = GetComponent<CanvasGroup>()) g->alpha = a;
    else if (auto* s = GetComponent<SpriteRenderer>()) s->color.a = a;
    else if (auto* m = GetComponent<TextMesh>()) m->color.a = a;
}
void TweenAlpha::OnUpdate(float f, bool) { set_value(from * (1.f - f) + to * f); }
TweenAlpha* TweenAlpha::Begin(GameObject* go, float duration, float alpha) {
    auto* t = UITweener::Begin<TweenAlpha>(go, duration);
    t->from = t->value();
    t->to = alpha;
    return Land(t, duration);
}

// ---- TweenColor ----

Color TweenColor::value() const {
    if (auto* d = GetComponent<UIDrawable>()) return d->color;
    if (auto* s = GetComponent<SpriteRenderer>()) return s->color;
    if (auto* m = GetComponent<TextMesh>()) return m->color;
    return Color::white();
}
void TweenColor::set_value(Color c) {
    if (auto* d = GetComponent<UIDrawable>()) d->color = c;
    else if (auto* s = GetComponent<SpriteRenderer>()) s->color = c;
    else if (auto* m = GetComponent<TextMesh>()) m->color = c;
}
void TweenColor::OnUpdate(float f, bool) { set_value(from * (1.f - f) + to * f); }
TweenColor* TweenColor::Begin(GameObject* go, float duration, Color color) {
    auto* t = UITweener::Begin<TweenColor>(go, duration);
    // Read after the reset but before the first sample, so the blend starts from the colour now on
    // show.
    t->from = t->value();
    t->to = color;
    return Land(t, duration);
}

} // namespace dg
