// Particle systems on the CPU: emission by rate and bursts, lifetime, motion, play states and particle access.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"
#include "RenderFixture.h"

namespace {

using render_test::RenderTest;

// Make() hands out a stopped, empty system that emits nothing unless told to, so each test
// switches on just the settings it checks and can work out its counts by hand.
class ParticleTest : public RenderTest {
protected:
    // A system that does not start by itself, shape off, particles still at the origin.
    dg::ParticleSystem* Make(const char* name = "Sparks") {
        auto* go = dg::GameObject::Create(name);
        auto* ps = go->AddComponent<dg::ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.startSpeed = 0.f;
        ps->main.startLifetime = 1.f;
        ps->shape.enabled = false;
        ps->emission.rateOverTime = 0.f;
        // Clearing playOnAwake above comes too late to prevent that first start, so the system is
        // stopped here and anything already emitted is thrown away.
        ps->Stop(false, dg::ParticleSystemStopBehavior::StopEmittingAndClear); // it started when it was added
        return ps;
    }
};

TEST_F(ParticleTest, RateAndBurstsEmitTheirCountsOverTheDuration) {
    struct Case {
        const char* name;
        float rate;
        // A burst is written as time, count, cycles and interval: {0, 2, 3, 0.1} emits 2 particles
        // at 0, 0.1 and 0.2 s, 6 in all.
        std::vector<dg::ParticleBurst> bursts;
        float seconds;
        int expected;
    };
    const Case cases[] = {
        {"10 a second for a second", 10.f, {}, 1.0f, 10},
        {"rate over half a second", 10.f, {}, 0.5f, 5},
        {"burst at the start", 0.f, {{0.f, 30.f, 1, 0.01f}}, 0.1f, 30},
        {"burst later, not yet", 0.f, {{0.5f, 7.f, 1, 0.01f}}, 0.4f, 0},
        {"burst later, reached", 0.f, {{0.5f, 7.f, 1, 0.01f}}, 0.6f, 7},
        {"three cycles", 0.f, {{0.f, 2.f, 3, 0.1f}}, 0.5f, 6},
        {"rate and burst", 20.f, {{0.f, 4.f, 1, 0.01f}}, 0.5f, 14},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty engine, so systems left by earlier cases are not stepped
        // along with this one.
        dg::Engine::Reset();
        dg::ParticleSystem* ps = Make();
        // Longer than the longest case, so no particle dies and the live count equals the number
        // emitted.
        ps->main.startLifetime = 10.f;
        ps->emission.rateOverTime = c.rate;
        ps->emission.bursts = c.bursts;
        ps->Play();
        // Rounded, not cut: a quotient a hair under a whole number would otherwise lose a frame.
        int frames = static_cast<int>(std::lround(c.seconds / dg::Engine::FrameTime()));
        dg::Engine::Step(frames);
        // One particle of slack, since the last one due may fall on either side of the final
        // frame. For rate and burst together, 20 a second over 0.5 s plus 4 gives 14.
        EXPECT_NEAR(ps->particleCount(), c.expected, 1) << c.name;
    }
}

TEST_F(ParticleTest, ParticlesAgeMoveUnderGravityAndDie) {
    dg::ParticleSystem* ps = Make();
    ps->main.gravityModifier = 1.f;
    // In world space the positions include the system's height of 10, which the fall is measured
    // from below.
    ps->main.simulationSpace = dg::ParticleSystemSimulationSpace::World;
    ps->transform()->set_position({0, 10, 0});
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 3);
    EXPECT_FALSE(ps->isPlaying()) << "Emit does not start the system";
    ps->Play();
    dg::Engine::Step(25); // half a second
    ASSERT_EQ(ps->particleCount(), 3);
    const dg::Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3f);
    // An exact fall of half a second is 0.5 * 9.81 * 0.25, about 1.23 m. The factor 0.9 leaves
    // room for the error of moving in frame-sized steps, so y must be below about 8.9.
    EXPECT_LT(p.position.y, 10.f - 0.5f * 9.81f * 0.25f * 0.9f);
    EXPECT_NEAR(p.remainingLifetime, 0.5f, 1e-4f);
    // With 0.5 s left, 25 frames would end right on the limit; the extra frame keeps rounding from
    // leaving a particle alive.
    dg::Engine::Step(26);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying()) << "a looping system goes on emitting (at rate 0)";
}

