#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/EaseCurves.h"
#include "engine/tween/Tweens.h"

namespace dg {

namespace {

// Tweens advance after routines and invokes, before the clip players (so an animation wins over a tween of
// the same bone), and fixed-time tweens in each fixed step before the physics step (so a tweened kinematic
// body is where the tween put it when the step runs).
constexpr int kTweenOrder = -100;

// Frame times are floats: five frames of 0.02 s add up to a hair under 0.1 s. A tween whose time comes this
// close to its end ends, the same tolerance the fixed step allows, so a 0.1 s tween takes five such frames.
constexpr double kEndTolerance = 1e-6;

constexpr std::size_t kPrefetchAhead = 8;

const bool g_systems [[maybe_unused]] = [] {
    Engine::AddSystem(Phase::Animation,
                      [] { TweenManager::Get().StepFrame(Time::deltaTime(), Time::unscaledDeltaTime()); }, kTweenOrder);
    Engine::AddSystem(Phase::FixedPhysics, [] { TweenManager::Get().StepFixed(Time::fixedDeltaTime()); }, kTweenOrder);
    Engine::AddSystem(Phase::Reset, [] { TweenManager::Get().Clear(); });
    return true;
}();

void LogFailure(const char* what) { Debug::LogException(std::string("Tween: ") + what + "; the tween ends"); }

} // namespace

TweenManager& TweenManager::Get() {
    static TweenManager m;
    return m;
}

TweenManager::Busy::~Busy() {
    if (--m_.busy_ == 0) m_.Release();
}

std::uint32_t TweenManager::NewSlot(float duration, Ease ease) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = slotCount_++;
        if ((index >> kChunkBits) >= chunks_.size()) chunks_.push_back(std::make_unique<Slot[]>(kChunk));
    }
    Slot& s = At(index);
    s.state = Slot::State::Live;
    s.duration = std::isfinite(duration) && duration > 0.f ? duration : 0.f;
    s.invDuration = s.duration > 0.f ? 1.f / s.duration : 0.f;
    s.ease = ease;
    active_.push_back({index, s.generation});
    ++live_;
    return index;
}

inline bool TweenManager::LiveAs(std::uint32_t index, std::uint32_t generation) const {
    if (index >= slotCount_) return false;
    const Slot& s = At(index);
    return s.generation == generation && s.state == Slot::State::Live;
}

TweenManager::Slot* TweenManager::Find(const Tween& t) {
    return LiveAs(t.index_, t.generation_) ? &At(t.index_) : nullptr;
}

const TweenManager::Slot* TweenManager::Find(const Tween& t) const {
    return LiveAs(t.index_, t.generation_) ? &At(t.index_) : nullptr;
}

void TweenManager::Drop(std::uint32_t index) {
    Slot& s = At(index);
    if (s.state != Slot::State::Live) return;
    s.state = Slot::State::Dead;
    if (++s.generation == 0) s.generation = 1; // 0 is the never-a-tween handle
    dead_.push_back(index);
    --live_;
    if (busy_ == 0) Release();
}

void TweenManager::Release() {
    if (releasing_) return;
    releasing_ = true;
    // Moved out first: releasing a closure may run destructors that end other tweens, which land in dead_ and
    // are released by the next round.
    while (!dead_.empty()) {
        std::vector<std::uint32_t> batch;
        batch.swap(dead_);
        for (std::uint32_t i : batch) {
            Slot& s = At(i);
            if (s.state != Slot::State::Dead) continue;
            // Closures and the target block are destroyed after the slot is clean; their destructors may end
            // or make tweens, which never moves this slot.
            std::function<void()> onStart = std::move(s.onStart), onUpdate = std::move(s.onUpdate),
                                  onComplete = std::move(s.onComplete);
            std::shared_ptr<detail::RefBlock> target = std::move(s.target), owner = std::move(s.owner);
            std::shared_ptr<const AnimationCurve> curve = std::move(s.curve);
            s.onStart = nullptr;
            s.onUpdate = nullptr;
            s.onComplete = nullptr;
            detail::TweenValue* value = s.value;
            const std::uint32_t generation = s.generation;
            s.value = nullptr;
            s.state = Slot::State::Free;
            s.generation = generation;
            s.update = UpdateType::Scaled;
            s.loopType = LoopType::Restart;
            s.paused = s.started = s.finishing = s.hasUpdate = s.relative = s.hasNumberId = false;
            s.loops = 1;
            s.timeScale = 1.f;
            s.delay = s.delayLeft = s.position = s.passTime = 0.0;
            s.pass = 0;
            s.alive = nullptr;
            s.numberId = 0;
            s.textId.clear();
            s.property.clear();
            if (value) value->~TweenValue();
            free_.push_back(i);
        }
    }
    releasing_ = false;
}

