#pragma once
// The tween library: moves a value from where it is to an end value over a time, with an ease.
//
// When tweens run: the scaled and unscaled tweens advance once a frame after the routines and due invokes and
// before the clip players (so between Update and LateUpdate); fixed-time tweens advance in each fixed step,
// before the physics step. A tween made before that point of the frame advances in the same frame; one made by
// a tween's callback first advances in the next. The start value is read when the delay ends, so a delayed
// tween starts from wherever the value is then.
//
// Targets: a tween that names a target (the shortcuts name the transform or renderer they drive) ends, without
// touching anything, in the first step after the target is destroyed; so does one whose target's object goes.
// A tween of a component's own field should name the component (`.SetTarget(this)`) so that its getter and
// setter never run on a destroyed component. A finished or killed tween never writes again.
//
// A callback or setter that throws ends its tween with an exception line; the other tweens go on.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace dg {

class Object;
class SpriteRenderer;
class TextMesh;
class Transform;

class Tweens {
public:
    // The ease a new tween gets (ease-out quadratic unless changed).
    static inline Ease defaultEase = Ease::OutQuad;
    // Off by default. On: a tween that starts (after its delay) stops the running tweens of the same target and
    // property (Tween::SetProperty), so a new move replaces an old one instead of fighting it; with the warnings
    // on, each such stop is logged.
    static inline bool overwrite = false;
    static inline bool overwriteWarnings = false;

    // From the getter's value (read when the tween starts) to `end` over `duration` seconds.
    static Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    static Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration);
    static Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration);
    static Tween To(std::function<Quaternion()> get, std::function<void(Quaternion)> set, Quaternion end, float duration);
    static Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
    // From `from` (written at once) back to the value the getter gives now.
    static Tween From(std::function<float()> get, std::function<void(float)> set, float from, float duration);
    static Tween From(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 from, float duration);
    static Tween From(std::function<Color()> get, std::function<void(Color)> set, Color from, float duration);

    // Shortcuts; each names its transform or renderer as the target.
    static Tween Move(Transform* t, Vector3 end, float duration);
    static Tween MoveLocal(Transform* t, Vector3 end, float duration);
    static Tween Rotate(Transform* t, Quaternion end, float duration);      // the short way (spherical)
    static Tween RotateLocal(Transform* t, Quaternion end, float duration);
    // Through the Euler angles in degrees, so (0, 360, 0) from identity is one full turn about y.
    static Tween RotateEuler(Transform* t, Vector3 endDegrees, float duration);
    static Tween RotateLocalEuler(Transform* t, Vector3 endDegrees, float duration);
    static Tween Scale(Transform* t, Vector3 end, float duration);          // the local scale
    static Tween Scale(Transform* t, float end, float duration);
    static Tween Tint(SpriteRenderer* r, Color end, float duration);
    static Tween Tint(TextMesh* r, Color end, float duration);
    // The alpha only: red, green and blue stay whatever they are at each step.
    static Tween Fade(SpriteRenderer* r, float endAlpha, float duration);
    static Tween Fade(TextMesh* r, float endAlpha, float duration);

    // Kill or complete every tween of a target (or of a component of it, for an object), or with an id.
    // Each returns how many tweens it ended.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(std::int64_t id, bool complete = false);
    static int Kill(std::string_view id, bool complete = false);
    static int KillAll(bool complete = false);
    static int Complete(const Object* target) { return Kill(target, true); }
    static int Complete(std::int64_t id) { return Kill(id, true); }
    static int Complete(std::string_view id) { return Kill(id, true); }
    // Whether a live tween names this target (or a component of this object).
    static bool IsTweening(const Object* target);
    // Live tweens (tests and benchmarks).
    static int ActiveCount();
};

} // namespace dg
