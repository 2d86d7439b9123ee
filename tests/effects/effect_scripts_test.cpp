// The effect scripts and the code-driven effects, run frame by frame: delays in game and real time, the tracer,
// the blood bursts, the burst switch-off, lightning, rings, digit popups and the radial blur's material.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "battle_view/Eff_BulletTrail.h"
#include "battle_view/EffectScripts.h"
#include "battle_view/HitEffects.h"
#include "battle_view/LighttingEffect.h"
#include "battle_view/ParticleActivatonController.h"
#include "battle_view/ProceduralEffects.h"
#include "battle_view/RadialBlurFilter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"
#include "support/EngineFixture.h"

namespace {

using namespace KelProject;

// A system that emits only when told to (the hit effects' and procedural effects' kind).
dg::ParticleSystem* QuietSystem(const std::string& name, dg::Transform* parent = nullptr) {
    dg::GameObject* go = dg::GameObject::Create(name);
    // The false keeps the local placement, so the system sits at its parent's origin instead of
    // holding its world position.
    if (parent) go->transform()->SetParent(parent, false);
    auto* ps = go->AddComponent<dg::ParticleSystem>();
    ps->emission.rateOverTime = 0.f;
    // One second outlasts the short runs below, so a count taken after a few frames still includes
    // what was emitted at the start. Tests that need a quicker death shorten it before they emit.
    ps->main.startLifetime = 1.f;
    ps->main.simulationSpace = dg::ParticleSystemSimulationSpace::World;
    // Stopping with a clear leaves the count at 0, so the exact particle counts in the tests come
    // from the code under test alone.
    ps->Stop(true, dg::ParticleSystemStopBehavior::StopEmittingAndClear); // waits for its caller
    return ps;
}

using EffectScriptsTest = testing_support::EngineTest;

TEST_F(EffectScriptsTest, ADelayedParticleEffectStartsAtItsDelay) {
    testing_support::TempDir assets;
    assets.Write("Effects/Delayed.json", R"({"name": "Delayed", "components": [{"type": "ParticleSystem",
        "main": {"loop": false, "duration": 1, "startLifetime": 1}, "emission": {"rateOverTime": 0,
        "bursts": [{"time": 0, "count": 6}]}}]})");
    dg::Resources::SetAssetRoot(assets.path());
    dg::GameObject* host = dg::GameObject::Create("Host");
    host->transform()->set_position(dg::Vector3(3.f, 0.f, 0.f));
    auto* play = host->AddComponent<playEF>();
    play->Effect = "Effects/Delayed";
    play->DelayPlay = 0.5f;
    dg::Engine::Step(24); // 0.48 s
    EXPECT_EQ(host->transform()->childCount(), 0);
    dg::Engine::Step(3); // the wait began at the component's start, in the first frame
    ASSERT_EQ(host->transform()->childCount(), 1);
    dg::Transform* child = host->transform()->GetChild(0);
    EXPECT_FLOAT_EQ(child->position().x, 3.f) << "made at the component's place";
    // The effect object exists already, but its burst is emitted when its own particle system is
    // next updated, hence one more frame before the count.
    dg::Engine::Step();
    EXPECT_EQ(child->gameObject()->GetComponent<dg::ParticleSystem>()->particleCount(), 6);
}

TEST_F(EffectScriptsTest, ARandomDelayIsDrawnBetweenItsBounds) {
    testing_support::TempDir assets;
    // A bare object without components is enough, since the test only counts children.
    assets.Write("Effects/Dot.json", R"({"name": "Dot"})");
    dg::Resources::SetAssetRoot(assets.path());
    auto* play = dg::GameObject::Create("Host")->AddComponent<playEF>();
    play->Effect = "Effects/Dot";
    play->RandomPlay = true;
    play->RandomFrom = 0.2f;
    play->RandlomTo = 0.3f;
    // The delay is drawn when the component starts, so the first frame has to run before DelayPlay
    // holds the drawn value.
    dg::Engine::Step();
    EXPECT_GE(play->DelayPlay, 0.2f);
    EXPECT_LE(play->DelayPlay, 0.3f);
    dg::Engine::Step(9); // 0.2 s
    const int before = play->transform()->childCount();
    dg::Engine::Step(6); // 0.32 s
    // The two counts are added. An effect already there at the first look is counted twice and
    // gives 2; one made between the looks gives 0 + 1 = 1. The last look at 0.32 s lies beyond the
    // upper bound of 0.3 s, so the effect must exist by then.
    EXPECT_EQ(before + play->transform()->childCount(), play->DelayPlay <= 0.2f ? 2 : 1);
}