inline void TweenManager::Write(Slot& s) {
    const std::int64_t pass = s.pass;
    float fraction = s.duration > 0.f ? static_cast<float>(s.passTime) * s.invDuration : 1.f;
    if (s.loopType == LoopType::Yoyo && (pass & 1)) fraction = 1.f - fraction;
    const float eased = s.curve ? s.curve->Evaluate(fraction) : detail::EaseCurve(s.ease, fraction);
    s.value->Apply(eased, s.loopType == LoopType::Incremental ? pass : 0);
}

void TweenManager::WriteFinal(Slot& s) {
    std::int64_t last = 0;
    if (s.loops > 0) {
        last = s.loops - 1;
    } else { // an endless tween ends with the pass it is in
        last = s.pass;
    }
    const bool back = s.loopType == LoopType::Yoyo && (last & 1);
    const float fraction = back ? 0.f : 1.f;
    const float eased = s.curve ? s.curve->Evaluate(fraction) : fraction;
    s.value->Apply(eased, s.loopType == LoopType::Incremental ? last : 0);
}

void TweenManager::Overwrite(std::uint32_t index) {
    const Slot& s = At(index);
    int overwritten = 0;
    for (const Entry& e : active_) {
        if (e.index == index || !LiveAs(e.index, e.generation)) continue;
        const Slot& other = At(e.index);
        if (other.started && other.target == s.target && other.property == s.property) {
            Drop(e.index);
            ++overwritten;
        }
    }
    if (overwritten > 0 && Tweens::overwriteWarnings) {
        Debug::LogWarning("Tweens: a new tween of \"" + s.property + "\" overwrote " + std::to_string(overwritten) +
                          " running on the same target");
    }
}

bool TweenManager::Begin(std::uint32_t index, std::uint32_t generation) {
    Slot& s = At(index);
    s.started = true;
    s.delayLeft = 0.0;
    if (Tweens::overwrite && s.target && !s.property.empty()) Overwrite(index);
    s.value->Capture(s.relative);
    if (s.onStart) s.onStart();
    return LiveAs(index, generation);
}

void TweenManager::Finish(std::uint32_t index, std::uint32_t generation) {
    Slot& s = At(index);
    if (s.finishing) return;
    s.finishing = true;
    if (!s.started && !Begin(index, generation)) return;
    WriteFinal(s);
    if (s.onUpdate) s.onUpdate();
    if (!LiveAs(index, generation)) return;
    if (s.onComplete) s.onComplete();
    // OnComplete may have killed or restarted the tween.
    if (LiveAs(index, generation) && s.finishing) Drop(index);
}

inline void TweenManager::Advance(std::uint32_t index, double delta) {
    Slot& s = At(index);
    const std::uint32_t generation = s.generation;
    if (s.alive && !s.alive->alive) { // the target went away: end without touching it
        Drop(index);
        return;
    }
    if (s.paused) return;
    delta *= s.timeScale;
    if (!s.started) {
        if (s.delayLeft > 0.0) {
            s.delayLeft -= delta;
            if (s.delayLeft > 0.0) return;
            delta = -s.delayLeft; // the rest of this step counts
        }
        if (!Begin(index, generation)) return;
    }
    s.position += delta;
    s.passTime += delta;
    if (s.passTime >= s.duration && s.duration > 0.f) { // into a later pass (a long frame may skip several)
        const double passes = std::floor(s.passTime / s.duration);
        s.pass += static_cast<std::int64_t>(passes);
        s.passTime = std::max(0.0, s.passTime - passes * s.duration);
    }
    const bool endless = s.loops < 0 && s.duration > 0.f;
    if (!endless && s.position + kEndTolerance >= static_cast<double>(s.duration) * (s.loops < 1 ? 1 : s.loops)) {
        Finish(index, generation);
        return;
    }
    Write(s);
    if (s.hasUpdate && LiveAs(index, generation)) s.onUpdate();
}

