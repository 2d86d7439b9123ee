#pragma once
// Particles simulated on the CPU once a frame (in the render phase, before drawing, with or without a
// display): emission by rate and bursts, a shape, lifetime, speed, size, colour over lifetime and gravity.
// The modules are authored as in the classic engines: {"type": "ParticleSystem", "main": {...},
// "emission": {...}, "shape": {...}, "colorOverLifetime": {...}, "sizeOverLifetime": {...}}. The object's
// ParticleSystemRenderer (added when missing) draws the particles.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Color.h"
#include "engine/render/BoundsMath.h"

namespace dg {

// A constant, or a value drawn between two constants for each particle. Authored as a number or [min, max].
struct MinMaxCurve {
    float constantMin = 0.f, constantMax = 0.f;
    MinMaxCurve() = default;
    MinMaxCurve(float c) : constantMin(c), constantMax(c) {}
    MinMaxCurve(float lo, float hi) : constantMin(lo), constantMax(hi) {}
    float Evaluate(float random01) const { return constantMin + (constantMax - constantMin) * random01; }
};
// A colour, or one drawn between two colours. Authored as a colour or {"min": colour, "max": colour}.
struct MinMaxGradient {
    Color colorMin = Color::white(), colorMax = Color::white();
    MinMaxGradient() = default;
    MinMaxGradient(Color c) : colorMin(c), colorMax(c) {}
    MinMaxGradient(Color a, Color b) : colorMin(a), colorMax(b) {}
    Color Evaluate(float random01) const { return Color::Lerp(colorMin, colorMax, random01); }
};
struct GradientKey {
    float time = 0.f; // 0..1 of a particle's life
    Color color = Color::white();
    static void Describe(Fields& f);
};
struct CurveKey {
    float time = 0.f;
    float value = 1.f;
    static void Describe(Fields& f);
};
// Piecewise-linear evaluation between keys sorted by time; outside the keys the end values hold.
Color EvaluateGradient(const std::vector<GradientKey>& keys, float t);
float EvaluateCurve(const std::vector<CurveKey>& keys, float t);

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Sphere, Hemisphere, Cone, Box, Circle };
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

struct ParticleBurst {
    float time = 0.f;
    MinMaxCurve count{30.f};
    int cycleCount = 1;          // 0 repeats for ever
    float repeatInterval = 0.01f;
    static void Describe(Fields& f);
};

struct MainModule {
    float duration = 5.f;
    bool loop = true;
    MinMaxCurve startDelay{0.f};
    MinMaxCurve startLifetime{5.f};
    MinMaxCurve startSpeed{5.f};
    MinMaxCurve startSize{1.f};
    MinMaxCurve startRotation{0.f}; // degrees
    MinMaxGradient startColor;
    float gravityModifier = 0.f;    // times 9.81 m/s^2 downwards
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1.f;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    int maxParticles = 1000;
    std::uint32_t randomSeed = 0;   // set: every play starts from this seed; 0: one seed from the instance id
    static void Describe(Fields& f);
};
struct EmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime{10.f}; // particles a second (a random rate is drawn for each frame)
    std::vector<ParticleBurst> bursts;
    static void Describe(Fields& f);
};
struct ShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float radius = 1.f;
    float angle = 25.f;            // cone: degrees between the axis (+z) and the outer directions
    Vector3 scale = Vector3::one(); // box size
    static void Describe(Fields& f);
};
struct ColorOverLifetimeModule {
    bool enabled = false;
    std::vector<GradientKey> color;
    static void Describe(Fields& f);
};
struct SizeOverLifetimeModule {
    bool enabled = false;
    std::vector<CurveKey> size;    // multiplies the start size
    static void Describe(Fields& f);
};

struct Particle {
    Vector3 position;              // in the system's simulation space
    Vector3 velocity;
    float startLifetime = 1.f;
    float remainingLifetime = 1.f; // the particle dies when this reaches 0
    float startSize = 1.f;
    float rotation = 0.f;          // degrees about the view axis
    float angularVelocity = 0.f;   // degrees a second
    Color32 startColor;
    std::uint32_t randomSeed = 0;
};

