// Sampling onto the skeleton: bones by path, rotation and scale tracks, layers and weights, additive states,
// named floats, and bones that are missing or go away.
#include "AnimTest.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace {

using anim_test::AnimTest;
using anim_test::TimeClip;
using dg::AnimationCurve;

class SamplingTest : public AnimTest {
protected:
    std::shared_ptr<dg::AnimationClip> FromJson(const char* text) {
        std::vector<std::string> errors;
        auto c = dg::AnimationClip::FromJson(nlohmann::json::parse(text), "J", errors);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
        return c;
    }
    // The properties a skeletal clip keys on each bone: position and quaternion.
    static constexpr const char* kSkeletonCurves[] = {"localPosition.x", "localPosition.y", "localPosition.z",
                                                      "localRotation.x", "localRotation.y", "localRotation.z",
                                                      "localRotation.w"};
    // "Bone/Spine/Head" below the rig.
    std::pair<dg::Transform*, dg::Transform*> SpineAndHead() {
        auto* spine = dg::GameObject::Create("Spine")->transform();
        spine->SetParent(bone, false);
        auto* head = dg::GameObject::Create("Head")->transform();
        head->SetParent(spine, false);
        return {spine, head};
    }
    // An additive state that changes nothing (the spine's scale x held at 1): on top of any blend it sends the
    // blend down the general path.
    auto QuietAdditive(const char* name) {
        auto c = std::make_shared<dg::AnimationClip>(name);
        c->SetCurve("Bone/Spine", "localScale.x", AnimationCurve::Constant(0, 1, 1.f));
        anim->AddClip(c);
        auto s = anim->GetState(name);
        s->set_blendMode(dg::AnimationBlendMode::Additive);
        return s;
    }
    // Shows the clip at time t alone.
    void Pose(const std::shared_ptr<dg::AnimationClip>& c, float t) {
        anim->AddClip(c, "P");
        auto s = anim->GetState("P");
        s->set_enabled(true);
        s->set_weight(1.f);
        s->set_time(t);
        anim->Sample();
        anim->Stop();
    }
};

// Samples at 0.5, the midpoint of the keys: Euler 0 to 90 gives 45, scale 1 to 3 gives 2, and the
// hand's y goes from 0 to 0.5 while its x and z stay 5 and 7. The root's quaternion averages to
// about (0, 0, 0.354, 0.854), which is 45 degrees about z once normalised. The track for
// "Bone/Nowhere" finds no bone and must not disturb the others.
TEST_F(SamplingTest, BonesAreChildTransformsFoundByPath) {
    auto* spine = dg::GameObject::Create("Spine")->transform();
    spine->SetParent(bone, false);
    auto* hand = dg::GameObject::Create("Hand")->transform();
    hand->SetParent(spine, false);
    hand->set_localPosition({5, 6, 7});
    Pose(FromJson(R"({"tracks": [
        {"path": "Bone/Spine", "property": "localRotation", "keys": [[0, 0, 0, 0], [1, 0, 90, 0]]},
        {"path": "Bone/Spine/Hand", "property": "localPosition.y", "keys": [[0, 0], [1, 1]]},
        {"path": "Bone/Spine/Hand", "property": "localScale", "keys": [[0, 1, 1, 1], [1, 3, 3, 3]]},
        {"path": "", "property": "localRotation", "keys": [[0, 0, 0, 0, 1], [1, 0, 0, 0.7071068, 0.7071068]]},
        {"path": "Bone/Nowhere", "property": "localPosition.x", "keys": [[0, 9], [1, 9]]}
    ]})"), 0.5f);
    EXPECT_NEAR(spine->localEulerAngles().y, 45.f, 1e-3f) << "Euler keys";
    EXPECT_EQ(hand->localPosition(), dg::Vector3(5, 0.5f, 7)) << "components without a track keep their value";
    EXPECT_EQ(hand->localScale(), dg::Vector3(2, 2, 2));
    EXPECT_NEAR(rig->transform()->localEulerAngles().z, 45.f, 1e-3f) << "the path \"\" is the player's object";
}