TEST_F(ParticleTest, StopLetsParticlesPlayOutAndClearEmptiesAtOnce) {
    dg::ParticleSystem* ps = Make();
    ps->emission.rateOverTime = 50.f;
    ps->Play();
    dg::Engine::Step(10);
    int n = ps->particleCount();
    // 10 frames are 0.2 s, so about 10 particles are due; the loose bound only makes sure there is
    // something to stop.
    EXPECT_GT(n, 5);
    ps->Stop();
    // A stopped system counts as playing while particles are still alive; only emission has ended.
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive());
    // The oldest particle is about 0.3 s old after these frames, well short of its 1 s life, so
    // the count can change only if something new is emitted.
    dg::Engine::Step(5);
    EXPECT_EQ(ps->particleCount(), n) << "no new particles after Stop";
    // 60 frames are 1.2 s, more than a full lifetime, and the system goes to stopped by itself
    // once the last particle is gone.
    dg::Engine::Step(60);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    dg::Engine::Step(10);
    ps->Pause();
    int paused = ps->particleCount();
    float age = ps->particles()[0].remainingLifetime;
    // Ten frames would age a running system by 0.2 s and add about 10 particles, so both equal
    // values show that the pause holds.
    dg::Engine::Step(10);
    EXPECT_EQ(ps->particleCount(), paused);
    EXPECT_FLOAT_EQ(ps->particles()[0].remainingLifetime, age);
    ps->Stop(true, dg::ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, AOneShotEndsAfterItsDurationAndTimeScaleZeroFreezesIt) {
    dg::ParticleSystem* ps = Make();
    ps->main.loop = false;
    ps->main.duration = 0.2f;
    ps->main.startLifetime = 0.1f;
    ps->emission.rateOverTime = 100.f;
    ps->Play();
    dg::Time::set_timeScale(0.f);
    // At 100 a second these frames would emit about 20 particles if the system ran on unscaled
    // time.
    dg::Engine::Step(10);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FLOAT_EQ(ps->time(), 0.f);
    dg::Time::set_timeScale(1.f);
    // 11 frames are 0.22 s, just past the duration. A system that does not loop holds its time at
    // 0.2 instead of running on.
    dg::Engine::Step(11);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_FLOAT_EQ(ps->time(), 0.2f);
    // Another 0.2 s outlasts the 0.1 s lifetime of the last particles, and only then is the system
    // stopped.
    dg::Engine::Step(10);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, ChildrenFollowPlayAndStopAndSwitchingOffClears) {
    dg::ParticleSystem* parent = Make("Parent");
    dg::ParticleSystem* child = Make("Child");
    // The link must exist before Play, which reaches the systems below the parent at the time of
    // the call.
    child->transform()->SetParent(parent->transform());
    parent->Play();
    EXPECT_TRUE(child->isPlaying());
    parent->Play(false);
    // False leaves the children out, so the child goes on playing although its parent has been
    // stopped.
    parent->Stop(false);
    EXPECT_TRUE(child->isPlaying());
    // Particles are needed first, or the count of 0 after switching off and on would prove
    // nothing.
    child->Emit(4);
    child->gameObject()->SetActive(false);
    child->gameObject()->SetActive(true);
    EXPECT_EQ(child->particleCount(), 0);
}

TEST_F(ParticleTest, ParticlesCanBeReadWrittenAndEmittedOneByOne) {
    dg::ParticleSystem* ps = Make();
    ps->main.maxParticles = 5;
    dg::ParticleSystem::EmitParams params;
    params.position = dg::Vector3(1, 2, 3);
    params.startColor = dg::Color::red();
    params.startLifetime = 4.f;
    ps->Emit(params, 8);
    EXPECT_EQ(ps->particleCount(), 5) << "capped at maxParticles";
    std::vector<dg::Particle> list;
    ASSERT_EQ(ps->GetParticles(list), 5);
    EXPECT_EQ(list[0].position, dg::Vector3(1, 2, 3));
    EXPECT_EQ(list[0].startColor, dg::Color32(255, 0, 0, 255));
    list[1].remainingLifetime = 0.f; // dead: dropped on the way in
    list[2].position = dg::Vector3(9, 9, 9);
    // Only the first 3 of the 5 entries are taken. The second is dead, so 2 remain in their old
    // order and the entry moved to (9,9,9) ends up at index 1.
    ps->SetParticles(list, 3);
    ASSERT_EQ(ps->particleCount(), 2);
    EXPECT_EQ(ps->particles()[1].position, dg::Vector3(9, 9, 9));
}