TEST_F(EffectScriptsTest, TheRealTimeDestroyIgnoresThePause) {
    dg::GameObject* go = dg::GameObject::Create("Banner");
    go->AddComponent<DestroyIgnoreTimeScale>();
    dg::Ref<dg::GameObject> ref(go);
    dg::Time::set_timeScale(0.f);
    // No duration is set on the component. The two looks, at 9.9 s and at 10.1 s, bracket its own
    // 10 s. With the time scale at 0, a wait in game time would never end.
    dg::Engine::Step(495); // 9.9 s of real time
    EXPECT_TRUE(ref);
    dg::Engine::Step(10);
    EXPECT_FALSE(ref);
}

TEST_F(EffectScriptsTest, TheBossDeathSequenceWithOnlyItsSecondEffectSpawnsThatAfterItsDelay) {
    testing_support::TempDir assets;
    assets.Write("Effects/Boss/Blast.json", R"({"name": "Blast"})");
    dg::Resources::SetAssetRoot(assets.path());
    dg::GameObject* boss = dg::GameObject::Create("Boss");
    dg::GameObject* anchor = dg::GameObject::Create("Anchor");
    // Only the fields of the second effect are filled in. The sequence has to pass over the empty
    // first effect and still reach the second.
    auto* seq = boss->AddComponent<SC_EF_LoadEF_01>();
    seq->Effect2 = "Effects/Boss/Blast";
    seq->PosEffect2 = dg::Ref<dg::GameObject>(anchor);
    seq->DelayEffect2 = 0.3f;
    dg::Engine::Step();
    // Raising this flag on a component that has already started sets the sequence off. The script
    // lowers it again itself, as the last check shows.
    seq->batAanim = true;
    // 15 frames are just 0.3 s, but the wait begins inside the first of them, so the effect is not
    // due yet. Two more frames bring it.
    dg::Engine::Step(15);
    EXPECT_EQ(anchor->transform()->childCount(), 0);
    dg::Engine::Step(2);
    ASSERT_EQ(anchor->transform()->childCount(), 1);
    EXPECT_EQ(anchor->transform()->GetChild(0)->localPosition(), dg::Vector3::zero());
    EXPECT_EQ(boss->transform()->localScale(), dg::Vector3::one()) << "only the first effect shrinks the boss";
    EXPECT_FALSE(seq->batAanim);
}

TEST_F(EffectScriptsTest, ASpinTurnsAQuarterTurnASecondOneWayOrTheOther) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // Each seed gets an empty scene, and the seed is set before the component starts, because
        // the start draws the direction.
        dg::Engine::Reset();
        dg::Random::InitState(seed);
        auto* spin = dg::GameObject::Create("Fan")->AddComponent<MyRotation>();
        spin->rot = dg::Vector3(0.f, 90.f, 0.f);
        // 50 frames of 0.02 s at 90 degrees a second turn the object by 90 degrees, so its forward
        // goes from (0, 0, 1) to (1, 0, 0) or (-1, 0, 0).
        dg::Engine::Step(51); // the start, then 1 s
        const dg::Vector3 f = spin->transform()->forward();
        EXPECT_NEAR(std::abs(f.x), 1.f, 1e-3f) << seed;
        // The drawn direction is kept in the sign of rot.y, so the component changes its own
        // field. The check reads the sign back and does not demand that the six seeds cover both
        // directions.
        EXPECT_NEAR(f.x, spin->rot.y > 0.f ? 1.f : -1.f, 1e-3f) << seed;
    }
}

// ---- hit effects --------------------------------------------------------------------------------------------

