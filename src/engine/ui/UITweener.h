#pragma once
// The 2D kit's tween components: each moves one property of its object from `from` to `to` over `duration`
// seconds after `delay`, shaped by `method` and then by `animationCurve` (a straight line by default), in
// real time unless ignoreTimeScale is off. Once plays to the end, disables itself and runs onFinished (and
// sends callWhenFinished to eventReceiver); Loop starts over; PingPong runs back and forth. PlayForward and
// PlayReverse run from where the tween stands; ResetToBeginning puts it at the start of its direction.
// Values are blended without clamping (value = from * (1 - f) + to * f), so curves may overshoot.
#include <functional>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace dg {

class UITweener : public UIBehaviour {
public:
    enum class Method { Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut };
    enum class Style { Once, Loop, PingPong };

    static void Describe(Fields& f);
    void Start() override;
    void Update() override;

    Method method = Method::Linear;
    Style style = Style::Once;
    AnimationCurve animationCurve = AnimationCurve::Linear(0, 0, 1, 1);
    bool ignoreTimeScale = true;
    float delay = 0.f;
    float duration = 1.f;
    bool steeperCurves = false;
    int tweenGroup = 0;
    UIEvent onFinished;
    Ref<GameObject> eventReceiver;
    std::string callWhenFinished;

    // Where the tween stands, 0 (from) to 1 (to).
    float tweenFactor() const { return factor_; }
    void set_tweenFactor(float f) { factor_ = f == f ? std::fmin(1.f, std::fmax(0.f, f)) : 0.f; }
    // +1 playing forward, -1 in reverse.
    int direction() const { return amountPerDelta() < 0.f ? -1 : 1; }
    float amountPerDelta() const;
    bool isPlaying() const { return isActiveAndEnabled(); }

    void Play(bool forward = true);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Turns round (or starts forward from the beginning).
    void Toggle();
    void ResetToBeginning();
    // Shows the tween at a factor (shaped by method and curve).
    void Sample(float factor, bool isFinished);
    // Replaces the code listeners of onFinished with fn (authored calls stay).
    void SetOnFinished(std::function<void()> fn);
    void AddOnFinished(std::function<void()> fn) { onFinished.AddListener(std::move(fn)); }
    // The tween whose onFinished is running.
    static UITweener* current();

    // The kit's generic start: the object's tween of type T (added when missing), reset to play once forward
    // over `duration` with a linear curve.
    template <class T>
    static T* Begin(GameObject* go, float duration, float delay = 0.f) {
        T* t = go->GetComponent<T>();
        if (!t) t = go->AddComponent<T>();
        t->BeginReset(duration, delay);
        return t;
    }

protected:
    // Applies the shaped factor.
    virtual void OnUpdate(float factor, bool isFinished) = 0;

private:
    void BeginReset(float duration, float delay);
    void Advance();
    bool started_ = false;
    float startTime_ = 0.f;
    float factor_ = 0.f;
    float amountSign_ = 1.f; // direction of play
};

// Local position (or world position when worldSpace).
class TweenPosition : public UITweener {
public:
    static void Describe(Fields& f);
    Vector3 from, to;
    bool worldSpace = false;
    Vector3 value() const;
    void set_value(Vector3 v);
    static TweenPosition* Begin(GameObject* go, float duration, Vector3 pos, bool worldSpace = false);

protected:
    void OnUpdate(float f, bool) override;
};

// Local rotation from Euler angles (blended per angle, or along the short way when quaternionLerp).
class TweenRotation : public UITweener {
public:
    static void Describe(Fields& f);
    Vector3 from, to;
    bool quaternionLerp = false;
    Quaternion value() const;
    void set_value(Quaternion q);
    static TweenRotation* Begin(GameObject* go, float duration, Quaternion rot);

protected:
    void OnUpdate(float f, bool) override;
};

class TweenScale : public UITweener {
public:
    static void Describe(Fields& f);
    Vector3 from = Vector3::one(), to = Vector3::one();
    Vector3 value() const;
    void set_value(Vector3 v);
    static TweenScale* Begin(GameObject* go, float duration, Vector3 scale);

protected:
    void OnUpdate(float f, bool) override;
};

// The alpha of the widget, panel or canvas group on the object (else of a sprite renderer or text mesh).
class TweenAlpha : public UITweener {
public:
    static void Describe(Fields& f);
    float from = 1.f, to = 1.f;
    float value() const;
    void set_value(float a);
    static TweenAlpha* Begin(GameObject* go, float duration, float alpha);

protected:
    void OnUpdate(float f, bool) override;
};

// The colour of the widget on the object (else of a sprite renderer or text mesh).
class TweenColor : public UITweener {
public:
    static void Describe(Fields& f);
    Color from = Color::white(), to = Color::white();
    Color value() const;
    void set_value(Color c);
    static TweenColor* Begin(GameObject* go, float duration, Color color);

protected:
    void OnUpdate(float f, bool) override;
};

} // namespace dg

DG_ENUM_NAMES(dg::UITweener::Method, {"Linear", dg::UITweener::Method::Linear}, {"EaseIn", dg::UITweener::Method::EaseIn},
              {"EaseOut", dg::UITweener::Method::EaseOut}, {"EaseInOut", dg::UITweener::Method::EaseInOut},
              {"BounceIn", dg::UITweener::Method::BounceIn}, {"BounceOut", dg::UITweener::Method::BounceOut});
DG_ENUM_NAMES(dg::UITweener::Style, {"Once", dg::UITweener::Style::Once}, {"Loop", dg::UITweener::Style::Loop},
              {"PingPong", dg::UITweener::Style::PingPong});
