/*
 * Simulates particles on the CPU. AdvanceFrame scales the frame's time and hands it to Step, which
 * ages and moves the live particles, emits new ones by rate and through RunBursts, and refits the
 * world box. Play, Stop and Pause steer this through state_ and stopping_, while Simulate runs
 * Step itself in small slices. Rate, bursts and both Emit calls create particles through EmitOne,
 * which holds the cap and draws from rng_, so the order of draws shapes the pattern. Code that
 * changes particles_ has to refit the bounds or leave foldValid_ false.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/time/Time.h"

namespace dg {

void GradientKey::Describe(Fields& f) {
    f.Field("time", &GradientKey::time);
    f.Field("color", &GradientKey::color);
}
void CurveKey::Describe(Fields& f) {
    f.Field("time", &CurveKey::time);
    f.Field("value", &CurveKey::value);
}
void ParticleBurst::Describe(Fields& f) {
    f.Field("time", &ParticleBurst::time);
    f.Field("count", &ParticleBurst::count);
    f.Field("cycleCount", &ParticleBurst::cycleCount);
    f.Field("repeatInterval", &ParticleBurst::repeatInterval);
}
void MainModule::Describe(Fields& f) {
    f.Field("duration", &MainModule::duration);
    f.Field("loop", &MainModule::loop);
    f.Field("startDelay", &MainModule::startDelay);
    f.Field("startLifetime", &MainModule::startLifetime);
    f.Field("startSpeed", &MainModule::startSpeed);
    f.Field("startSize", &MainModule::startSize);
    f.Field("startRotation", &MainModule::startRotation);
    f.Field("startColor", &MainModule::startColor);
    f.Field("gravityModifier", &MainModule::gravityModifier);
    f.Field("simulationSpace", &MainModule::simulationSpace);
    f.Field("simulationSpeed", &MainModule::simulationSpeed);
    f.Field("useUnscaledTime", &MainModule::useUnscaledTime);
    f.Field("playOnAwake", &MainModule::playOnAwake);
    f.Field("maxParticles", &MainModule::maxParticles);
    f.Field("randomSeed", &MainModule::randomSeed);
}
void EmissionModule::Describe(Fields& f) {
    f.Field("enabled", &EmissionModule::enabled);
    f.Field("rateOverTime", &EmissionModule::rateOverTime);
    f.Field("bursts", &EmissionModule::bursts);
}
void ShapeModule::Describe(Fields& f) {
    f.Field("enabled", &ShapeModule::enabled);
    f.Field("shapeType", &ShapeModule::shapeType);
    f.Field("radius", &ShapeModule::radius);
    f.Field("angle", &ShapeModule::angle);
    f.Field("scale", &ShapeModule::scale);
}
void ColorOverLifetimeModule::Describe(Fields& f) {
    f.Field("enabled", &ColorOverLifetimeModule::enabled);
    f.Field("color", &ColorOverLifetimeModule::color);
}
void SizeOverLifetimeModule::Describe(Fields& f) {
    f.Field("enabled", &SizeOverLifetimeModule::enabled);
    f.Field("size", &SizeOverLifetimeModule::size);
}
void ParticleSystem::Describe(Fields& f) {
    f.Field("main", &ParticleSystem::main);
    f.Field("emission", &ParticleSystem::emission);
    f.Field("shape", &ParticleSystem::shape);
    f.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    f.Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
}
DG_REGISTER_COMPONENT(ParticleSystem);

void FieldCodec<MinMaxCurve>::Read(const nlohmann::json& v, MinMaxCurve& o, FieldReader& r) {
    if (v.is_number()) {
        double d = 0;
        ReadFloat(v, d, r);
        o = MinMaxCurve(static_cast<float>(d));
        return;
    }
    // Starts from the present ends, so an element that ReadVector leaves unwritten keeps its
    // value.
    float pair[2] = {o.constantMin, o.constantMax};
    ReadVector(v, pair, 2, r);
    o = MinMaxCurve(pair[0], pair[1]);
}

void FieldCodec<MinMaxGradient>::Read(const nlohmann::json& v, MinMaxGradient& o, FieldReader& r) {
    // Either key alone is enough: the other end stays as it was. A value with neither key is read
    // as a single colour and sets both ends.
    if (v.is_object() && (v.contains("min") || v.contains("max"))) {
        Color a = o.colorMin, b = o.colorMax;
        if (v.contains("min")) ReadColor(v["min"], a, r);
        if (v.contains("max")) ReadColor(v["max"], b, r);
        o = MinMaxGradient(a, b);
        return;
    }
    Color c = o.colorMin;
    ReadColor(v, c, r);
    o = MinMaxGradient(c);
}

Color EvaluateGradient(const std::vector<GradientKey>& keys, float t) {
    // White is neutral, since CurrentColor multiplies by the result.
    if (keys.empty()) return Color::white();
    if (t <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            // Here t is past key i-1 and not past key i: keys at 0.2 and 0.6 with t = 0.3 blend by
            // 0.1 / 0.4 = 0.25. Two keys at one time make a jump: the first holds up to and
            // including that time, the second takes over after it.
            float span = keys[i].time - keys[i - 1].time;
            return Color::Lerp(keys[i - 1].color, keys[i].color, span > 0.f ? (t - keys[i - 1].time) / span : 1.f);
        }
    }
    return keys.back().color;
}

float EvaluateCurve(const std::vector<CurveKey>& keys, float t) {
    // 1 leaves the start size unchanged, as CurrentSize multiplies by the result.
    if (keys.empty()) return 1.f;
    if (t <= keys.front().time) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            return Mathf::Lerp(keys[i - 1].value, keys[i].value, span > 0.f ? (t - keys[i - 1].time) / span : 1.f);
        }
    }
    return keys.back().value;
}

namespace {
constexpr float kGravity = 9.81f;
// Swaps NaN and infinities for a usable value before they reach positions, the clock or a
// conversion to int.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
} // namespace

void ParticleSystem::Awake() {
    // The id is multiplied, cut to 32 bits and made odd by the final | 1, so the seed is never 0,
    // a state the xorshift could not leave. Id 2 gives 1013904226, then 1013904227.
    rng_ = main.randomSeed != 0 ? main.randomSeed
                                : static_cast<std::uint32_t>(static_cast<std::uint64_t>(GetInstanceID()) * 2654435761ull) | 1u;
    if (!GetComponent<ParticleSystemRenderer>()) gameObject()->AddComponent<ParticleSystemRenderer>();
}

void ParticleSystem::OnEnable() {
    RenderWorld::particleSystems().Add(this);
    // Starts this system alone; a child system goes by its own OnEnable and playOnAwake.
    if (main.playOnAwake) Play(false);
}
void ParticleSystem::OnDisable() {
    // A switched-off effect starts afresh when it comes back, as the classic engines do.
    RenderWorld::particleSystems().Remove(this);
    Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
}

float ParticleSystem::Random01() {
    // xorshift32: a generator of this system's own, so particles never move the game's random sequence.
    if (rng_ == 0) rng_ = 0x9E3779B9u;
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, and dividing by 2^24 - 1 makes both 0 and 1 reachable,
    // so a curve can return either of its ends.
    return static_cast<float>(rng_ >> 8) / 16777215.f;
}

// f may run on other systems than this one, so the lambdas passed in work on their parameter p and
// not on this.
template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        // Three cases follow: a system already emitting is left alone, a paused one resumes with
        // its clock, fraction and delay intact, and a stopped or running-out one restarts its
        // clock but keeps its live particles.
        if (p.state_ == State::Playing && !p.stopping_) return;
        if (p.state_ != State::Paused) {
            // A fixed seed replays the same pattern on every play, as in the classic engines.
            if (p.main.randomSeed != 0) p.rng_ = p.main.randomSeed;
            p.time_ = 0.f;
            p.emitAccumulator_ = 0.f;
            // Drawn after the reseeding above, so a fixed seed repeats the delay too.
            p.delayLeft_ = std::fmax(0.f, Finite(p.main.startDelay.Evaluate(p.Random01()), 0.f));
        }
        p.state_ = State::Playing;
        p.stopping_ = false;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& p) {
        // With nothing alive there is nothing to play out, so StopEmitting also ends the system at
        // once instead of waiting for a Step.
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear || p.particles_.empty()) {
            p.particles_.clear();
            p.state_ = State::Stopped;
            p.stopping_ = false;
            p.UpdateBounds();
            return;
        }
        // Live particles play out; the system counts as playing until the last one dies.
        if (p.state_ == State::Paused) p.state_ = State::Playing;
        p.stopping_ = true;
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        // A stopped system stays stopped; marking it paused would make the next Play skip the
        // reset of clock and delay.
        if (p.state_ == State::Playing) p.state_ = State::Paused;
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        // State and clock are untouched, so a playing system goes on emitting after this.
        p.particles_.clear();
        p.UpdateBounds();
    });
}

void ParticleSystem::Emit(int count) {
    // The old count is the index of the first new particle, which lets ExtendBounds fold in the
    // batch once at the end. Neither state_ nor emission.enabled is looked at here; only the cap
    // in EmitOne limits the batch.
    const std::size_t before = particles_.size();
    for (int i = 0; i < count; ++i) EmitOne(nullptr);
    ExtendBounds(before);
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
    const std::size_t before = particles_.size();
    for (int i = 0; i < count; ++i) EmitOne(&params);
    ExtendBounds(before);
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    // An infinite t would keep the sub-step loop below from ending.
    if (!std::isfinite(t) || t < 0.f) t = 0.f;
    ForSelfAndChildren(withChildren, [t, restart](ParticleSystem& p) {
        // Stopped makes Play take its fresh-start path, with clock and seed reset. The particles
        // go without a refit, so the fold has to be marked invalid here.
        if (restart) {
            p.particles_.clear();
            p.foldValid_ = false;
            p.state_ = State::Stopped;
        }
        if (p.state_ != State::Playing) {
            p.state_ = State::Stopped;
            p.Play(false);
        }
        // Fixed sub-steps keep a long jump close to what frame-by-frame play would give.
        float left = t;
        while (left > 0.f) {
            // A t of 0.05 runs as steps of 0.02, 0.02 and about 0.01.
            float dt = std::fmin(left, 0.02f);
            p.Step(dt);
            left -= dt;
        }
        // A system that ran out during the loop was set to Stopped by Step and stays so.
        if (p.state_ == State::Playing) p.state_ = State::Paused;
    });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    // Waiting out the start delay counts as emitting, and leftover particles count even when the
    // system is stopped.
    auto alive = [](const ParticleSystem& p) { return !p.particles_.empty() || p.isEmitting(); };
    if (!withChildren) return alive(*this);
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) if (alive(*p)) return true;
    return false;
}

void ParticleSystem::set_time(float t) {
    float d = Finite(main.duration, 0.f);
    // Moves the clock only: live particles stay as they are, and bursts in the skipped stretch do
    // not fire, since Step looks for them from time_ onwards.
    time_ = Mathf::Clamp(Finite(t, 0.f), 0.f, d > 0.f ? d : 0.f);
}

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
    out = particles_;
    return particleCount();
}

void ParticleSystem::SetParticles(const std::vector<Particle>& list, int size) {
    // A size beyond the list is cut to its length; maxParticles is not applied here.
    std::size_t n = size < 0 ? list.size() : std::min(list.size(), static_cast<std::size_t>(size));
    particles_.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n));
    // The negated test also drops particles whose lifetime is NaN.
    std::erase_if(particles_, [](const Particle& p) { return !(p.remainingLifetime > 0.f); });
    UpdateBounds();
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    Color c = p.startColor;
    if (!colorOverLifetime.enabled) return c;
    // Runs from 0 at birth to 1 at death: 4 s left of 5 gives 0.2. A particle set from outside
    // with no start lifetime counts as at its end.
    float life = p.startLifetime > 0.f ? 1.f - p.remainingLifetime / p.startLifetime : 1.f;
    return c * EvaluateGradient(colorOverLifetime.color, Mathf::Clamp01(life));
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    if (!sizeOverLifetime.enabled) return p.startSize;
    float life = p.startLifetime > 0.f ? 1.f - p.remainingLifetime / p.startLifetime : 1.f;
    // A start size of 2 where the curve reads 0.5 gives 1.
    return p.startSize * EvaluateCurve(sizeOverLifetime.size, Mathf::Clamp01(life));
}

void ParticleSystem::EmitOne(const EmitParams* params) {
    int cap = main.maxParticles < 0 ? 0 : main.maxParticles;
    // A refused particle returns before any draw, so it does not advance rng_.
    if (particleCount() >= cap) return;
    Particle p;
    // Shape: position and direction in the system's own space (the cone opens along +z).
    Vector3 pos, dir = Vector3::forward();
    if (shape.enabled) {
        float radius = std::fabs(Finite(shape.radius, 0.f));
        // All three are drawn whatever the shape uses, so changing shapeType does not shift the
        // draws that follow.
        float u = Random01(), v = Random01(), w = Random01();
        float theta = 2.f * Mathf::PI * u;
        switch (shape.shapeType) {
        case ParticleSystemShapeType::Sphere:
        case ParticleSystemShapeType::Hemisphere: {
            // An even z together with an even angle spreads directions evenly over the sphere;
            // picking an even polar angle would crowd the poles. The hemisphere folds the lower
            // half up to +z.
            float z = 2.f * v - 1.f;
            if (shape.shapeType == ParticleSystemShapeType::Hemisphere) z = std::fabs(z);
            float s = std::sqrt(std::fmax(0.f, 1.f - z * z));
            dir = Vector3(s * std::cos(theta), s * std::sin(theta), z);
            // The cube root fills the volume evenly: w = 0.5 lands at 0.79 of the radius, which
            // encloses half the volume.
            pos = dir * (radius * std::cbrt(w));
            break;
        }
        case ParticleSystemShapeType::Cone: {
            // The square root spreads points evenly over the disc: v = 0.25 lands at half the
            // radius, which encloses a quarter of the area.
            float rr = radius * std::sqrt(v);
            pos = Vector3(rr * std::cos(theta), rr * std::sin(theta), 0.f);
            // Held to 89 degrees because the tangent grows without bound towards 90.
            float spread = std::tan(Mathf::Clamp(Finite(shape.angle, 0.f), 0.f, 89.f) * Mathf::Deg2Rad);
            // Tilt grows with the distance from the axis: the centre flies straight and the rim at
            // the full angle. With 45 degrees, a particle halfway out gets a slope of 0.5, about
            // 27 degrees. A cone of radius 0 has no such distance, so sqrt(v) stands in and it
            // still spreads.
            float k = radius > 0.f ? rr / radius : std::sqrt(v);
            dir = Vector3(std::cos(theta) * spread * k, std::sin(theta) * spread * k, 1.f).normalized();
            break;
        }
        case ParticleSystemShapeType::Box:
            // Centred on the origin; dir is left at +z for the whole box.
            pos = Vector3((u - 0.5f) * shape.scale.x, (v - 0.5f) * shape.scale.y, (w - 0.5f) * shape.scale.z);
            break;
        case ParticleSystemShapeType::Circle: {
            float rr = radius * std::sqrt(v);
            dir = Vector3(std::cos(theta), std::sin(theta), 0.f);
            pos = dir * rr;
            break;
        }
        }
    }
    float speed = Finite(main.startSpeed.Evaluate(Random01()), 0.f);
    Vector3 vel = dir * speed;
    // World particles are converted once, at birth, so later moves of the transform do not carry
    // them along. Local ones stay in the system's space.
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        pos = transform()->TransformPoint(pos);
        vel = transform()->TransformDirection(vel);
    }
    // Overrides come after the conversion and are taken as they are, already in simulation space.
    // From the lifetime on, an override also skips its random draw, which shifts the later
    // numbers.
    p.position = params && params->position ? *params->position : pos;
    p.velocity = params && params->velocity ? *params->velocity : vel;
    float life = params && params->startLifetime ? *params->startLifetime : main.startLifetime.Evaluate(Random01());
    // The small floor keeps a zero or negative lifetime above 0, so the particle is born alive and
    // the life fraction can be divided out.
    p.startLifetime = p.remainingLifetime = std::fmax(1e-4f, Finite(life, 1.f));
    p.startSize = Finite(params && params->startSize ? *params->startSize : main.startSize.Evaluate(Random01()), 1.f);
    p.rotation = Finite(params && params->rotation ? *params->rotation : main.startRotation.Evaluate(Random01()), 0.f);
    p.startColor = Color32(params && params->startColor ? *params->startColor : main.startColor.Evaluate(Random01()));
    p.randomSeed = rng_;
    particles_.push_back(p);
}

void ParticleSystem::RunBursts(float from, float to) {
    // Bursts due in [from, to) of the current cycle.
    for (const ParticleBurst& b : emission.bursts) {
        // Endless repeats are a large finite count; the break below normally ends the loop much
        // sooner.
        int cycles = b.cycleCount <= 0 ? 1 << 20 : b.cycleCount;
        // A positive interval makes the times rise with k, which the break below relies on.
        float interval = std::fmax(1e-3f, Finite(b.repeatInterval, 1e-3f));
        for (int k = 0; k < cycles; ++k) {
            // A burst at 0.5 repeating every 0.2 falls due at 0.5, 0.7 and 0.9, and the window
            // [0.6, 0.8) fires just the second. As the end is excluded, a burst on the border of
            // two steps fires once, in the later one.
            float at = b.time + static_cast<float>(k) * interval;
            if (at >= to) break;
            if (at < from) continue;
            float n = Finite(b.count.Evaluate(Random01()), 0.f);
            // Clamped before the cast, as a float outside int's range has no defined conversion.
            // Fractions are cut: 2.7 emits 2.
            int count = static_cast<int>(Mathf::Clamp(n, 0.f, 100000.f));
            for (int i = 0; i < count; ++i) EmitOne(nullptr);
        }
    }
}

void ParticleSystem::Step(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0.f) || !std::isfinite(dt)) return;
    // Existing particles age and move first; this frame's new ones start where they are born.
    Vector3 g = Vector3(0.f, -kGravity * Finite(main.gravityModifier, 0.f), 0.f);
    // Turned into the system's own axes, so gravity still pulls down in the world when the object
    // is rotated.
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local) g = transform()->InverseTransformDirection(g);
    // Survivors slide down over the dead in one pass, keeping their order; live is the next slot
    // to write and ends as the new count.
    std::size_t live = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.remainingLifetime -= dt;
        if (!(p.remainingLifetime > 0.f)) continue;
        // Velocity changes before position, so the new speed already counts in this step: from
        // rest with gravity 1 and dt 0.1, velocity becomes -0.981 and the particle drops 0.0981.
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        if (live != i) particles_[live] = p;
        ++live;
    }
    particles_.resize(live);

    if (state_ == State::Playing && !stopping_) {
        float emitDt = dt;
        if (delayLeft_ > 0.f) {
            delayLeft_ -= dt;
            // The part of the step beyond the delay still emits: 0.05 s left and a step of 0.08 s
            // leave 0.03 s.
            emitDt = delayLeft_ < 0.f ? -delayLeft_ : 0.f;
            if (delayLeft_ < 0.f) delayLeft_ = 0.f;
        }
        if (emitDt > 0.f) {
            float duration = std::fmax(1e-3f, Finite(main.duration, 1e-3f));
            float from = time_, to = time_ + emitDt;
            if (emission.enabled) {
                // Carries the fraction of a particle between steps: a rate of 10 with steps of
                // 0.02 s adds 0.2 each time, so about every fifth step emits one.
                emitAccumulator_ += std::fmax(0.f, Finite(emission.rateOverTime.Evaluate(Random01()), 0.f)) * emitDt;
                int n = static_cast<int>(std::fmin(emitAccumulator_, 100000.f));
                // The whole count is taken off even if the cap turns some away, so they are not
                // made up for later.
                emitAccumulator_ -= static_cast<float>(n);
                for (int i = 0; i < n; ++i) EmitOne(nullptr);
                // Cut at the cycle's end; the wrap below runs the rest from 0. A burst timed at
                // duration or later is in neither window.
                RunBursts(from, std::fmin(to, duration));
            }
            if (to >= duration) {
                if (main.loop) {
                    // With a duration of 5, a step from 4.99 to 5.01 wraps to 0.01, so bursts run
                    // over [4.99, 5) and then [0, 0.01). The fmod keeps the clock inside the cycle
                    // even when a step is longer than it.
                    time_ = std::fmod(to - duration, duration);
                    if (emission.enabled) RunBursts(0.f, time_);
                } else {
                    time_ = duration;
                    // Ends emission only; the state stays Playing while particles are left, so
                    // that AdvanceFrame keeps moving them.
                    stopping_ = true;
                }
            } else {
                time_ = to;
            }
        }
    }
    // Tested after emission, so a one-shot system with nothing alive stops in the very step that
    // ends its cycle.
    if (stopping_ && particles_.empty()) {
        state_ = State::Stopped;
        stopping_ = false;
    }
    UpdateBounds();
}

void ParticleSystem::AdvanceFrame() {
    if (state_ != State::Playing) return;
    float dt = main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    // A negative speed becomes 0, and Step then returns without touching anything; a non-finite
    // one counts as 1.
    Step(dt * std::fmax(0.f, Finite(main.simulationSpeed, 1.f)));
}

namespace {

// The box's fold over particles [from, end) in world space, on from lo and hi.
void FoldIn(const std::vector<Particle>& particles, std::size_t from, bool local, const Matrix4x4& m, Vector3& lo,
            Vector3& hi) {
    // lo and hi must already hold a real point or an earlier fold; starting from zero vectors
    // would stretch the box to the origin.
    for (std::size_t i = from; i < particles.size(); ++i) {
        const Vector3 p = particles[i].position;
        const Vector3 w = local ? m.MultiplyPoint3x4(p) : p;
        lo = Vector3::Min(lo, w);
        hi = Vector3::Max(hi, w);
    }
}

} // namespace

void ParticleSystem::UpdateBounds() {
    // Cleared first so that the empty case leaves no fold to extend, and the next emission folds
    // from the start.
    foldValid_ = false;
    if (particles_.empty()) {
        bounds_ = Bounds(transform()->position(), Vector3::zero());
        return;
    }
    bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
    const Matrix4x4& m = transform()->localToWorldMatrix();
    // Both ends start at the first particle, so the box covers nothing but particles.
    foldLo_ = foldHi_ = local ? m.MultiplyPoint3x4(particles_[0].position) : particles_[0].position;
    FoldIn(particles_, 0, local, m, foldLo_, foldHi_);
    bounds_.SetMinMax(foldLo_, foldHi_);
    foldCount_ = particles_.size();
    foldLocal_ = local;
    foldVersion_ = transform()->changeVersion();
    foldValid_ = true;
}

// A shared impact system holds hundreds of live sparks and takes a burst for every bullet that lands, so folding
// all of them again at each burst cost a tenth of a volley's time. The fold goes on from where UpdateBounds left
// it, in the same order over the same values, so the box is the one a whole fold would give: only while nothing
// else touched the particles since (every other change ends in UpdateBounds or leaves the fold invalid) and, in
// local space, while the matrix it read stands.
void ParticleSystem::ExtendBounds(std::size_t from) {
    const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
    // World positions do not depend on the transform, so its change count matters in local space
    // alone.
    if (!foldValid_ || from == 0 || foldCount_ != from || foldLocal_ != local || from > particles_.size() ||
        (local && foldVersion_ != transform()->changeVersion())) {
        UpdateBounds();
        return;
    }
    // The cap turned every new particle away, so the box stands.
    if (particles_.size() == from) return;
    FoldIn(particles_, from, local, transform()->localToWorldMatrix(), foldLo_, foldHi_);
    bounds_.SetMinMax(foldLo_, foldHi_);
    // The next batch has to start at exactly this count, or the test above falls back to a whole
    // fold.
    foldCount_ = particles_.size();
}

} // namespace dg