// The clip times stay at 0, so each clip yields its start value: Low 0, High 10, High2 20, and x
// reads the blend directly. Layer 1 is served first and layer 0 gets the weight left over. With
// High and High2 at 0.25 each, that is 2.5 + 5 from above and 0.5 of Low's 0, so 7.5. At 1 and 1
// the sum passes 1, so the two are normalised to halves: 5 + 10 = 15.
TEST_F(SamplingTest, LayersTakeWeightFromTheTopDown) {
    anim->AddClip(TimeClip("Low", 1.f, dg::WrapMode::Default, 0.f));
    anim->AddClip(TimeClip("High", 1.f, dg::WrapMode::Default, 10.f));
    anim->AddClip(TimeClip("High2", 1.f, dg::WrapMode::Default, 20.f));
    // Drives another object than the bone under test. At full weight on layer 1 it must leave the
    // bone wholly to Low, which shows that the weight left for lower layers is tracked per bone
    // and not per layer.
    anim->AddClip(TimeClip("Other", 1.f, dg::WrapMode::Default, 30.f, "Elsewhere"));
    dg::GameObject::Create("Elsewhere")->transform()->SetParent(rig->transform(), false);
    struct Case {
        const char* name;
        float low, high, high2, other; // weights; High, High2 and Other are on layer 1
        float x;
    } cases[] = {
        {"a light upper layer leaves the rest below", 1.f, 0.25f, 0.f, 0.f, 0.75f * 0.f + 0.25f * 10.f},
        {"a full upper layer takes everything", 1.f, 1.f, 0.f, 0.f, 10.f},
        {"weights within a layer are normalised", 1.f, 1.f, 1.f, 0.f, 15.f},
        {"an upper layer below 1 shares within itself", 1.f, 0.25f, 0.25f, 0.f, 0.5f * 0.f + 0.25f * 10.f + 0.25f * 20.f},
        {"a layer not driving the bone takes nothing from it", 1.f, 0.f, 0.f, 1.f, 0.f},
        {"alone at any weight a state shows fully", 0.2f, 0.f, 0.f, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        anim->Stop();
        const std::pair<const char*, float> weights[] = {{"Low", c.low}, {"High", c.high}, {"High2", c.high2}, {"Other", c.other}};
        for (auto [name, w] : weights) {
            auto s = anim->GetState(name);
            // Each state gets its layer, enabled flag and weight in each case, so nothing carries
            // over from the case before. A weight of 0 also disables the state.
            s->set_layer(std::string(name) == "Low" ? 0 : 1);
            s->set_enabled(w > 0.f);
            s->set_weight(w);
        }
        anim->Sample();
        EXPECT_NEAR(x(), c.x, 1e-5f) << c.name;
    }
}

// The keys are sin 5 and cos 5 degrees, so A is 10 degrees about y, and B, with w negated, is -10
// degrees. Adding them as written cancels w and leaves y, a half turn. Negating one of them first,
// because their dot product is negative, cancels y instead and gives the identity.
TEST_F(SamplingTest, RotationsBlendTheShortWay) {
    // Two poses 20 degrees apart, written with quaternions of opposite sign: the mean is halfway between.
    auto a = FromJson(R"({"tracks": [{"path": "Bone", "property": "localRotation", "keys": [[0, 0, 0.0871557, 0, 0.9961947], [1, 0, 0.0871557, 0, 0.9961947]]}]})");
    auto b = FromJson(R"({"tracks": [{"path": "Bone", "property": "localRotation", "keys": [[0, 0, 0.0871557, 0, -0.9961947], [1, 0, 0.0871557, 0, -0.9961947]]}]})");
    anim->AddClip(a, "A");
    anim->AddClip(b, "B");
    // Equal weights on the same layer make the expected result the plain midpoint of the two
    // poses.
    for (const char* n : {"A", "B"}) {
        anim->GetState(n)->set_enabled(true);
        anim->GetState(n)->set_weight(1.f);
    }
    anim->Sample();
    float angle = dg::Quaternion::Angle(bone->localRotation(), dg::Quaternion::Euler(0, 0, 0));
    EXPECT_NEAR(angle, 0.f, 1e-2f) << "10 and -10 degrees about y average to 0, not a flip";
}

TEST_F(SamplingTest, AdditiveStatesAddTheirChangeOnTop) {
    anim->AddClip(TimeClip("Base", 1.f, dg::WrapMode::Default, 5.f));
    anim->AddClip(TimeClip("Kick", 1.f, dg::WrapMode::Default, 100.f));
    auto base = anim->GetState("Base");
    auto kick = anim->GetState("Kick");
    kick->set_blendMode(dg::AnimationBlendMode::Additive);
    for (auto& s : {base, kick}) { s->set_enabled(true); s->set_weight(1.f); s->set_time(0.5f); }
    // Must come after the loop, which has just set the weight of both states to 1.
    kick->set_weight(0.5f);
    anim->Sample();
    EXPECT_FLOAT_EQ(x(), 5.5f + 0.5f * 0.5f) << "the kick adds half its change since its first frame";
}

// Two steps bring the clip to 0.25, where the fade from 1 to 0 stands at 0.75. The tracks with the
// foreign component and the unknown name hold a constant 7, so a value from either would show up
// at once in alpha.
TEST_F(SamplingTest, NamedFloatsReachTheirComponent) {
    auto* bar = dg::GameObject::Create("Bar");
    bar->transform()->SetParent(rig->transform(), false);
    auto* props = bar->AddComponent<anim_test::Props>();
    auto c = FromJson(R"({"length": 1, "tracks": [
        {"path": "Bar", "property": "color.a", "keys": [[0, 1], [1, 0]]},
        {"path": "Bar", "property": "color.a", "component": "Elsewhere", "keys": [[0, 7], [1, 7]]},
        {"path": "Bar", "property": "material._Unknown", "keys": [[0, 7], [1, 7]]}]})");
    anim->AddClip(c, "Fade");
    anim->Play("Fade");
    dg::Engine::Step(2);
    EXPECT_FLOAT_EQ(props->alpha, 0.75f) << "only the track whose component matches, and only known names";
    // One accepted write for each of the two steps; a track applied to the wrong component would
    // raise this count even if a later write put alpha right.
    EXPECT_EQ(props->writes, 2);
}

