// The clip player's frame: queued clones start, states advance and fade, their events are collected, the
// pose is sampled, finished states stop, and the events are delivered.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"

namespace dg {

namespace {
// A runaway guard: a tiny looping clip under a huge time step could otherwise cross millions of event times.
constexpr std::size_t kMaxEventsPerStep = 1000;
} // namespace

double Animation::LocalTime(const AnimationState& s) const {
    const double length = s.length();
    const double t = s.time_;
    switch (EffectiveWrap(s)) {
    case WrapMode::Loop:
        if (!(length > 0.0)) return 0.0;
        return std::clamp(t - std::floor(t / length) * length, 0.0, length);
    case WrapMode::PingPong: {
        if (!(length > 0.0)) return 0.0;
        double r = t - std::floor(t / (2.0 * length)) * 2.0 * length;
        return std::clamp(length - std::fabs(r - length), 0.0, length);
    }
    default:
        return std::clamp(t, 0.0, std::max(length, 0.0));
    }
}

void Animation::Advance(float deltaTime) {
    if (!std::isfinite(deltaTime) || deltaTime < 0.f) deltaTime = 0.f;
    Compact();
    ProcessQueue();
    if (deltaTime > 0.f) {
        for (AnimationState* s : Live())
            if (!s->dead_ && s->enabled_) AdvanceState(*s, deltaTime);
    }
    SampleStates();
    // Only an enabled state is marked to stop after the sample.
    for (AnimationState* s : Live())
        if (!s->dead_ && s->stopAfterSample_) StopState(s);
    DispatchEvents();
}

void Animation::AdvanceState(AnimationState& s, float dt) {
    const double step = static_cast<double>(dt) * s.speed_;
    if (step != 0.0) {
        const double from = s.time_;
        double to = from + step;
        CollectEvents(s, from, to, s.startPending_);
        s.startPending_ = false;
        if (EffectiveWrap(s) == WrapMode::Once) {
            const double length = std::max(static_cast<double>(s.length()), 0.0);
            if ((step > 0.0 && to >= length) || (step < 0.0 && to <= 0.0)) {
                to = std::clamp(to, 0.0, length); // the last frame shows once, then the state stops and rewinds
                s.stopAfterSample_ = true;
            }
        }
        s.time_ = to;
    }
    if (s.fading_) {
        s.weight_ += s.fadeRate_ * dt;
        const bool reached = s.fadeRate_ >= 0.f ? s.weight_ >= s.fadeTarget_ : s.weight_ <= s.fadeTarget_;
        if (reached) {
            s.weight_ = s.fadeTarget_;
            s.fading_ = false;
            if (s.fadeTarget_ <= 0.f && s.stopWhenFaded_) s.stopAfterSample_ = true;
        }
    }
}

// Events fire once for every time u on the unwrapped time line (where the state's time lives) that maps to an
// event's time and lies in (from, to] going forwards or [to, from) going backwards; `includeFrom` closes the
// interval at `from` for a start. Event times outside the clip count as its nearest end.
void Animation::CollectEvents(const AnimationState& s, double from, double to, bool includeFrom) {
    const std::vector<AnimationEvent>& events = s.clip_->events();
    if (events.empty()) return;
    const double length = std::max(static_cast<double>(s.length()), 0.0);
    const bool forward = to > from;
    const double lo = std::min(from, to), hi = std::max(from, to);
    std::size_t fired = 0;
    const WrapMode wrap = EffectiveWrap(s);
    const bool periodic = (wrap == WrapMode::Loop || wrap == WrapMode::PingPong) && length > 0.0;
    const double period = wrap == WrapMode::Loop ? length : 2.0 * length;
    // At a start only the cycle the state stands in counts: a loop's end event and its start event share the
    // loop point, and a state starting there is at the start of the cycle it travels into. (Ping-pong turning
    // points belong to the forward halves, whichever way the state goes.)
    double fromCycle = 0.0;
    if (periodic) {
        fromCycle = (forward || wrap == WrapMode::PingPong) ? std::floor(from / period) : std::ceil(from / period) - 1.0;
    }
    auto inside = [&](double u, double cycle) {
        const bool atFrom = includeFrom && u == from && (!periodic || cycle == fromCycle);
        if (forward) return (u > from || atFrom) && u <= to;
        return (u < from || atFrom) && u >= to;
    };
    double cycle = 0.0;
    auto fire = [&](const AnimationEvent& e, double u) {
        if (fired >= kMaxEventsPerStep || !inside(u, cycle)) return;
        ++fired;
        pending_.push_back({e.functionName, e.argument()});
    };
    auto at = [&](const AnimationEvent& e) { return std::clamp(static_cast<double>(e.time), 0.0, length); };
    const std::size_t n = events.size();
    auto eventAt = [&](std::size_t i) -> const AnimationEvent& { return events[forward ? i : n - 1 - i]; };

    if (!periodic) {
        for (std::size_t i = 0; i < n; ++i) fire(eventAt(i), at(eventAt(i)));
        return;
    }
    // Going backwards through a loop, the end event of the cycle below lands on the lower bound as well.
    const double first = std::floor(lo / period) - (!forward && wrap == WrapMode::Loop ? 1.0 : 0.0);
    const double last = std::floor(hi / period);
    for (double c = 0.0; c <= last - first && fired < kMaxEventsPerStep; c += 1.0) {
        const double k = forward ? first + c : last - c;
        const double base = k * period;
        cycle = k;
        // The cycle's event times in the order of travel.
        if (wrap == WrapMode::Loop) {
            for (std::size_t i = 0; i < n; ++i) fire(eventAt(i), base + at(eventAt(i)));
            continue;
        }
        // Ping-pong: forwards through [0, length], then back through (0, length) exclusive, as the two ends
        // are the turning points shared with the forward halves.
        auto backHalf = [&] {
            for (std::size_t i = 0; i < n; ++i) {
                const AnimationEvent& e = events[forward ? n - 1 - i : i];
                const double t = at(e);
                if (t > 0.0 && t < length) fire(e, base + 2.0 * length - t);
            }
        };
        auto forwardHalf = [&] {
            for (std::size_t i = 0; i < n; ++i) fire(eventAt(i), base + at(eventAt(i)));
        };
        if (forward) { forwardHalf(); backHalf(); }
        else { backHalf(); forwardHalf(); }
    }
}

void Animation::DispatchEvents() {
    if (pending_.empty()) return;
    std::vector<PendingEvent> events;
    events.swap(pending_);
    for (const PendingEvent& e : events) {
        // A receiver may disable, deactivate or destroy the player: the rest of the frame's events are dropped.
        if (!IsAlive() || !isActiveAndEnabled()) break;
        gameObject()->SendMessage(e.function, e.arg);
    }
}

} // namespace dg