// A burst folds only its new particles into the box; the box must stay the one a fold over every live particle
// gives, to the bit, whatever happened between the bursts.
TEST_F(ParticleTest, TheBoxAfterBurstsIsTheWholeFoldsEvenAfterAMoveOrAnEdit) {
    struct Case {
        const char* name;
        dg::ParticleSystemSimulationSpace space;
        bool moveBetween;  // the system is carried to each burst's place, as a pooled impact is
        bool editBetween;  // a particle is pushed through the mutable list between bursts
    };
    const Case cases[] = {
        {"world space, standing", dg::ParticleSystemSimulationSpace::World, false, false},
        {"world space, carried", dg::ParticleSystemSimulationSpace::World, true, false},
        {"local space, standing", dg::ParticleSystemSimulationSpace::Local, false, false},
        {"local space, carried", dg::ParticleSystemSimulationSpace::Local, true, false},
        {"world space, edited", dg::ParticleSystemSimulationSpace::World, false, true},
        {"local space, edited", dg::ParticleSystemSimulationSpace::Local, false, true},
    };
    for (const Case& c : cases) {
        dg::ParticleSystem* ps = Make(c.name);
        ps->main.simulationSpace = c.space;
        // Well above the 25 particles emitted in all, so the cap never cuts a burst short.
        ps->main.maxParticles = 100;
        ps->shape.enabled = true; // each particle at its own place in the sphere
        ps->shape.shapeType = dg::ParticleSystemShapeType::Sphere;
        ps->shape.radius = 0.5f;
        ps->transform()->set_localRotation(dg::Quaternion::Euler(10.f, 30.f, 0.f));
        for (int burst = 0; burst < 5; ++burst) {
            // By the last burst the system stands at (12, 1, -6). World space particles stay where
            // they were emitted, while local ones travel with it, so a box kept from before the
            // move must suit both.
            if (c.moveBetween) ps->transform()->set_position(dg::Vector3(3.f * burst, 0.25f * burst, -1.5f * burst));
            // The first burst has nothing to edit. After that the same particle goes to x = -19,
            // -18, -17 and -16, so the old extreme falls away each time; a box that could only
            // grow would still reach -19.
            if (c.editBetween && ps->particleCount() > 0)
                ps->mutableParticles()[0].position = dg::Vector3(-20.f + static_cast<float>(burst), 7.f, 0.f);
            ps->Emit(3 + burst);
        }
        // Taken before SetParticles, which replaces the list and with it the box built up burst by
        // burst.
        const dg::Bounds folded = ps->particleBounds();
        std::vector<dg::Particle> list;
        ps->GetParticles(list);
        ps->SetParticles(list); // the same particles, folded whole
        const dg::Bounds whole = ps->particleBounds();
        for (int k = 0; k < 3; ++k) {
            // Single floats are compared exactly, axis by axis, so that no tolerance can hide a
            // difference in the last bit.
            EXPECT_EQ(folded.center[k], whole.center[k]) << c.name << ", axis " << k;
            EXPECT_EQ(folded.extents[k], whole.extents[k]) << c.name << ", axis " << k;
        }
        // The bursts add 3, 4, 5, 6 and 7 particles, and no frame is stepped between them, so none
        // has aged or died.
        EXPECT_EQ(ps->particleCount(), 25) << c.name;
    }
}