// The engine's own renderers take colour and material-value tracks: a fading sprite, a text tint, a dissolving
// crate. Material values go to the renderer's block, so the shared material (and every other user) is untouched.
TEST_F(SamplingTest, ColourAndMaterialTracksDriveSpritesTextAndRenderers) {
    auto child = [&](const char* name) {
        auto* g = dg::GameObject::Create(name);
        g->transform()->SetParent(rig->transform(), false);
        return g;
    };
    auto* sprite = child("Sprite")->AddComponent<dg::SpriteRenderer>();
    auto* text = child("Text")->AddComponent<dg::TextMesh>();
    // The text needs some characters, since the tint is read back from the colours of the
    // generated mesh, which must not be empty.
    text->text = "Hi";
    auto* crate = child("Crate")->AddComponent<dg::MeshRenderer>();
    auto shared = std::make_shared<dg::Material>("Standard");
    // The starting colour has different values in r, g and b, so the checks below can tell whether
    // the block's colour was seeded from the material or from a default.
    shared->set_color({0.2f, 0.4f, 0.6f, 1.f});
    shared->SetFloat("_Cutoff", 0.5f);
    crate->set_sharedMaterial(shared);
    auto c = FromJson(R"({"length": 1, "tracks": [
        {"path": "Sprite", "property": "color.a", "keys": [[0, 1], [1, 0]]},
        {"path": "Text", "property": "color.g", "keys": [[0, 1], [1, 0]]},
        {"path": "Text", "property": "material._Color.b", "keys": [[0, 0], [1, 1]]},
        {"path": "Crate", "property": "material._Color.a", "keys": [[0, 1], [1, 0]]},
        {"path": "Crate", "property": "material._Cutoff", "keys": [[0, 0], [1, 1]]}]})");
    anim->AddClip(c, "Fade");
    anim->Play("Fade");
    dg::Engine::Step(2); // clip time 0.25

    EXPECT_FLOAT_EQ(sprite->color.a, 0.75f);
    EXPECT_FLOAT_EQ(sprite->color.r, 1.f) << "channels no track drives keep their value";
    EXPECT_FLOAT_EQ(text->color.g, 0.75f);
    // An ASSERT, because calling front() on an empty vector is undefined; the test has to end here
    // if no mesh colours were produced.
    ASSERT_FALSE(text->GeneratedMesh().colors().empty());
    EXPECT_FLOAT_EQ(text->GeneratedMesh().colors().front().g, 0.75f) << "the laid-out text shows the tint";
    // The test adds no MeshRenderer to the text object, so the one found here came with the
    // TextMesh. Its "_Color" in the block is separate from text->color: blue is driven here, green
    // was driven there.
    auto* textRenderer = text->GetComponent<dg::MeshRenderer>();
    EXPECT_FLOAT_EQ(textRenderer->propertyBlock().GetColor("_Color").b, 0.25f) << "the text's renderer takes material tracks";

    // Only alpha has a track, but the block holds a whole colour. Red and blue therefore have to
    // be filled in from the shared material when the block's colour is first written, or the crate
    // would lose its tint as it fades.
    const dg::Color blockColour = crate->propertyBlock().GetColor("_Color");
    EXPECT_FLOAT_EQ(blockColour.a, 0.75f);
    EXPECT_FLOAT_EQ(blockColour.r, 0.2f) << "the other channels start from the material's colour";
    EXPECT_FLOAT_EQ(blockColour.b, 0.6f);
    EXPECT_FLOAT_EQ(crate->propertyBlock().GetFloat("_Cutoff"), 0.25f);
    EXPECT_EQ(shared->color(), dg::Color(0.2f, 0.4f, 0.6f, 1.f)) << "the shared material is not changed";
    EXPECT_FLOAT_EQ(shared->GetFloat("_Cutoff"), 0.5f);
    EXPECT_EQ(crate->sharedMaterial(), shared) << "no instance was made";
    // Leaving off the first letter matches both "Error" and "error" in the log.
    EXPECT_FALSE(log.Contains("rror"));
}

// A lookup that fails is remembered as well as one that succeeds. Gun appears after the first
// step, yet x stays 0 on the second; a fresh lookup would have moved it to 0.25. Stop and Play
// look for it again and also restart the clock, so one more step gives 0.125 and not 0.375.
TEST_F(SamplingTest, MissingBonesAreLookedForAgainAtTheNextStart) {
    anim->AddClip(TimeClip("Late", 1.f, dg::WrapMode::Loop, 0.f, "Gun"));
    anim->Play("Late");
    dg::Engine::Step(); // no "Gun" yet: nothing to drive
    auto* gun = dg::GameObject::Create("Gun")->transform();
    gun->SetParent(rig->transform(), false);
    dg::Engine::Step();
    EXPECT_FLOAT_EQ(gun->localPosition().x, 0.f) << "bindings are cached while the state plays";
    anim->Stop();
    anim->Play("Late");
    dg::Engine::Step();
    EXPECT_FLOAT_EQ(gun->localPosition().x, 0.125f);

    // The state is still playing with a binding to this object when it goes. `gun` must not be
    // used after this line; the remaining steps check only that sampling runs on, before and after
    // Rebind, with its target gone.
    dg::DestroyImmediate(gun->gameObject());
    dg::Engine::Step(); // a destroyed bone is skipped
    anim->Rebind();
    dg::Engine::Step();
}