TEST_F(EffectScriptsTest, TheFarBloodBurstPlaysWithoutItsSplash) {
    struct Case {
        const char* name;
        bool far;
    } cases[] = {{"near", false}, {"far", true}};
    for (const Case& c : cases) {
        dg::Engine::Reset();
        dg::GameObject* root = dg::GameObject::Create("Blood");
        // The far effect derives from the near one, so both run through the same base pointer, and
        // Play has to dispatch to the derived class for the splash to stay off.
        Eff_BeShot_01* eff = c.far ? root->AddComponent<Eff_BeShot_02>() : root->AddComponent<Eff_BeShot_01>();
        eff->bloodSplatPlacer = ParticleRef(QuietSystem("placer", root->transform()));
        eff->splashyBloodDrops = ParticleRef(QuietSystem("drops", root->transform()));
        eff->splash = ParticleRef(QuietSystem("splash", root->transform()));
        eff->Play();
        EXPECT_TRUE(eff->bloodSplatPlacer->isPlaying()) << c.name;
        EXPECT_TRUE(eff->splashyBloodDrops->isPlaying()) << c.name;
        EXPECT_EQ(eff->splash->isPlaying(), !c.far) << c.name;
        eff->Emit();
        EXPECT_EQ(eff->splashyBloodDrops->particleCount(), 5) << c.name;
        // Emit gives one splash particle in both cases, so the far variant differs in Play only.
        // No frame has run since Play, so the counts are those of this one Emit.
        EXPECT_EQ(eff->splash->particleCount(), 1) << c.name;
    }
}

TEST_F(EffectScriptsTest, ATracerLivesAsLongAsItsFlightAndTakesTheSkinColour) {
    dg::GameObject* root = dg::GameObject::Create("Eff_BulletTrail");
    auto* tracer = root->AddComponent<Eff_BulletTrail>();
    dg::ParticleSystem* ps = QuietSystem("trail", root->transform());
    auto* renderer = ps->GetComponent<dg::ParticleSystemRenderer>();
    ASSERT_NE(renderer, nullptr);
    ps->shape.enabled = false; // the tracer template's: every particle straight ahead
    tracer->trail = dg::Ref<dg::ParticleSystem>(ps);
    // Lets the tracer's start run before the first Emit.
    dg::Engine::Step();
    tracer->Emit(dg::Vector3(0.f, 0.f, 30.f), 30.f, 300.f, 0.01f, false);
    ASSERT_EQ(ps->particleCount(), 1);
    // The lifetime is distance over speed, 30 / 300 = 0.1 s, so the streak dies as it reaches the
    // target.
    EXPECT_FLOAT_EQ(ps->particles()[0].startLifetime, 0.1f);
    EXPECT_FLOAT_EQ(renderer->lengthScale, 4.f);
    EXPECT_GT(ps->particles()[0].velocity.z, 299.f) << "flies towards the target";

    // A colour text needs exactly four numbers parted by colons, red, green, blue and alpha from 0
    // to 255, each divided by 255: 128 becomes about 0.502. Too few parts, too many, an empty text
    // or a letter gives the default colour as a whole; no part of a bad text is used.
    struct Case {
        const char* text;
        dg::Color expected;
    } cases[] = {
        {"255:0:0:128", {1.f, 0.f, 0.f, 128.f / 255.f}},
        {"255:0:0", Eff_BulletTrail::DEFAULT_COLOR},
        {"", Eff_BulletTrail::DEFAULT_COLOR},
        {"1:2:3:4:5", Eff_BulletTrail::DEFAULT_COLOR},
        {"a:0:0:255", Eff_BulletTrail::DEFAULT_COLOR},
        {"0:255:0:255", {0.f, 1.f, 0.f, 1.f}},
    };
    for (const Case& c : cases) {
        tracer->SetColor("0:0:255:255"); // something else first, so a fallback shows
        tracer->SetColor(c.text);
        const dg::Color got = ps->main.startColor.colorMin;
        EXPECT_NEAR(got.r, c.expected.r, 1e-4f) << c.text;
        EXPECT_NEAR(got.g, c.expected.g, 1e-4f) << c.text;
        EXPECT_NEAR(got.b, c.expected.b, 1e-4f) << c.text;
        EXPECT_NEAR(got.a, c.expected.a, 1e-3f) << c.text;
    }
}

TEST_F(EffectScriptsTest, ABurstSwitchedOnIsSwitchedOffOnceItsParticlesHaveDied) {
    auto* controller = dg::GameObject::Create("Controller")->AddComponent<ParticleActivatonController>();
    dg::ParticleSystem* shards = QuietSystem("shards");
    shards->main.startLifetime = 0.1f;
    // Switched off first, so the check after Active shows that the controller switches the object
    // on and not that it was on already.
    shards->gameObject()->SetActive(false);
    controller->Active(shards);
    EXPECT_TRUE(shards->gameObject()->activeSelf());
    // Emitted by hand, as the system is quiet. With no living particle the controller would have
    // nothing to wait for.
    shards->Emit(3);
    dg::Engine::Step(3); // 0.06 s: still falling
    EXPECT_TRUE(shards->gameObject()->activeSelf());
    dg::Engine::Step(4); // dead by 0.1 s; the controller's next frame switches it off
    EXPECT_FALSE(shards->gameObject()->activeSelf());
    // The finished system also leaves the controller's list, so later frames no longer look at it.
    EXPECT_TRUE(controller->particleSystem.empty());
}