TEST_F(ParticleTest, ColourAndSizeFollowTheLifetimeCurves) {
    dg::ParticleSystem* ps = Make();
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = {{0.f, dg::Color(1, 1, 1, 1)}, {1.f, dg::Color(1, 0, 0, 0)}};
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = {{0.f, 1.f}, {1.f, 3.f}};
    // This particle was never emitted; colour and size are worked out from its own fields and the
    // system's curves alone.
    dg::Particle p;
    p.startLifetime = 2.f;
    // With 1 of 2 seconds left it is halfway through its life: green and alpha fall from 1 to 0.5,
    // and the size curve gives 2, which times the start size of 2 makes 4.
    p.remainingLifetime = 1.f;
    p.startSize = 2.f;
    p.startColor = dg::Color32(255, 255, 255, 255);
    dg::Color c = ps->CurrentColor(p);
    EXPECT_NEAR(c.g, 0.5f, 1e-5f);
    EXPECT_NEAR(c.a, 0.5f, 1e-5f);
    EXPECT_NEAR(ps->CurrentSize(p), 4.f, 1e-5f);
}

TEST_F(ParticleTest, EmissionIsReproducibleAndLeavesTheGameRandomSequenceAlone) {
    auto run = [this] {
        dg::Engine::Reset();
        // The game's generator is seeded before the system is made, so a draw made while creating,
        // starting or stepping it would show in the number returned at the end.
        dg::Random::InitState(7);
        dg::ParticleSystem* ps = Make();
        ps->main.randomSeed = 99;
        ps->shape.enabled = true;
        // A range of speeds makes each particle need random numbers; with fixed values the two
        // runs would agree whatever the seed did.
        ps->main.startSpeed = dg::MinMaxCurve(1.f, 5.f);
        ps->emission.rateOverTime = 100.f;
        ps->Play();
        dg::Engine::Step(5);
        std::vector<dg::Particle> out;
        ps->GetParticles(out);
        return std::make_pair(out, dg::Random::NextUInt());
    };
    auto [a, ra] = run();
    auto [b, rb] = run();
    ASSERT_EQ(a.size(), b.size());
    // The loop below would pass without comparing anything if both runs were empty.
    ASSERT_FALSE(a.empty());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position) << i;
    // The same seed with no particles in between gives the number that run() must have drawn.
    dg::Random::InitState(7);
    EXPECT_EQ(ra, dg::Random::NextUInt()) << "particles must not draw from the game's generator";
    EXPECT_EQ(ra, rb);
}

TEST_F(ParticleTest, ScenesAuthorTheModulesAndTheRendererIsAddedAndDrawsQuads) {
    MakeCamera();
    // The count [3, 3] is a range with equal ends, so it always yields 3 and the numbers below can
    // be exact. playOnAwake is not set, and the test never calls Play, so the system has to start
    // by itself.
    auto t = dg::Template::FromJson(nlohmann::json::parse(R"({"name": "Smoke", "components": [
        {"type": "ParticleSystem",
         "main": {"startLifetime": [1, 2], "startSpeed": 0, "startColor": {"min": "#FF0000", "max": "#0000FF"},
                  "simulationSpace": "World"},
         "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": [3, 3]}]},
         "shape": {"shapeType": "Sphere", "radius": 0.5},
         "sizeOverLifetime": {"enabled": true, "size": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}}]})"),
                                    "Prefab/Smoke");
    dg::GameObject* g = dg::Instantiate(t);
    EXPECT_TRUE(t->errors().empty()) << t->errors().front();
    auto* ps = g->GetComponent<dg::ParticleSystem>();
    EXPECT_EQ(ps->main.simulationSpace, dg::ParticleSystemSimulationSpace::World);
    EXPECT_FLOAT_EQ(ps->main.startLifetime.constantMax, 2.f);
    // The template lists only the ParticleSystem; the renderer comes along with it.
    auto* psr = g->GetComponent<dg::ParticleSystemRenderer>();
    ASSERT_TRUE(psr);
    dg::Engine::Step();
    EXPECT_EQ(ps->particleCount(), 3);
    ASSERT_EQ(backend->views.size(), 1u);
    const auto& plan = backend->views[0].plan;
    // All three particles go into one transparent draw, not one draw each.
    ASSERT_EQ(plan.transparent.size(), 1u);
    // Each quad is two triangles: 3 * 6 = 18 indices over 3 * 4 = 12 vertices.
    EXPECT_EQ(plan.transparent[0].indexCount, 18u) << "three quads";
    EXPECT_EQ(plan.vertices.size(), 12u);
    EXPECT_EQ(dg::Graphics::lastFrameStats().particles, 3);
}

} // namespace