// Compares the packed route with Evaluate on the separate curves, which serves as the reference.
// The times cover the keys themselves, points between them and one past the end.
TEST_F(SamplingTest, PackedBonesMatchTheirTracks) {
    // A bone keyed like an imported skeleton: position and quaternion on shared times, with tangents and a step.
    auto c = std::make_shared<dg::AnimationClip>("Skel");
    const char* comps[] = {"localPosition.x", "localPosition.y", "localPosition.z", "localRotation.x",
                           "localRotation.y", "localRotation.z", "localRotation.w"};
    const float kInf = std::numeric_limits<float>::infinity();
    // Each curve gets its own values and tangents through f, so a lane written to the wrong
    // component would be noticed. The infinite tangent makes the step: x holds 0.5 from 0.3 on and
    // jumps to -0.2 at 0.7, which is why 0.69 and 0.7 are both sampled.
    for (int k = 0; k < 7; ++k) {
        const float f = static_cast<float>(k + 1);
        c->SetCurve("Bone", comps[k], AnimationCurve{dg::Keyframe(0, 0.1f * f, 0, f), dg::Keyframe(0.3f, 0.5f, -f, kInf),
                                                    dg::Keyframe(0.7f, -0.2f * f, 0, 2), dg::Keyframe(1, 0.3f, 1, 0)});
    }
    // Another bone keyed at other times per component cannot be packed and is sampled track by track.
    c->SetCurve("Other", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1));
    c->SetCurve("Other", "localPosition.y", AnimationCurve::Linear(0, 0, 0.5f, 1));
    auto* other = dg::GameObject::Create("Other")->transform();
    other->SetParent(rig->transform(), false);
    // Guards the indexing below. Bones appear in the order they were first keyed, so index 0 is
    // "Bone" and 1 is "Other", whose packed value of -1 means it has no packed data.
    ASSERT_EQ(c->bones().size(), 2u);
    EXPECT_GE(c->bones()[0].packed, 0);
    EXPECT_EQ(c->bones()[1].packed, -1);

    for (float t : {0.f, 0.1f, 0.3f, 0.45f, 0.69f, 0.7f, 0.95f, 1.f, 1.5f}) {
        Pose(c, t);
        float e[7];
        // Tracks 0 to 6 are the bone's seven curves in the order of comps, because they were set
        // first; the two for "Other" follow.
        for (int k = 0; k < 7; ++k) e[k] = c->tracks()[static_cast<std::size_t>(k)].curve.Evaluate(t);
        EXPECT_NEAR(bone->localPosition().x, e[0], 1e-5f) << "t=" << t;
        EXPECT_NEAR(bone->localPosition().z, e[2], 1e-5f) << "t=" << t;
        // Curves evaluated one by one do not give a unit quaternion. At time 0 they yield (0.4,
        // 0.5, 0.6, 0.7), of length about 1.12, so the reference is normalised before it is
        // compared with the bone's rotation.
        dg::Quaternion q = dg::Quaternion::Normalize(dg::Quaternion(e[3], e[4], e[5], e[6]));
        EXPECT_NEAR(dg::Quaternion::Angle(bone->localRotation(), q), 0.f, 0.05f) << "t=" << t;
        // The y curve reaches 1 at 0.5 and then holds: at 0.3 it gives 0.6, and at 1.5 the min
        // keeps it at 1.
        EXPECT_NEAR(other->localPosition().y, std::min(t / 0.5f, 1.f), 1e-5f) << "t=" << t;
    }

    // Two such states blend lane by lane: the position is the weighted mean.
    anim->AddClip(c, "A");
    anim->AddClip(c->Clone(), "B");
    auto a = anim->GetState("A"), b = anim->GetState("B");
    for (auto& st : {a, b}) st->set_enabled(true);
    // The weights sum to 4 and are normalised within the layer to 3/4 and 1/4. The states also
    // stand at different times, so swapping their weights would change the result.
    a->set_weight(3.f);
    b->set_weight(1.f);
    a->set_time(0.1f);
    b->set_time(0.9f);
    anim->Sample();
    // This local hides the fixture's x() for the rest of the test, so the bone's position is read
    // directly.
    const auto& x = c->tracks()[0].curve;
    EXPECT_NEAR(bone->localPosition().x, (3.f * x.Evaluate(0.1f) + x.Evaluate(0.9f)) / 4.f, 1e-5f);
}