TEST_F(EffectScriptsTest, ASplashIndexBeyondAnEntrysColoursLeavesItAlone) {
    auto* splash = dg::GameObject::Create("Splash")->AddComponent<EnviromenSplashSetColor>();
    dg::ParticleSystem* a = QuietSystem("a");
    dg::ParticleSystem* b = QuietSystem("b");
    splash->ParticlesColor = {{ParticleRef(a), {dg::Color(1, 0, 0, 1), dg::Color(0, 1, 0, 1), dg::Color(0, 0, 1, 1)}},
                              {ParticleRef(b), {dg::Color(1, 0, 0, 1), dg::Color(0, 1, 0, 1), dg::Color(0, 0, 1, 1),
                                                dg::Color(1, 1, 0, 1)}}};
    // Index 3 is the fourth colour. Entry b has four and turns yellow; entry a has three, with 2
    // as its last index, and keeps the white it started with.
    splash->SetColor(3);
    EXPECT_EQ(a->main.startColor.colorMin, dg::Color::white());
    EXPECT_EQ(b->main.startColor.colorMin, dg::Color(1, 1, 0, 1));
    // This overload takes the colour from the text. The first entry's own colour 0 is red, so the
    // blue can only have come from the text.
    splash->SetColor("0:0:255:255", 0);
    EXPECT_EQ(a->main.startColor.colorMin, dg::Color(0, 0, 1, 1));
}

// ---- lightning, rings, digits -------------------------------------------------------------------------------

struct Bolt {
    // Plain pointers into the scene, which owns the objects. They are dead after Engine::Reset, so
    // a loop that resets has to make a new bolt each time.
    LighttingEffect* effect;
    dg::LineRenderer* line;
    dg::ParticleSystem* glow;
};
// Builds the least a bolt needs: the effect and its line on one object and a quiet glow system as
// a child, joined through the effect's two references. No frame is run, since StartAction draws
// the bolt inside the call.
Bolt MakeBolt() {
    dg::GameObject* go = dg::GameObject::Create("Lightning");
    auto* effect = go->AddComponent<LighttingEffect>();
    auto* line = go->AddComponent<dg::LineRenderer>();
    dg::ParticleSystem* glow = QuietSystem("Glow", go->transform());
    effect->LightingMesh = dg::Ref<dg::LineRenderer>(line);
    effect->Glow = dg::Ref<dg::ParticleSystem>(glow);
    return {effect, line, glow};
}

TEST_F(EffectScriptsTest, ABoltHasOneSegmentPerUnitOfDisplacementAndEndsAtItsEnd) {
    // The displacement is halved as a whole number until it reaches 1, and each halving doubles
    // the pieces. 16 goes 8, 4, 2, 1: four halvings, 16 pieces, 17 vertices. 5 goes 2, 1: two
    // halvings, 4 pieces, 5 vertices. 1 is not halved and stays one straight piece.
    struct Case {
        std::int32_t displace;
        int vertices;
    } cases[] = {{1, 2}, {2, 3}, {16, 17}, {5, 5}}; // 5 halves to 2, then 1: four pieces
    for (const Case& c : cases) {
        dg::Engine::Reset();
        Bolt b = MakeBolt();
        b.effect->TotalDisplace = c.displace;
        const dg::Vector3 begin(0, 0, 0), end(0, 0, 10);
        b.effect->StartAction(begin, end);
        ASSERT_EQ(b.line->positionCount(), c.vertices) << c.displace;
        EXPECT_EQ(b.line->GetPosition(0), begin) << c.displace;
        EXPECT_EQ(b.line->GetPosition(c.vertices - 1), end) << c.displace;
        EXPECT_EQ(b.glow->particleCount(), c.vertices - 1) << "one glow a joint, " << c.displace;
        for (const dg::Particle& p : b.glow->particles()) {
            EXPECT_FLOAT_EQ(p.startLifetime, 0.18f);
            EXPECT_EQ(p.velocity, dg::Vector3::zero());
            EXPECT_GE(p.startSize, 0.7f);
            EXPECT_LE(p.startSize, 1.f);
        }
        // The joints wander off the straight line by at most the displacement range.
        for (int i = 1; i + 1 < c.vertices; ++i) EXPECT_LT(std::abs(b.line->GetPosition(i).x), 0.12f * c.displace * 2);
    }
}

