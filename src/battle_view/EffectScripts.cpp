/*
 * Times what effect objects show and when they go away. WaitForSeconds and deltaTime follow scaled
 * game time, while DestroyIgnoreTimeScale and the outControl mode of DestroyThisTimed compare
 * against the real-time NowMs. Effects spawned here come straight from their templates, not from
 * the pool. DestroyThisTimed links back to EffectPoolManager, which returns pooled objects and
 * destroys the others.
 */
#include "battle_view/EffectScripts.h"

#include <cmath>

#include "battle_view/EffectPoolManager.h"
#include "battle_view/SoundManager.h"
#include "battle_view/SpawnPool.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Template.h"
#include "engine/spline/Spline.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"
#include "foundation/KelUtil.h"

namespace KelProject {

void SC_EF_LoadEF_01::Describe(dg::Fields& f) {
    using C = SC_EF_LoadEF_01;
    f.Field("batAanim",              &C::batAanim)
     .Field("DoiTuongPlayAnimation", &C::DoiTuongPlayAnimation)
     .Field("TenAnimation",          &C::TenAnimation)
     .Field("DelayAnimation",        &C::DelayAnimation)
     .Field("Effect1",               &C::Effect1)
     .Field("PosEffect1",            &C::PosEffect1)
     .Field("RandomPosEf",           &C::RandomPosEf)
     .Field("DelayEffect1",          &C::DelayEffect1)
     .Field("DoiTuongDeactive",      &C::DoiTuongDeactive)
     .Field("DelayDeactive",         &C::DelayDeactive)
     .Field("Effect2",               &C::Effect2)
     .Field("PosEffect2",            &C::PosEffect2)
     .Field("DelayEffect2",          &C::DelayEffect2);
}
void SC_EF_LightAnim_01::Describe(dg::Fields& f) {
    f.Field("LightAnimCurve", &SC_EF_LightAnim_01::LightAnimCurve)
     .Field("DelayLight",     &SC_EF_LightAnim_01::DelayLight);
}
void SC_EF_DisWakeUp_01::Describe(dg::Fields&) {}
void SC_EF_ShellEF_01::Describe(dg::Fields& f) { f.Field("ShellEfect", &SC_EF_ShellEF_01::ShellEfect); }
void speedController::Describe(dg::Fields& f) {
    using C = speedController;
    f.Field("AnimSpeed",     &C::AnimSpeed)
     .Field("IsLoop",        &C::IsLoop)
     .Field("percentStart",  &C::percentStart)
     .Field("IsRandomStart", &C::IsRandomStart)
     .Field("IsScale",       &C::IsScale)
     .Field("ScaleX",        &C::ScaleX)
     .Field("ScaleY",        &C::ScaleY)
     .Field("ScaleZ",        &C::ScaleZ)
     .Field("isDelay",       &C::isDelay)
     .Field("timeDelay",     &C::timeDelay)
     .Field("objReference",  &C::objReference);
}
void playEF::Describe(dg::Fields& f) {
    f.Field("Effect",     &playEF::Effect)
     .Field("DelayPlay",  &playEF::DelayPlay)
     .Field("RandomPlay", &playEF::RandomPlay)
     .Field("RandomFrom", &playEF::RandomFrom)
     .Field("RandlomTo",  &playEF::RandlomTo);
}
void PlayParticle::Describe(dg::Fields& f) {
    f.Field("delayFrom", &PlayParticle::delayFrom).Field("delayTo", &PlayParticle::delayTo);
}
void MyRotation::Describe(dg::Fields& f) { f.Field("rot", &MyRotation::rot); }
void UpParticleUI::Describe(dg::Fields& f) {
    f.Field("renderQueue", &UpParticleUI::renderQueue).Field("sortingOther", &UpParticleUI::sortingOther);
}
void DestroyIgnoreTimeScale::Describe(dg::Fields&) {}
void DestroyThisTimed::Describe(dg::Fields& f) {
    f.Field("destroyTime", &DestroyThisTimed::destroyTime)
     .Field("outControl",  &DestroyThisTimed::outControl)
     .Field("timeDestroy", &DestroyThisTimed::timeDestroy);
}
void TrollRunStepEffect::Describe(dg::Fields& f) {
    // AddEvents puts these names into functionName, so a renamed handler has to change in both
    // places.
    f.Message("EmitLeftFoot",  &TrollRunStepEffect::EmitLeftFoot)
     .Message("EmitRightFoot", &TrollRunStepEffect::EmitRightFoot);
}
void TestSpline::Describe(dg::Fields& f) {
    f.Field("TestThuNe",    &TestSpline::TestThuNe)
     .Field("ParTest",      &TestSpline::ParTest)
     .Field("TrailUan",     &TestSpline::TrailUan)
     .Field("Duration",     &TestSpline::Duration)
     .Field("Play",         &TestSpline::Play)
     .Field("sortingLayer", &TestSpline::sortingLayer);
}
void ThuCaiviTri::Describe(dg::Fields& f) {
    f.Field("cucBox",    &ThuCaiviTri::cucBox)
     .Field("isOneTime", &ThuCaiviTri::isOneTime)
     .Field("oneTime",   &ThuCaiviTri::oneTime);
}

DG_REGISTER_COMPONENT(SC_EF_LoadEF_01);
DG_REGISTER_COMPONENT(SC_EF_LightAnim_01);
DG_REGISTER_COMPONENT(SC_EF_DisWakeUp_01);
DG_REGISTER_COMPONENT(SC_EF_ShellEF_01);
DG_REGISTER_COMPONENT(speedController);
DG_REGISTER_COMPONENT(playEF);
DG_REGISTER_COMPONENT(PlayParticle);
DG_REGISTER_COMPONENT(MyRotation);
DG_REGISTER_COMPONENT(UpParticleUI);
DG_REGISTER_COMPONENT(DestroyIgnoreTimeScale);
DG_REGISTER_COMPONENT(DestroyThisTimed);
DG_REGISTER_COMPONENT(TrollRunStepEffect);
DG_REGISTER_COMPONENT(TestSpline);
DG_REGISTER_COMPONENT(ThuCaiviTri);

namespace {
// The real-time millisecond clock the real-time timers count on (independent of the time scale).
std::int64_t NowMs() { return static_cast<std::int64_t>(dg::Time::realtimeSinceStartupAsDouble() * 1000.0); }

// A new instance of the template at the path as a child of parent at a local position; null when the path is
// empty or names nothing.
dg::GameObject* SpawnChild(const std::string& path, dg::Transform* parent, dg::Vector3 localPosition) {
    if (path.empty()) return nullptr;
    std::shared_ptr<dg::Template> t = dg::Template::Load(path);
    if (!t) return nullptr;
    // With a null parent the local position counts from the world origin.
    dg::GameObject* go = dg::Instantiate(t, parent);
    if (go) go->transform()->set_localPosition(localPosition);
    return go;
}

float Symmetric(float r) { return dg::Random::Range(-r, r); }
} // namespace

// ---- boss death sequence ------------------------------------------------------------------------------------

void SC_EF_LoadEF_01::Start() { batAanim = false; }

void SC_EF_LoadEF_01::Update() {
    // The flag is cleared before the routines start, so each setting runs the sequence once. Start
    // clears it too, so a value authored as true does not fire it.
    if (!batAanim) return;
    batAanim = false;
    // The routines run side by side and each delay counts from this frame: delays of 1 and 3 s put
    // their steps 2 s apart.
    if (!TenAnimation.empty()) StartCoroutine(PlayAnimation());
    if (!Effect1.empty()) StartCoroutine(PlayEffect1());
    if (DoiTuongDeactive) StartCoroutine(DeactiveObj());
    if (!Effect2.empty()) StartCoroutine(PlayEffect2());
}

dg::Routine SC_EF_LoadEF_01::PlayAnimation() {
    co_await dg::WaitForSeconds(DelayAnimation);
    // Tested after the wait, because the object may have been destroyed meanwhile.
    if (DoiTuongPlayAnimation)
        if (auto* anim = DoiTuongPlayAnimation->GetComponent<dg::Animation>()) anim->Play(TenAnimation);
}

dg::Routine SC_EF_LoadEF_01::PlayEffect1() {
    co_await dg::WaitForSeconds(DelayEffect1);
    // Near zero rather than zero, so the transform can still be inverted. Everything under this
    // object shrinks too, so PosEffect1 has to lie outside it for the effect to show at full size.
    transform()->set_localScale(dg::Vector3(0.0001f, 0.0001f, 0.0001f));
    const dg::Vector3 at(Symmetric(RandomPosEf.x), Symmetric(RandomPosEf.y), Symmetric(RandomPosEf.z));
    SpawnChild(Effect1, PosEffect1 ? PosEffect1->transform() : nullptr, at);
}

dg::Routine SC_EF_LoadEF_01::PlayEffect2() {
    co_await dg::WaitForSeconds(DelayEffect2);
    SpawnChild(Effect2, PosEffect2 ? PosEffect2->transform() : nullptr, dg::Vector3::zero());
}

dg::Routine SC_EF_LoadEF_01::DeactiveObj() {
    co_await dg::WaitForSeconds(DelayDeactive);
    if (DoiTuongDeactive) DoiTuongDeactive->SetActive(false);
}

dg::Routine SC_EF_LoadEF_01::AnimLight(float time) { co_await dg::WaitForSeconds(time); }

// ---- light on a curve ---------------------------------------------------------------------------------------

namespace {
// From here batDau passes back and forth: true lets the next Update start one LightSample, which
// sets it again when done, so two samples never wait at once.
dg::Routine LightAfterDelay(SC_EF_LightAnim_01* self) {
    co_await dg::WaitForSeconds(self->DelayLight);
    self->batDau = true;
}
dg::Routine LightSample(SC_EF_LightAnim_01* self) {
    co_await dg::WaitForSeconds(0.05f);
    // The curve is read after the wait. Since currTime also runs during the delay, a DelayLight of
    // 1 s puts the first reading near 1.05 s on the curve, not at 0.
    if (auto* light = self->GetComponent<dg::Light>()) light->intensity = self->LightAnimCurve.Evaluate(self->currTime);
    self->batDau = true;
}
} // namespace

void SC_EF_LightAnim_01::Start() { StartCoroutine(LightAfterDelay(this)); }

void SC_EF_LightAnim_01::Update() {
    currTime += dg::Time::deltaTime();
    if (!batDau) return;
    batDau = false;
    StartCoroutine(LightSample(this));
}

// ---- sorting ------------------------------------------------------------------------------------------------

void SC_EF_DisWakeUp_01::Start() {
    for (auto* r : gameObject()->GetComponentsInChildren<dg::ParticleSystemRenderer>(true)) r->sortingLayerName = "Par";
}

// ---- clip speed and replay ----------------------------------------------------------------------------------

void speedController::Start() {
    if (IsScale) transform()->set_localScale(dg::Vector3(ScaleX, ScaleY, ScaleZ));
    auto* anim = GetComponent<dg::Animation>();
    if (!anim || !anim->clip()) return;
    clipName_ = anim->clip()->name();
    dg::AnimationState* state = anim->GetState(clipName_).get();
    if (!state) return;
    state->set_speed(AnimSpeed);
    state->set_time(0.f);
    if (IsLoop) anim->set_wrapMode(dg::WrapMode::Loop);
    // The length is in clip seconds; dividing by Divisor gives playing time, so a 2 s clip at
    // speed 0.5 lasts 4 s. A speed of 0 or less divides by 1.
    length_ = state->length();
    const float fade = StartClip();
    if (isDelay) {
        // For that clip with no random start and a timeDelay of 3, objReference hides at 4 s, and
        // DelayPlay shows it and replays the clip at 7 s.
        StartCoroutine(HideObject(fade / Divisor()));
        StartCoroutine(DelayPlay());
    }
}

float speedController::StartClip() {
    auto* anim = GetComponent<dg::Animation>();
    dg::AnimationState* state = anim ? anim->GetState(clipName_).get() : nullptr;
    if (!state) return 0.f;
    const float v = dg::Random::Range(0.f, 1.f);
    // The returned value also sets when HideObject acts: after the whole clip, or after its
    // percentStart share with a random start, where it is the cross-fade time too.
    const float fade = IsRandomStart ? percentStart * length_ : length_;
    if (IsRandomStart) {
        // v lies between 0 and 1 s, so playback begins within the last second of the clip: length
        // 3 and v 0.4 give 2.6.
        state->set_time(length_ - v);
        anim->CrossFade(clipName_, fade);
    } else {
        state->set_time(0.f);
        anim->Play(clipName_);
    }
    return fade;
}

dg::Routine speedController::HideObject(float time) {
    co_await dg::WaitForSeconds(time);
    if (objReference) objReference->SetActive(false);
}

dg::Routine speedController::DelayPlay() {
    co_await dg::WaitForSeconds(timeDelay + length_ / Divisor());
    if (objReference) objReference->SetActive(true);
    if (auto* anim = GetComponent<dg::Animation>())
        if (dg::AnimationState* state = anim->GetState(clipName_).get()) state->set_time(0.f);
    const float fade = StartClip();
    StartCoroutine(HideObject(fade / Divisor()));
    // Each round starts the next pair of routines and then ends, which keeps the cycle going.
    StartCoroutine(DelayPlay());
}

// ---- delayed spawn and random repeat ------------------------------------------------------------------------

void playEF::Start() {
    if (RandomPlay) DelayPlay = dg::Random::Range(RandomFrom, RandlomTo);
    StartCoroutine(playEffect());
}

dg::Routine playEF::playEffect() {
    co_await dg::WaitForSeconds(DelayPlay);
    if (Effect.empty()) co_return;
    // The effect becomes a child and moves with this object. If it carries DestroyThisTimed,
    // DeSpawnEff destroys it, since the pool did not spawn it.
    if (std::shared_ptr<dg::Template> t = dg::Template::Load(Effect))
        dg::Instantiate(t, transform()->position(), transform()->rotation(), transform());
}

void PlayParticle::Start() { StartCoroutine(PlayEffectRandom()); }

dg::Routine PlayParticle::PlayEffectRandom() {
    for (;;) {
        // Awaiting the inner routine lets one restart finish before the next delay is drawn, so
        // waits never overlap.
        co_await PlayEffectDelay(dg::Random::Range(delayFrom, delayTo));
    }
}

dg::Routine PlayParticle::PlayEffectDelay(float delay) {
    co_await dg::WaitForSeconds(delay);
    if (auto* ps = GetComponent<dg::ParticleSystem>()) {
        ps->Stop();
        ps->Play();
    }
}

// ---- spin ---------------------------------------------------------------------------------------------------

void MyRotation::Start() {
    // The integer Range leaves out its upper bound and gives 0 or 1. All three components flip
    // together, so only the direction of the spin changes.
    if (dg::Random::Range(0, 2) == 0) rot = dg::Vector3(-rot.x, -rot.y, -rot.z);
}

void MyRotation::Update() {
    const float dt = dg::Time::deltaTime();
    // Scaling by frame time keeps the rate steady at any frame rate: 90 degrees a second over a
    // 0.02 s frame turns 1.8 degrees.
    transform()->Rotate(dg::Vector3(rot.x * dt, rot.y * dt, rot.z * dt));
}

// ---- interface-layer particles ------------------------------------------------------------------------------

void UpParticleUI::Start() {
    dg::Renderer* r = GetComponent<dg::Renderer>();
    auto* ps = GetComponent<dg::ParticleSystem>();
    if (!r && ps) r = ps->GetComponent<dg::ParticleSystemRenderer>();
    if (r && r->sharedMaterial()) {
        // Other objects may use the shared material, so the queue is set on a copy; changing the
        // original would move them as well.
        mMat = std::make_shared<dg::Material>(*r->sharedMaterial());
        mMat->set_renderQueue(renderQueue);
        r->set_sharedMaterial(mMat);
    }
    if (ps)
        if (auto* pr = ps->GetComponent<dg::ParticleSystemRenderer>()) pr->sortingOrder = sortingOther;
}

void UpParticleUI::OnDestroy() { mMat.reset(); }

// ---- timed removal ------------------------------------------------------------------------------------------

void DestroyIgnoreTimeScale::Awake() { curTime = NowMs() + 10000; }

// Replaces the deadline from Awake, so call it after Awake has run. A time of 2.5 becomes 2500 ms;
// a non-finite one counts as 0, since converting it to an integer is undefined.
void DestroyIgnoreTimeScale::SetupTime(float time) {
    curTime = NowMs() + static_cast<std::int64_t>(std::isfinite(time) ? time * 1000.f : 0.f);
}

void DestroyIgnoreTimeScale::Update() {
    if (NowMs() > curTime) dg::Destroy(gameObject());
}

void DestroyThisTimed::OnEnable() {
    if (outControl) return;
    if (SpawnPool::Find(EffectPoolManager::POOL_NAME) && EffectPoolManager::instance()) {
        EffectPoolManager::instance()->DeSpawnEffByTime(transform(), destroyTime);
    } else {
        dg::Destroy(gameObject(), destroyTime);
    }
}

void DestroyThisTimed::Update() {
    if (!outControl) return;
    // The low 32 bits of the difference, as the clock's users compare it.
    const auto diff = static_cast<std::int32_t>(static_cast<std::uint32_t>(NowMs() - timeDestroy));
    // timeDestroy is in NowMs milliseconds: with 5200, a clock of 5000 gives -200 and waits, while
    // 5201 gives 1 and returns the object. Left at 0 it reads as already past, so the owner sets
    // it before the first Update.
    if (diff > 0) DeSpawn();
}

void DestroyThisTimed::DeSpawn() {
    SpawnPool* pool = SpawnPool::Find(EffectPoolManager::POOL_NAME);
    EffectPoolManager* manager = EffectPoolManager::instance();
    if (pool && manager) {
        // Moved under the pool first, keeping its world place, so the destruction of its former
        // parent cannot take it along.
        transform()->SetParent(pool->transform(), true);
        // Nothing may follow this call: an object the pool did not spawn is destroyed at once,
        // this component with it.
        manager->DeSpawnEff(transform());
    } else {
        dg::Destroy(gameObject());
    }
}

// ---- troll footsteps ----------------------------------------------------------------------------------------

void TrollRunStepEffect::Start() { StartCoroutine(AddEvents()); }

dg::Routine TrollRunStepEffect::AddEvents() {
    co_await dg::WaitForSeconds(5.f);
    auto* anim = GetComponent<dg::Animation>();
    dg::AnimationState* run = anim ? anim->GetState("Run").get() : nullptr;
    if (!run || !run->clip()) co_return;
    // Event times are seconds into the clip, so the right foot at 0.2 sounds before the left at
    // 0.5 although it is added second.
    dg::AnimationEvent left;
    left.time = 0.5f;
    left.functionName = "EmitLeftFoot";
    run->clip()->AddEvent(left);
    dg::AnimationEvent right;
    right.time = 0.2f;
    right.functionName = "EmitRightFoot";
    run->clip()->AddEvent(right);
}

namespace {
void TrollStep() {
    if (SoundManager::IsInstanceValid())
        SoundManager::instance()->PlayAudio2D(KelUtil::GetPathEffByID(EffectID::TrollStep));
}
} // namespace

void TrollRunStepEffect::EmitLeftFoot() { TrollStep(); }
void TrollRunStepEffect::EmitRightFoot() { TrollStep(); }

// ---- test components ----------------------------------------------------------------------------------------

void TestSpline::Start() {
    if (TrailUan) TrailUan->sortingOrder = sortingLayer;
    if (ParTest)
        if (auto* r = ParTest->GetComponent<dg::ParticleSystemRenderer>()) r->sortingOrder = sortingLayer;
}

void TestSpline::Update() {
    if (!Play) return;
    // Exactly 0 marks a run that has not begun, so the particles start once per run.
    if (TempRun == 0.f && ParTest) ParTest->Play();
    // TempRun is the share of the run completed: with Duration 2, a 0.02 s frame adds 0.01. A
    // Duration of 0 or less counts as 1 s, which avoids dividing by zero.
    TempRun += dg::Time::deltaTime() / (Duration > 0.f ? Duration : 1.f);
    if (ParTest && TestThuNe) ParTest->transform()->set_position(TestThuNe->GetPoint(TempRun));
    if (TempRun > 1.f) {
        TempRun = 0.f;
        if (TrailUan) TrailUan->time = 0.f;
        Play = false;
        if (ParTest) ParTest->Stop();
    }
}

void TestSpline::PlayEF() {
    // Zero makes Update start the particles again, even when the last run was stopped partway.
    TempRun = 0.f;
    Play = true;
}

void TestSpline::StopEF() {
    // TempRun keeps its value here, so a run from the beginning goes through PlayEF. Clear also
    // removes live particles, a step the normal end in Update does not take.
    Play = false;
    if (ParTest) {
        ParTest->Stop();
        ParTest->Clear();
    }
}

void ThuCaiviTri::Update() {
    if (!oneTime) return;
    limitTime += dg::Time::deltaTime();
    // The timer restarts from 0 and drops the excess, so the interval stretches to whole frames:
    // at 0.04 s a frame, the third reaches 0.12 and acts.
    if (limitTime > 0.1f) {
        if (cucBox) {
            dg::Vector3 s = cucBox->transform()->localScale();
            cucBox->transform()->set_localScale(dg::Vector3(s.x, 0.1f, s.z));
        }
        limitTime = 0.f;
    }
    if (isOneTime) oneTime = false;
}

} // namespace KelProject