TEST_F(SamplingTest, SkeletalClipsBlendAsEveryOtherClipDoes) {
    // Clips keying position and quaternion of every bone they name (the usual imported skeleton) are blended in a
    // path of their own; an additive state that changes nothing sends the same blend down the general path, and
    // both must give the same pose.
    auto [spine, head] = SpineAndHead();
    const auto& comps = kSkeletonCurves;
    // `flip` writes the rotations with the opposite sign, to test the short-way rule in both paths.
    auto skeletal = [&](const std::string& name, float phase, bool flip, bool withHead) {
        auto c = std::make_shared<dg::AnimationClip>(name);
        std::vector<std::string> paths = {"Bone", "Bone/Spine"};
        if (withHead) paths.push_back("Bone/Spine/Head");
        for (std::size_t b = 0; b < paths.size(); ++b) {
            std::vector<dg::Keyframe> keys[7];
            for (int k = 0; k <= 4; ++k) {
                const float t = 0.25f * static_cast<float>(k);
                const float a = phase + t * 3.f + static_cast<float>(b);
                dg::Quaternion q = dg::Quaternion::Euler(40.f * std::sin(a), 25.f * std::cos(a), 10.f * a);
                const float sign = flip ? -1.f : 1.f;
                const float v[7] = {std::sin(a), 0.5f * std::cos(a), 0.1f * a, sign * q.x, sign * q.y, sign * q.z, sign * q.w};
                for (int i = 0; i < 7; ++i) keys[i].emplace_back(t, v[i]);
            }
            for (int i = 0; i < 7; ++i) c->SetCurve(paths[b], comps[i], AnimationCurve(keys[i]));
        }
        return c;
    };
    anim->AddClip(skeletal("Walk", 0.f, false, true));
    anim->AddClip(skeletal("Run", 1.f, true, true));
    anim->AddClip(skeletal("Aim", 2.f, false, false)); // leaves the head to the layer below
    auto quiet = QuietAdditive("Still");

    struct Case {
        const char* name;
        float walk, run, aim;  // weights (0: off)
        int aimLayer;
        float time;            // past the last key (1) the tracks hold their ends
    } cases[] = {
        {"one state", 1.f, 0.f, 0.f, 0, 0.3f},
        {"two cross-fading on one layer", 0.7f, 0.4f, 0.f, 0, 0.6f},
        {"three on one layer", 1.f, 0.6f, 0.5f, 0, 0.9f},
        {"a light upper layer", 1.f, 0.6f, 0.5f, 1, 0.45f},
        {"a full upper layer", 0.3f, 0.3f, 1.f, 1, 0.1f},
        {"past the last key", 1.f, 0.5f, 0.5f, 1, 1.5f},
    };
    auto pose = [&] {
        std::vector<float> v;
        for (dg::Transform* t : {bone, spine, head}) {
            dg::Vector3 p = t->localPosition();
            dg::Quaternion q = t->localRotation();
            if (q.w < 0.f) q = dg::Quaternion(-q.x, -q.y, -q.z, -q.w);
            for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) v.push_back(f);
        }
        return v;
    };
    for (const Case& c : cases) {
        anim->Stop();
        const std::pair<const char*, float> weights[] = {{"Walk", c.walk}, {"Run", c.run}, {"Aim", c.aim}};
        for (auto [name, w] : weights) {
            auto s = anim->GetState(name);
            s->set_layer(std::string(name) == "Aim" ? c.aimLayer : 0);
            s->set_enabled(w > 0.f);
            s->set_weight(w);
            s->set_time(c.time);
        }
        for (dg::Transform* t : {bone, spine, head}) t->set_localPosition({9, 9, 9});
        anim->Sample();
        const std::vector<float> fast = pose();
        quiet->set_enabled(true);
        quiet->set_weight(1.f);
        for (dg::Transform* t : {bone, spine, head}) t->set_localPosition({9, 9, 9});
        anim->Sample();
        const std::vector<float> general = pose();
        quiet->set_enabled(false);
        for (std::size_t i = 0; i < fast.size(); ++i) {
            EXPECT_NEAR(fast[i], general[i], 1e-5f) << c.name << ", value " << i;
        }
        EXPECT_NE(fast[0], 9.f) << c.name << ": the bones were written";
    }

    // A bone destroyed under a playing skeleton is skipped; the others are still posed.
    dg::DestroyImmediate(head->gameObject());
    spine->set_localPosition({9, 9, 9});
    anim->Sample();
    EXPECT_NE(spine->localPosition().x, 9.f);
}

// A sample writes each bone it moves once: the local values, to the bit, of writing the position and then the
// rotation (normalised as set_localRotation does) on a bone posed alike, the same world matrices down to a
// child the clip leaves alone, and new versions on the moved bones and what they carry, none on a bone beside
// them. Through the skeletal path, the general one (a quiet additive state on top) and Euler keys.
TEST_F(SamplingTest, EachMovedBoneIsWrittenAsByItsSeparateWrites) {
    auto [spine, head] = SpineAndHead();
    auto* beside = dg::GameObject::Create("Beside")->transform();
    beside->SetParent(rig->transform(), false);
    // The reference chain, written value by value, under a root standing as the rig does.
    auto* refRig = dg::GameObject::Create("RefRig")->transform();
    auto* refBone = dg::GameObject::Create("RefBone")->transform();
    refBone->SetParent(refRig, false);
    auto* refSpine = dg::GameObject::Create("RefSpine")->transform();
    auto* refHead = dg::GameObject::Create("RefHead")->transform();
    refSpine->SetParent(refBone, false);
    refHead->SetParent(refSpine, false);
    for (dg::Transform* t : {bone, refBone}) t->set_localScale({1.f, 2.f, 1.f});
    for (dg::Transform* t : {head, refHead}) {
        t->set_localPosition({0.25f, 0.5f, 0.75f});
        t->set_localRotation(dg::Quaternion::Euler(0, 30, 0));
    }
    // Constant keys, so the sampled sums are the keys themselves; the quaternions are not of length 1.
    const dg::Vector3 bonePos(1.f, 2.f, 3.f), spinePos(0.5f, 1.5f, -2.f);
    const dg::Quaternion boneQuat(0.2f, 0.4f, 0.1f, 0.9f), spineQuat(-0.3f, 0.6f, 0.2f, 1.7f);
    const dg::Vector3 spineEuler(12.f, -40.f, 75.f);
    const float boneKeys[7] = {bonePos.x, bonePos.y, bonePos.z, boneQuat.x, boneQuat.y, boneQuat.z, boneQuat.w};
    const float spineKeys[7] = {spinePos.x, spinePos.y, spinePos.z, spineQuat.x, spineQuat.y, spineQuat.z, spineQuat.w};
    // Position and quaternion of both bones, or (Euler keys) the spine turned by Euler angles instead.
    auto keyed = [&](bool euler) {
        auto c = std::make_shared<dg::AnimationClip>(euler ? "Euler" : "Skel");
        for (int k = 0; k < 7; ++k) c->SetCurve("Bone", kSkeletonCurves[k], AnimationCurve::Constant(0, 1, boneKeys[k]));
        for (int k = 0; k < (euler ? 3 : 7); ++k)
            c->SetCurve("Bone/Spine", kSkeletonCurves[k], AnimationCurve::Constant(0, 1, spineKeys[k]));
        const char* axes[] = {"localEulerAngles.x", "localEulerAngles.y", "localEulerAngles.z"};
        if (euler) for (int k = 0; k < 3; ++k) c->SetCurve("Bone/Spine", axes[k], AnimationCurve::Constant(0, 1, spineEuler[k]));
        return c;
    };
    auto quiet = QuietAdditive("Quiet");
    struct Case {
        const char* name;
        bool euler, additive;
    } cases[] = {{"skeletal", false, false}, {"general", false, true}, {"Euler keys", true, false}};
    for (const Case& c : cases) {
        auto clip = keyed(c.euler);
        // Start from other values, and from clean world poses.
        for (dg::Transform* t : {bone, spine}) {
            t->set_localPosition({9, 9, 9});
            t->set_localRotation(dg::Quaternion::identity());
        }
        for (dg::Transform* t : {bone, spine, head, beside}) (void)t->localToWorldMatrix();
        std::map<const dg::Transform*, std::uint32_t> before;
        for (const dg::Transform* t : {bone, spine, head, beside}) before[t] = t->changeVersion();
        anim->AddClip(clip, "P");
        auto s = anim->GetState("P");
        s->set_enabled(true);
        s->set_weight(1.f);
        s->set_time(0.5f);
        quiet->set_enabled(c.additive);
        quiet->set_weight(1.f);
        anim->Sample();
        anim->Stop();
        refBone->set_localPosition(bonePos);
        refBone->set_localRotation(boneQuat);
        refSpine->set_localPosition(spinePos);
        refSpine->set_localRotation(c.euler ? dg::Quaternion::Euler(spineEuler) : spineQuat);
        const std::pair<dg::Transform*, dg::Transform*> pairs[] = {{bone, refBone}, {spine, refSpine}, {head, refHead}};
        for (auto [t, ref] : pairs) {
            const std::string at = std::string(c.name) + ", " + t->gameObject()->name();
            const dg::Vector3 p = t->localPosition(), rp = ref->localPosition();
            const dg::Quaternion q = t->localRotation(), rq = ref->localRotation();
            const float got[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w}, want[7] = {rp.x, rp.y, rp.z, rq.x, rq.y, rq.z, rq.w};
            for (int k = 0; k < 7; ++k) EXPECT_EQ(std::bit_cast<std::uint32_t>(got[k]), std::bit_cast<std::uint32_t>(want[k])) << at << " local " << k;
            const dg::Matrix4x4 &a = t->localToWorldMatrix(), &b = ref->localToWorldMatrix();
            for (int e = 0; e < 16; ++e) {
                EXPECT_EQ(std::bit_cast<std::uint32_t>(a.m[static_cast<std::size_t>(e)]),
                          std::bit_cast<std::uint32_t>(b.m[static_cast<std::size_t>(e)])) << at << " world " << e;
            }
            EXPECT_NE(t->changeVersion(), before[t]) << at;
        }
        EXPECT_EQ(beside->changeVersion(), before[beside]) << c.name;
    }
}