TEST_F(EffectScriptsTest, ABoltAlongAChainEndsAtItsLastPoint) {
    Bolt b = MakeBolt();
    b.effect->TotalDisplace = 4;
    for (float z : {0.f, 5.f, 9.f}) {
        dg::GameObject* p = dg::GameObject::Create("Link");
        p->transform()->set_localPosition(dg::Vector3(0, 0, z));
        b.effect->PosChain.emplace_back(p->transform());
    }
    // With a chain set, the two points passed in are ignored. They lie far off at x 100 and 200,
    // so any use of them would show in the positions below.
    b.effect->StartAction(dg::Vector3(100, 0, 0), dg::Vector3(200, 0, 0));
    // A displacement of 4 gives 4 pieces a link. The joint shared by the two links is stored once,
    // so the chain points sit at vertices 0, 4 and 8.
    ASSERT_EQ(b.line->positionCount(), 9) << "two pieces of four, then the end";
    EXPECT_EQ(b.line->GetPosition(0), dg::Vector3(0, 0, 0));
    EXPECT_EQ(b.line->GetPosition(4), dg::Vector3(0, 0, 5));
    EXPECT_EQ(b.line->GetPosition(8), dg::Vector3(0, 0, 9));
}

TEST_F(EffectScriptsTest, ABoltFadesOutInAFifthOfASecond) {
    Bolt b = MakeBolt();
    b.effect->StartAction(dg::Vector3(0, 0, 0), dg::Vector3(0, 0, 10));
    EXPECT_FLOAT_EQ(b.line->startColor.a, 1.f);
    dg::Engine::Step(5); // 0.1 s
    EXPECT_NEAR(b.line->startColor.a, 0.5f, 0.02f);
    EXPECT_NEAR(b.line->endColor.a, 0.5f, 0.02f);
    // 11 frames make 0.22 s, past the fade's 0.2 s. The exact comparison with 0 catches an alpha
    // that runs on into negative values.
    dg::Engine::Step(6);
    EXPECT_EQ(b.line->startColor.a, 0.f) << "clear at the end, never below";
    // The same object is used again while fully faded, as a pooled bolt would be, so StartAction
    // has to restore the alpha and the fade's clock.
    b.effect->StartAction(dg::Vector3(0, 0, 0), dg::Vector3(0, 0, 10));
    EXPECT_FLOAT_EQ(b.line->endColor.a, 1.f) << "a new bolt restarts the fade";
}

TEST_F(EffectScriptsTest, TheRingsEmitOnTheirFirstStepWithoutADelay) {
    dg::GameObject* gun = dg::GameObject::Create("Ring");
    auto* ring = gun->AddComponent<EF_GunSoundRing_01>();
    dg::ParticleSystem* ps = QuietSystem("Main", gun->transform());
    ring->MainPar = dg::Ref<dg::ParticleSystem>(ps);
    for (float x : {-1.f, 1.f}) {
        dg::GameObject* p = dg::GameObject::Create("Point");
        p->transform()->set_localPosition(dg::Vector3(x, 2.f, 7.f));
        ring->Poss.emplace_back(p->transform());
    }
    ring->delay = 0;
    // Three steps, each putting one particle at each of the two points.
    ring->ParCount = 3;
    ring->Play();
    dg::Engine::Step(6); // 0.12 s: one step
    ASSERT_EQ(ps->particleCount(), 2);
    // x and y come from the second point, while its z of 7 is replaced by the step's own depth,
    // 0.01 for the first.
    EXPECT_EQ(ps->particles()[1].position, dg::Vector3(1.f, 2.f, 0.01f)) << "z from the step, not the point";
    EXPECT_EQ(ps->particles()[0].startColor, dg::Color32(255, 0, 0, 255));
    dg::Engine::Step(30);
    // 3 steps times 2 points. After 36 frames, 0.72 s, the first particles are still within the
    // system's 1 s lifetime, so the count holds everything emitted, and playing has dropped by
    // itself.
    EXPECT_EQ(ps->particleCount(), 6);
    EXPECT_FALSE(ring->playing);
}