void TweenManager::Step(bool fixed, float scaledDelta, float unscaledDelta) {
    if (stepping_) return; // a callback that steps the engine again gets nothing
    stepping_ = true;
    {
        Busy busy(*this);
        // Tweens made during this step (by callbacks) first advance in the next one.
        const std::size_t n = active_.size();
        for (std::size_t i = 0; i < n && i < active_.size(); ++i) {
            // The liveness blocks of targets are scattered over the heap; asking for one a few tweens ahead
            // hides most of the wait for it.
            if (i + kPrefetchAhead < n && i + kPrefetchAhead < active_.size()) {
                const Entry ahead = active_[i + kPrefetchAhead];
                if (ahead.index < slotCount_) __builtin_prefetch(At(ahead.index).alive);
            }
            const Entry e = active_[i];
            if (!LiveAs(e.index, e.generation)) continue;
            const Slot& s = At(e.index);
            double delta;
            if (fixed) {
                if (s.update != UpdateType::Fixed) continue;
                delta = scaledDelta;
            } else {
                if (s.update == UpdateType::Fixed) continue;
                delta = s.update == UpdateType::Unscaled ? unscaledDelta : scaledDelta;
            }
            try {
                Advance(e.index, delta);
            } catch (const std::exception& ex) {
                LogFailure(ex.what());
                if (LiveAs(e.index, e.generation)) Drop(e.index);
            } catch (...) {
                LogFailure("unknown exception");
                if (LiveAs(e.index, e.generation)) Drop(e.index);
            }
        }
        std::erase_if(active_, [this](const Entry& e) { return !LiveAs(e.index, e.generation); });
    }
    stepping_ = false;
}

void TweenManager::StepFrame(float scaledDelta, float unscaledDelta) { Step(false, scaledDelta, unscaledDelta); }
void TweenManager::StepFixed(float fixedDelta) { Step(true, fixedDelta, fixedDelta); }

void TweenManager::Kill(const Tween& t, bool complete) {
    Slot* s = Find(t);
    if (!s) return;
    Busy busy(*this);
    if (!complete || (s->alive && !s->alive->alive)) {
        Drop(t.index_);
        return;
    }
    try {
        Finish(t.index_, t.generation_);
    } catch (const std::exception& ex) {
        LogFailure(ex.what());
        if (Find(t)) Drop(t.index_);
    } catch (...) {
        LogFailure("unknown exception");
        if (Find(t)) Drop(t.index_);
    }
}

void TweenManager::Restart(const Tween& t) {
    Slot* s = Find(t);
    if (!s) return;
    Busy busy(*this);
    s->finishing = false;
    s->position = s->passTime = 0.0;
    s->pass = 0;
    s->delayLeft = s->delay;
    if (s->alive && !s->alive->alive) return; // the next step ends it
    try {
        s->value->WriteStart();
    } catch (const std::exception& ex) {
        LogFailure(ex.what());
        if (Find(t)) Drop(t.index_);
        return;
    } catch (...) {
        LogFailure("unknown exception");
        if (Find(t)) Drop(t.index_);
        return;
    }
    s->started = false; // OnStart runs again after the delay
}

std::vector<Tween> TweenManager::Matching(const std::function<bool(const Slot&)>& match) const {
    std::vector<Tween> out;
    for (const Entry& e : active_) {
        if (LiveAs(e.index, e.generation) && match(At(e.index))) out.push_back(Tween(e.index, e.generation));
    }
    return out;
}

void TweenManager::Clear() {
    {
        Busy busy(*this);
        for (const Entry& e : active_) {
            if (LiveAs(e.index, e.generation)) Drop(e.index);
        }
        active_.clear();
    }
}

} // namespace dg