TEST_F(SamplingTest, ClipsKeyedOnOneGridSampleAsTrackByTrack) {
    // A skeletal clip whose bones share their key times is sampled from one copy of its keys laid out segment by
    // segment; one bone keyed at other times sends the same clip down the track-by-track path. The shared bones
    // must come out the same to the bit, before, inside and after the keys.
    auto [spine, head] = SpineAndHead();
    const auto& comps = kSkeletonCurves;
    // Keys all seven components of one bone at the given times. The values in v must keep the
    // order of kSkeletonCurves, position first and then the quaternion, since the two are paired
    // by index.
    auto key = [&](dg::AnimationClip& c, const std::string& path, std::vector<float> times, float phase) {
        std::vector<dg::Keyframe> keys[7];
        for (float t : times) {
            const float a = phase + 4.f * t;
            const dg::Quaternion q = dg::Quaternion::Euler(30.f * std::sin(a), 20.f * std::cos(a), 15.f * a);
            const float v[7] = {std::sin(a), 0.3f * std::cos(a), 0.2f * a, q.x, q.y, q.z, q.w};
            for (int i = 0; i < 7; ++i) keys[i].emplace_back(t, v[i]);
        }
        for (int i = 0; i < 7; ++i) c.SetCurve(path, comps[i], AnimationCurve(keys[i]));
    };
    const std::vector<float> grid = {0.f, 0.2f, 0.45f, 0.7f, 1.f};
    auto shared = std::make_shared<dg::AnimationClip>("Shared");
    key(*shared, "Bone", grid, 0.f);
    key(*shared, "Bone/Spine", grid, 1.f);
    // Cloning before adding the head keeps the two clips' bone and spine keys identical, and it
    // leaves `shared` on its single grid.
    auto ragged = shared->Clone();
    key(*ragged, "Bone/Spine/Head", {0.f, 0.4f, 1.f}, 2.f);
    // Confirms that the clips really take different routes. If both had the shared layout, or
    // neither did, the comparison would pass without testing anything.
    ASSERT_FALSE(shared->sharedKeyCoef().empty());
    ASSERT_TRUE(ragged->sharedKeyCoef().empty());

    // Leaves out the head, which only `ragged` keys, and leaves the quaternion's sign as it is:
    // here the results must be equal, not merely the same rotation.
    auto pose = [&] {
        std::vector<float> v;
        for (dg::Transform* t : {bone, spine}) {
            const dg::Vector3 p = t->localPosition();
            const dg::Quaternion q = t->localRotation();
            for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) v.push_back(f);
        }
        return v;
    };
    for (float t : {-0.5f, 0.f, 0.1f, 0.2f, 0.33f, 0.69f, 0.7f, 0.95f, 1.f, 1.5f}) {
        Pose(shared, t);
        const std::vector<float> fast = pose();
        Pose(ragged, t);
        const std::vector<float> slow = pose();
        for (std::size_t i = 0; i < fast.size(); ++i) EXPECT_EQ(fast[i], slow[i]) << "t=" << t << ", value " << i;
    }
}

