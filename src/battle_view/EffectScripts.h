#pragma once
// Small components that effect templates and scene objects carry to time and loop what they show: a boss's
// death sequence, a light on a curve, a clip replayed with pauses, bursts at random intervals, an effect spawned
// after a delay, a spin, objects that remove themselves after a time, the troll's footsteps, and sorting fixes
// for particles over the interface. Waits are routines in scaled game time unless a name says otherwise.
// Templates are named by resource path (the effect pool's way), so an authored effect is a path string.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"

namespace dg {
class GameObject;
class Material;
class ParticleSystem;
class Spline;
class TrailRenderer;
} // namespace dg

namespace KelProject {

// A boss's death sequence: setting batAanim starts the clip, the two effects and the switch-off, each after its
// own delay and only when its object or name is set. The first effect also shrinks this object to nothing.
class SC_EF_LoadEF_01 : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    void Update() override;

    dg::Routine PlayAnimation();
    dg::Routine PlayEffect1();
    dg::Routine PlayEffect2();
    dg::Routine DeactiveObj();
    dg::Routine AnimLight(float time); // only waits; nothing calls it

    bool batAanim = false;
    dg::Ref<dg::GameObject> DoiTuongPlayAnimation;
    std::string TenAnimation;
    float DelayAnimation = 0.f;
    std::string Effect1;              // template path
    dg::Ref<dg::GameObject> PosEffect1;
    dg::Vector3 RandomPosEf;
    float DelayEffect1 = 0.f;
    dg::Ref<dg::GameObject> DoiTuongDeactive;
    float DelayDeactive = 0.f;
    std::string Effect2;              // template path
    dg::Ref<dg::GameObject> PosEffect2;
    float DelayEffect2 = 0.f;
};

// The light on this object follows a curve after a delay, sampled about every 0.05 s; the curve's time counts
// from the component's first frame.
class SC_EF_LightAnim_01 : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    void Update() override;
    float getCurrTime() const { return currTime; }

    dg::AnimationCurve LightAnimCurve;
    float DelayLight = 0.f;
    float currTime = 0.f; // runtime
    bool batDau = false;  // runtime
};

// Puts every particle system of the object and its children on the sorting layer "Par".
class SC_EF_DisWakeUp_01 : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
};

// Holds a shell particle system; no behaviour of its own.
class SC_EF_ShellEF_01 : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    dg::Ref<dg::ParticleSystem> ShellEfect;
};

// Plays the object's default clip at a speed, optionally from a random point, and with isDelay replays it for
// ever with a pause of timeDelay in which objReference is hidden.
class speedController : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    dg::Routine HideObject(float time);
    dg::Routine DelayPlay();

    float AnimSpeed = 0.5f;
    bool IsLoop = false;
    float percentStart = 0.f;
    bool IsRandomStart = false;
    bool IsScale = false;
    float ScaleX = 1.f, ScaleY = 1.f, ScaleZ = 1.f;
    bool isDelay = false;
    float timeDelay = 0.f;
    dg::Ref<dg::GameObject> objReference;

private:
    // Steps 4 and 5 of the start: returns the fade length.
    float StartClip();
    float Divisor() const { return AnimSpeed > 0.f ? AnimSpeed : 1.f; }
    float length_ = 0.f;
    std::string clipName_;
};

// Spawns an effect as a child after a delay (fixed, or drawn between RandomFrom and RandlomTo).
class playEF : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    dg::Routine playEffect();

    std::string Effect; // template path
    float DelayPlay = 0.f;
    bool RandomPlay = false;
    float RandomFrom = 0.f;
    float RandlomTo = 0.f;
};

// Restarts the object's particle system after a wait drawn between delayFrom and delayTo, for ever.
class PlayParticle : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    dg::Routine PlayEffectRandom();
    dg::Routine PlayEffectDelay(float delay);

    float delayFrom = 2.5f;
    float delayTo = 7.5f;
};

// Turns the object by rot degrees a second about its own axes, one way or the other with equal chance.
class MyRotation : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    void Update() override;
    dg::Vector3 rot;
};

// Draws the object's particles over the interface: a copy of the material with its own render queue, and a
// sorting order for the particle renderer. The copy dies with the component.
class UpParticleUI : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    void OnDestroy() override;

    std::int32_t renderQueue = 2900;
    std::int32_t sortingOther = 5;
    std::shared_ptr<dg::Material> mMat; // runtime
};

// Destroys the object 10 s of real time after it was made, whatever the time scale.
class DestroyIgnoreTimeScale : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Awake() override;
    void Update() override;
    // Deadline = now + time seconds.
    void SetupTime(float time);

    std::int64_t curTime = 0; // deadline, real-time milliseconds
};

// Returns the object to the effect pool destroyTime seconds after each activation (destroys it when there is no
// pool). With outControl no timer starts on activation; the object goes back once the real-time clock passes
// timeDestroy.
class DestroyThisTimed : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void OnEnable() override;
    void Update() override;
    void DeSpawn();

    float destroyTime = 1.f;
    bool outControl = false;
    std::int64_t timeDestroy = 0;
};

// The troll's footstep sounds: 5 s after its start, two events are added to its "Run" clip.
class TrollRunStepEffect : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    dg::Routine AddEvents();
    void EmitLeftFoot();
    void EmitRightFoot();
};

// Test component: runs particles and a trail along a spline once.
class TestSpline : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    void Update() override;
    void PlayEF();
    void StopEF();

    dg::Ref<dg::Spline> TestThuNe;
    dg::Ref<dg::ParticleSystem> ParTest;
    dg::Ref<dg::TrailRenderer> TrailUan;
    float Duration = 1.f;
    bool Play = true;
    std::int32_t sortingLayer = 1;
    float TempRun = 0.f; // runtime
};

// Test component: flattens a box to height 0.1 every 0.1 s.
class ThuCaiviTri : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Update() override;

    dg::Ref<dg::GameObject> cucBox;
    bool isOneTime = false;
    bool oneTime = true;
    float limitTime = 0.f; // runtime
};

} // namespace KelProject
