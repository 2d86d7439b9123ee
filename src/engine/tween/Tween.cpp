/*
 * Carries out a handle's calls on the slot that TweenManager holds for it. Setters and getters
 * look the slot up through SlotOf and write or read it directly, while Kill, Complete and Restart
 * are passed on to the manager.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace dg {

namespace {
// Null when the manager finds no slot for the handle, so callers must test the result. It is
// fetched afresh in each method and not kept between calls.
TweenManager::Slot* SlotOf(const Tween& t) { return TweenManager::Get().Find(t); }
} // namespace

bool Tween::IsActive() const { return SlotOf(*this) != nullptr; }

bool Tween::IsPlaying() const {
    const auto* s = SlotOf(*this);
    return s && !s->paused && s->started;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* s = SlotOf(*this)) {
        s->ease = ease;
        // Drops any authored curve, so the later of the two SetEase calls wins.
        s->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(std::shared_ptr<const AnimationCurve> curve) {
    // The slot's ease stays as it was, so passing a null curve removes an earlier curve without
    // losing the ease.
    if (auto* s = SlotOf(*this)) s->curve = std::move(curve);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    auto* s = SlotOf(*this);
    if (!s || s->started) return *this;
    const double d = std::isfinite(seconds) && seconds > 0.f ? seconds : 0.0;
    s->delay = d;
    // Resetting the remainder too means that a call made during the wait begins the new delay in
    // full.
    s->delayLeft = d;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* s = SlotOf(*this)) {
        // Every negative count becomes -1: -5 gives -1, 0 gives 1 and 3 stays 3.
        s->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    auto* s = SlotOf(*this);
    // Ignored once the tween has started, unlike the ease or the loop count, which can change
    // while it runs.
    if (s && !s->started) s->relative = relative;
    return *this;
}

Tween& Tween::SetTimeScale(float scale) {
    auto* s = SlotOf(*this);
    if (!s) return *this;
    if (!std::isfinite(scale) || scale < 0.f) {
        Debug::LogError("Tween: time scale " + std::to_string(scale) + " refused; 0 used");
        scale = 0.f;
    }
    s->timeScale = scale;
    return *this;
}

Tween& Tween::SetUpdate(UpdateType type) {
    if (auto* s = SlotOf(*this)) s->update = type;
    return *this;
}

Tween& Tween::SetId(std::int64_t id) {
    if (auto* s = SlotOf(*this)) {
        s->numberId = id;
        // Zero is a valid id, so a separate flag tells whether one was set.
        s->hasNumberId = true;
    }
    return *this;
}

Tween& Tween::SetId(std::string_view id) {
    if (auto* s = SlotOf(*this)) s->textId.assign(id);
    return *this;
}

Tween& Tween::SetTarget(const Object* target) {
    auto* s = SlotOf(*this);
    if (!s) return *this;
    s->target = target ? target->refBlock() : nullptr;
    // A raw pointer to the block that target holds, so the two must change together.
    s->alive = s->target.get();
    // Cleared first, so that a new target which is not a component does not keep the former game
    // object as owner.
    s->owner.reset();
    // The cast yields null for a null target, which makes SetTarget(nullptr) a way to detach the
    // tween.
    if (const auto* c = dynamic_cast<const Component*>(target); c && c->gameObject())
        s->owner = c->gameObject()->refBlock();
    return *this;
}

Tween& Tween::SetProperty(std::string_view property) {
    if (auto* s = SlotOf(*this)) s->property.assign(property);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    if (auto* s = SlotOf(*this)) s->onStart = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto* s = SlotOf(*this)) {
        s->onUpdate = std::move(fn);
        // Mirrors whether onUpdate is callable, so any other write to onUpdate must update it as
        // well. An empty function turns it off.
        s->hasUpdate = static_cast<bool>(s->onUpdate);
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* s = SlotOf(*this)) s->onComplete = std::move(fn);
    return *this;
}

float Tween::timeScale() const {
    const auto* s = SlotOf(*this);
    return s ? s->timeScale : 0.f;
}

float Tween::Elapsed() const {
    const auto* s = SlotOf(*this);
    return s ? static_cast<float>(s->position) : 0.f;
}

float Tween::Duration() const {
    const auto* s = SlotOf(*this);
    return s ? s->duration : 0.f;
}

void Tween::Kill(bool complete) { TweenManager::Get().Kill(*this, complete); }
void Tween::Complete() { TweenManager::Get().Kill(*this, true); }

void Tween::Pause() {
    // Only the flag changes; position and remaining delay are kept for Play to resume from.
    if (auto* s = SlotOf(*this)) s->paused = true;
}

void Tween::Play() {
    if (auto* s = SlotOf(*this)) s->paused = false;
}

void Tween::Restart() { TweenManager::Get().Restart(*this); }

} // namespace dg