TEST_F(EffectScriptsTest, TheDigitPopupShowsFourDigitsAndItsLabel) {
    dg::GameObject* root = dg::GameObject::Create("Popup");
    auto* popup = root->AddComponent<ParNumControler>();
    // The array index is the digit itself: system n7 draws each 7, whatever its place in the
    // number.
    for (int d = 0; d < 10; ++d)
        popup->numParticles[static_cast<std::size_t>(d)] =
            dg::Ref<dg::ParticleSystem>(QuietSystem("n" + std::to_string(d), root->transform()));
    popup->subMoney = dg::Ref<dg::ParticleSystem>(QuietSystem("money", root->transform()));
    popup->Space = 0.5f;
    // Five digits go in and only the lower four are shown, so 12345 appears as 2345 with the
    // leading 1 dropped.
    popup->Play(ePopup::SubMoney, 12345);
    EXPECT_EQ(popup->subMoney->particleCount(), 1);
    EXPECT_FLOAT_EQ(popup->subMoney->particles()[0].startSize, 0.5f);
    int shown = 0;
    for (int d = 0; d < 10; ++d) shown += popup->numParticles[static_cast<std::size_t>(d)]->particleCount();
    EXPECT_EQ(shown, 4);
    // 2345: the thousands at the first place, the units at the fourth.
    EXPECT_FLOAT_EQ(popup->numParticles[2]->particles()[0].position.x, 0.f);
    // Places are Space apart from x 0 on: 2 at 0, 3 at 0.5, 4 at 1 and 5 at 1.5.
    EXPECT_FLOAT_EQ(popup->numParticles[3]->particles()[0].position.x, 0.5f);
    EXPECT_FLOAT_EQ(popup->numParticles[5]->particles()[0].position.x, 1.5f);
    // Written as a subtraction because 2147483648 does not fit an int literal. Its absolute value
    // does not fit either, so the digits 3648 have to be taken without a plain negation in 32
    // bits.
    popup->Play(ePopup::Fatal, -2147483647 - 1); // the most negative value still has four digits
    shown = 0;
    for (int d = 0; d < 10; ++d) shown += popup->numParticles[static_cast<std::size_t>(d)]->particleCount();
    // No frame has run, so the four digits of the first call are still alive and the second call
    // adds four.
    EXPECT_EQ(shown, 8);
}

// ---- radial blur ----------------------------------------------------------------------------------------------

TEST_F(EffectScriptsTest, TheRadialBlurCarriesItsValuesIntoEachImage) {
    dg::GameObject* cam = dg::GameObject::Create("Main Camera");
    cam->AddComponent<dg::Camera>();
    auto* blur = cam->AddComponent<RadialBlurFilter>();
    EXPECT_EQ(blur->material(), nullptr) << "no material before its start";
    dg::Engine::Step();
    ASSERT_NE(blur->material(), nullptr);
    EXPECT_EQ(blur->material()->shader(), "IE/RadialBlurFilter");
    EXPECT_FLOAT_EQ(blur->material()->GetFloat("_SampleDist"), 1.f);
    EXPECT_FLOAT_EQ(blur->material()->GetFloat("_SampleStrength"), 2.2f);
    // Driven over time (the slow motion eases it in): each image takes the values of its frame.
    const int before = blur->imagesRendered();
    for (int frame = 1; frame <= 5; ++frame) {
        // The fields are set before the frame runs and read when its image is drawn, so the
        // material holds the values of the same frame, not those of the one before.
        blur->SampleStrength = 0.5f * static_cast<float>(frame);
        blur->SampleDist = 1.f + 0.1f * static_cast<float>(frame);
        dg::Engine::Step();
        EXPECT_FLOAT_EQ(blur->material()->GetFloat("_SampleStrength"), 0.5f * static_cast<float>(frame)) << frame;
        EXPECT_FLOAT_EQ(blur->material()->GetFloat("_SampleDist"), 1.f + 0.1f * static_cast<float>(frame)) << frame;
    }
    EXPECT_EQ(blur->imagesRendered() - before, 5) << "one image a frame for a mono camera";
    ASSERT_EQ(dg::ImageEffect::EffectsOf(*cam->GetComponent<dg::Camera>()).size(), 1u);
    blur->set_enabled(false);
    blur->SampleStrength = 9.f;
    dg::Engine::Step();
    // The strength is still 0.5 * 5 = 2.5 from the loop's last frame. The 9 was written to the
    // field but never reached the material.
    EXPECT_FLOAT_EQ(blur->material()->GetFloat("_SampleStrength"), 2.5f) << "a switched-off effect renders nothing";
    EXPECT_TRUE(dg::ImageEffect::EffectsOf(*cam->GetComponent<dg::Camera>()).empty());
}