// Replaces the track while the state plays, without Stop or Rebind. If the old keys were still in
// use, x would read 0.25 after the second step and not 42.
TEST_F(SamplingTest, ChangedTracksAreSampledAtOnce) {
    auto c = TimeClip("A", 1.f);
    anim->AddClip(c);
    anim->Play("A");
    dg::Engine::Step();
    c->SetCurve("Bone", "localPosition.x", AnimationCurve::Constant(0, 1, 42.f));
    dg::Engine::Step();
    EXPECT_FLOAT_EQ(x(), 42.f);
}

} // namespace

namespace {

// A bone turned by Euler keys alone (how this game's clips key a turn) is posed as the general sampler poses it,
// to the bit: against a second rig whose clip keys the same curves and a scale held at 1 on that bone, which
// sends it down the general path. Keys with two axes at zero (the usual ones), all three turning and negative
// zeros; times before, at and between keys and past the end, then back again; one layer, and on an upper layer
// over a state that moves another bone.
TEST_F(SamplingTest, EulerKeyedBonesTakeTheirCurvesTurnToTheBit) {
    auto [spine, head] = SpineAndHead();
    // The reference rig: the same bones under a player of its own.
    dg::GameObject* refRig = dg::GameObject::Create("RefRig");
    auto* refAnim = refRig->AddComponent<dg::Animation>();
    auto* refBone = dg::GameObject::Create("Bone")->transform();
    refBone->SetParent(refRig->transform(), false);
    auto* refSpine = dg::GameObject::Create("Spine")->transform();
    refSpine->SetParent(refBone, false);
    auto* refHead = dg::GameObject::Create("Head")->transform();
    refHead->SetParent(refSpine, false);
    const char* axes[] = {"localEulerAngles.x", "localEulerAngles.y", "localEulerAngles.z"};
    // Keyed at the same times on all three axes (one packed track), and once at times of each axis's own.
    struct Keys {
        const char* name;
        bool packed;
        std::vector<dg::Keyframe> k[3];
    } keys[] = {
        {"x alone", true, {{{0.f, 5.f}, {0.5f, -25.f}, {1.5f, -25.f}, {2.f, 5.f}},
                     {{0.f, 0.f}, {0.5f, 0.f}, {1.5f, 0.f}, {2.f, 0.f}},
                     {{0.f, 0.f}, {0.5f, 0.f}, {1.5f, 0.f}, {2.f, 0.f}}}},
        {"all three", true, {{{0.f, 10.f}, {1.f, 80.f}, {2.f, -30.f}}, {{0.f, -45.f}, {1.f, 20.f}, {2.f, 170.f}},
                       {{0.f, 3.f}, {1.f, -90.f}, {2.f, 12.f}}}},
        {"negative zero", true, {{{0.f, -0.f}, {1.f, -0.f}, {2.f, -0.f}}, {{0.f, 30.f}, {1.f, 5.f}, {2.f, -60.f}},
                           {{0.f, -0.f}, {1.f, 0.f}, {2.f, -0.f}}}},
        {"times of their own", false, {{{0.f, 10.f}, {1.f, 80.f}, {2.f, -30.f}}, {{0.f, -45.f}, {0.7f, 20.f}, {2.f, 170.f}},
                                {{0.f, 3.f}, {1.3f, -90.f}, {2.f, 12.f}}}},
    };
    const float times[] = {-0.25f, 0.f, 0.1f, 0.5f, 0.77f, 1.f, 1.49f, 1.99f, 2.f, 3.f, 0.3f, 1.2f};
    auto other = std::make_shared<dg::AnimationClip>("Other");
    other->SetCurve("Bone/Spine/Head", "localPosition.x", AnimationCurve::Linear(0, 0, 2, 1));
    for (bool layered : {false, true}) {
        for (const Keys& k : keys) {
            auto clip = std::make_shared<dg::AnimationClip>("Turn");
            auto padded = std::make_shared<dg::AnimationClip>("Turn");
            for (const auto& c : {clip, padded}) {
                c->set_wrapMode(dg::WrapMode::ClampForever);
                for (int a = 0; a < 3; ++a) c->SetCurve("Bone/Spine", axes[a], AnimationCurve(k.k[a]));
            }
            // The scale keyed at the x axis's times, so the padded bone is packed (or not) as the other.
            std::vector<dg::Keyframe> ones;
            for (const dg::Keyframe& key : k.k[0]) ones.emplace_back(key.time, 1.f);
            padded->SetCurve("Bone/Spine", "localScale.x", AnimationCurve(ones));
            ASSERT_EQ(clip->bones().size(), 1u);
            EXPECT_EQ(clip->bones()[0].packed >= 0, k.packed) << k.name;
            EXPECT_EQ(padded->bones()[0].packed >= 0, k.packed) << k.name;
            std::vector<dg::Ref<dg::AnimationState>> states;
            for (auto [player, c] : {std::pair{anim, clip}, std::pair{refAnim, padded}}) {
                player->AddClip(c, "Turn");
                player->AddClip(other, "Other");
                auto turn = player->GetState("Turn");
                auto under = player->GetState("Other");
                turn->set_layer(1);
                turn->set_enabled(true);
                turn->set_weight(1.f);
                under->set_enabled(layered);
                under->set_weight(1.f);
                states.push_back(turn);
                states.push_back(under);
            }
            for (float t : times) {
                for (auto& st : states) st->set_time(t);
                anim->Sample();
                refAnim->Sample();
                const dg::Quaternion got = spine->localRotation(), want = refSpine->localRotation();
                const float g[4] = {got.x, got.y, got.z, got.w}, w[4] = {want.x, want.y, want.z, want.w};
                for (int c = 0; c < 4; ++c) {
                    EXPECT_EQ(std::bit_cast<std::uint32_t>(g[c]), std::bit_cast<std::uint32_t>(w[c]))
                        << k.name << (layered ? ", layered" : "") << ", t " << t << ", component " << c;
                }
                EXPECT_EQ(head->localPosition().x, refHead->localPosition().x) << k.name << ", t " << t;
                EXPECT_NEAR(dg::Quaternion::Angle(got, dg::Quaternion::Euler(clip->tracks()[0].curve.Evaluate(t),
                                                                             clip->tracks()[1].curve.Evaluate(t),
                                                                             clip->tracks()[2].curve.Evaluate(t))),
                            0.f, 0.05f) << k.name << ", t " << t << ": the curves' turn";
            }
            anim->Stop();
            refAnim->Stop();
        }
    }
}

TEST_F(SamplingTest, AStatePlayingAloneWritesWhatTheBlendOfTwoHalvesWrites) {
    // A state alone at weight w gives each value as w x / w; two states of the same clip at the same time at
    // w / 2 each give w x / w through the general blend, to the bit (halving and doubling are exact). Bones
    // turned by Euler keys alone, a bone with position, turn and scale, negative zeros and the clip's ends.
    auto [spine, head] = SpineAndHead();
    auto clip = std::make_shared<dg::AnimationClip>("Turn");
    clip->set_wrapMode(dg::WrapMode::ClampForever);
    const char* axes[] = {"localEulerAngles.x", "localEulerAngles.y", "localEulerAngles.z"};
    const std::vector<dg::Keyframe> turn[3] = {{{0.f, -0.f}, {1.f, 80.f}, {2.f, -30.f}},
                                               {{0.f, -45.f}, {1.f, -0.f}, {2.f, 170.f}},
                                               {{0.f, 3.f}, {1.f, -90.f}, {2.f, -0.f}}};
    for (int a = 0; a < 3; ++a) {
        clip->SetCurve("Bone/Spine", axes[a], AnimationCurve(turn[a]));
        clip->SetCurve("Bone", axes[a], AnimationCurve::Linear(0, 10.f * static_cast<float>(a), 2, -0.f));
        clip->SetCurve("Bone/Spine/Head", axes[a], AnimationCurve::Linear(0, 5.f, 2, 7.f * static_cast<float>(a)));
    }
    clip->SetCurve("Bone/Spine/Head", "localPosition.x", AnimationCurve::Linear(0, -0.f, 2, 0.3f));
    clip->SetCurve("Bone/Spine/Head", "localScale.y", AnimationCurve::Linear(0, 1.f, 2, 1.7f));
    // On a second rig another clip binds the head first, so that the clip's bones do not come in channel order.
    dg::GameObject* other = dg::GameObject::Create("Other");
    auto* otherAnim = other->AddComponent<dg::Animation>();
    dg::Transform* otherBone = dg::GameObject::Create("Bone")->transform();
    otherBone->SetParent(other->transform(), false);
    dg::Transform* otherSpine = dg::GameObject::Create("Spine")->transform();
    otherSpine->SetParent(otherBone, false);
    dg::GameObject::Create("Head")->transform()->SetParent(otherSpine, false);
    auto headFirst = std::make_shared<dg::AnimationClip>("HeadFirst");
    headFirst->SetCurve("Bone/Spine/Head", "localPosition.z", AnimationCurve::Constant(0, 1, 2.f));
    otherAnim->AddClip(headFirst);
    otherAnim->Play("HeadFirst");
    otherAnim->Sample();
    using Pose = std::vector<std::uint32_t>;
    auto pose = [](dg::Animation* player) {
        Pose p;
        for (const char* path : {"Bone", "Bone/Spine", "Bone/Spine/Head"}) {
            const dg::Transform* t = player->transform()->Find(path);
            const dg::Vector3 pos = t->localPosition(), sc = t->localScale();
            const dg::Quaternion q = t->localRotation();
            for (float v : {pos.x, pos.y, pos.z, q.x, q.y, q.z, q.w, sc.x, sc.y, sc.z}) p.push_back(std::bit_cast<std::uint32_t>(v));
        }
        return p;
    };
    for (dg::Animation* player : {anim, otherAnim}) {
        player->AddClip(clip, "Turn");
        player->AddClip(clip, "Half");
        auto whole = player->GetState("Turn");
        auto half = player->GetState("Half");
        for (float w : {1.f, 0.6f}) {
            for (float t : {-0.5f, 0.f, 0.3f, 1.f, 1.37f, 2.f, 4.f}) {
                player->Stop();
                whole->set_enabled(true);
                whole->set_weight(w);
                whole->set_time(t);
                player->Sample();
                const Pose alone = pose(player);
                half->set_enabled(true);
                whole->set_weight(w / 2.f);
                half->set_weight(w / 2.f);
                half->set_time(t);
                player->Sample();
                EXPECT_EQ(alone, pose(player)) << (player == anim ? "in channel order" : "out of order") << ", w " << w
                                               << ", t " << t;
            }
        }
        player->Stop();
    }
}
} // namespace