class ParticleSystem : public Component {
public:
    static void Describe(Fields& f);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;

    struct EmitParams {
        std::optional<Vector3> position; // simulation space; replaces the shape's position
        std::optional<Vector3> velocity;
        std::optional<float> startSize, startLifetime, rotation;
        std::optional<Color> startColor;
    };

    // withChildren also reaches every ParticleSystem below this object.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);
    void Emit(const EmitParams& params, int count);
    // Advances by t seconds at once (restart: from a cleared system at time 0) and leaves the system paused.
    void Simulate(float t, bool withChildren = true, bool restart = true);
    // Has live particles or will emit more.
    bool IsAlive(bool withChildren = true) const;

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return state_ == State::Playing && !stopping_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    void set_time(float t);

    // Copies of the live particles; SetParticles replaces them (the first `size`, or all when size < 0).
    int GetParticles(std::vector<Particle>& out) const;
    void SetParticles(const std::vector<Particle>& particles, int size = -1);
    const std::vector<Particle>& particles() const { return particles_; }
    // The live particles to change in place (velocity, colour, lifetime...), the GetParticles/SetParticles pair
    // without the two copies. Valid until the next emission or simulation step; the count stays the system's.
    std::vector<Particle>& mutableParticles() { foldValid_ = false; return particles_; }

    Color CurrentColor(const Particle& p) const;
    float CurrentSize(const Particle& p) const;
    // World box around the live particles (centres only; the renderer adds their size).
    const Bounds& particleBounds() const { return bounds_; }

    // ---- frame walk (engine-internal): one frame of simulation.
    void AdvanceFrame();

private:
    enum class State { Stopped, Playing, Paused };
    template <class F> void ForSelfAndChildren(bool withChildren, F&& f);
    void Step(float dt);
    void EmitOne(const EmitParams* params);
    void RunBursts(float from, float to);
    float Random01();
    void UpdateBounds();
    void ExtendBounds(std::size_t from);

    std::vector<Particle> particles_;
    State state_ = State::Stopped;
    bool stopping_ = false;
    float time_ = 0.f;
    float delayLeft_ = 0.f;
    float emitAccumulator_ = 0.f;
    std::uint32_t rng_ = 0;
    Bounds bounds_;
    // The bounds' fold as UpdateBounds left it, so that an emission folds in only its new particles: the ends
    // themselves (the box keeps centre and extents, which do not give them back to the bit), how many particles
    // it covered, and in local space the transform's change count the matrix was read at.
    Vector3 foldLo_, foldHi_;
    std::size_t foldCount_ = 0;
    std::uint32_t foldVersion_ = 0;
    bool foldLocal_ = false;
    bool foldValid_ = false;
};

} // namespace dg

DG_ENUM_NAMES(dg::ParticleSystemSimulationSpace, {"Local", dg::ParticleSystemSimulationSpace::Local},
              {"World", dg::ParticleSystemSimulationSpace::World});
DG_ENUM_NAMES(dg::ParticleSystemShapeType, {"Sphere", dg::ParticleSystemShapeType::Sphere},
              {"Hemisphere", dg::ParticleSystemShapeType::Hemisphere}, {"Cone", dg::ParticleSystemShapeType::Cone},
              {"Box", dg::ParticleSystemShapeType::Box}, {"Circle", dg::ParticleSystemShapeType::Circle});

namespace dg {
template <>
struct FieldCodec<MinMaxCurve> {
    static void Read(const nlohmann::json& v, MinMaxCurve& o, FieldReader& r);
    static void Copy(const MinMaxCurve& s, MinMaxCurve& d, const CloneMap&) { d = s; }
};
template <>
struct FieldCodec<MinMaxGradient> {
    static void Read(const nlohmann::json& v, MinMaxGradient& o, FieldReader& r);
    static void Copy(const MinMaxGradient& s, MinMaxGradient& d, const CloneMap&) { d = s; }
};
} // namespace dg