class BlastBlurTest : public EffectScriptsTest {
protected:
    void SetUp() override {
        EffectScriptsTest::SetUp();
        eye = dg::GameObject::Create("Main Camera");
        // Nothing hands the blast a camera. The tag marks this one as the main camera, and it is
        // the object on which Filter looks for the result.
        eye->set_tag("MainCamera");
        camera = eye->AddComponent<dg::Camera>();
        dg::Engine::Step();
    }
    // A blast template's object at z metres ahead of the camera, out of the pool (switched on).
    dg::GameObject* Blast(float z) {
        dg::GameObject* go = dg::GameObject::Create("Blast");
        // Kept off until the place and the fields are set, so that switching it on at the end is
        // the first moment the component acts, and it then sees the final values.
        go->SetActive(false);
        go->transform()->set_position(dg::Vector3(0, 0, z));
        auto* blur = go->AddComponent<CameraRadialBlur>();
        blur->duration = 0.5f;
        blur->SampleDist = 0.6f;
        blur->range = 40.f;
        go->SetActive(true);
        return go;
    }
    // Null until a blast has asked for a blur or a test has added a filter itself, so a null here
    // means that no blast has touched the camera.
    RadialBlurFilter* Filter() const { return eye->GetComponent<RadialBlurFilter>(); }
    dg::GameObject* eye = nullptr;
    dg::Camera* camera = nullptr;
};

TEST_F(BlastBlurTest, ANearBlastBlursTheViewAndTheBlurEasesOffAndSwitchesItselfOff) {
    Blast(12.f);
    dg::Engine::Step(2); // the blast's first frame asks; the filter starts in the next
    RadialBlurFilter* blur = Filter();
    ASSERT_NE(blur, nullptr) << "the camera gets a filter";
    EXPECT_TRUE(blur->enabled());
    ASSERT_EQ(dg::ImageEffect::EffectsOf(*camera).size(), 1u) << "and draws its view through it";
    const float first = blur->material()->GetFloat("_SampleDist");
    // The blur starts from the blast's 0.6 and may already have eased a little by the first image,
    // hence a range and not one value.
    EXPECT_GT(first, 0.4f);
    EXPECT_LE(first, 0.6f);
    dg::Engine::Step(10);
    // 10 frames are 0.2 s of the 0.5 s. A straight fall would be near 60 per cent of its start by
    // now, so 0.7 leaves some room.
    EXPECT_LT(blur->material()->GetFloat("_SampleDist"), first * 0.7f) << "easing off";
    dg::Engine::Step(30); // past half a second of real time
    // The filter stays on the camera and is only disabled, so the pointer taken earlier is still
    // good here.
    EXPECT_FALSE(blur->enabled());
    EXPECT_TRUE(dg::ImageEffect::EffectsOf(*camera).empty()) << "the view is sharp again";
}

TEST_F(BlastBlurTest, APrewarmedOrFarBlastBlursNothingAndAStandingBlurStays) {
    // The pool's prewarm hands an instance out and takes it back within one frame.
    dg::GameObject* warm = Blast(5.f);
    // Switched off again before any frame has run, so the blast never gets the first frame in
    // which it would ask for a blur.
    warm->SetActive(false);
    dg::Engine::Step(2);
    EXPECT_EQ(Filter(), nullptr);
    Blast(60.f);
    dg::Engine::Step(2);
    EXPECT_EQ(Filter(), nullptr) << "beyond its range";

    // A blur the camera carries for as long as it is on is not cut short by a blast's pulse.
    auto* standing = eye->AddComponent<RadialBlurFilter>();
    // The standing filter gets its start before the blast arrives, so the blast meets a filter
    // that is already running.
    dg::Engine::Step();
    Blast(10.f);
    // 60 frames are 1.2 s, well past the blast's 0.5 s. A pulse that took over the filter would
    // have switched it off by now, or left its SampleDist away from the standing 1.
    dg::Engine::Step(60);
    EXPECT_TRUE(standing->enabled());
    EXPECT_FLOAT_EQ(standing->SampleDist, 1.f);
}

} // namespace
