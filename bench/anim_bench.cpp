// The cost of the animation phase for a battle's worth of animated zombies: 100 clip players, each with three
// playing states (two cross-fading on the base layer, one on an upper layer) over a 20-bone skeleton whose
// clips key the position and rotation of every bone 30 times a second. Each frame advances every state,
// checks its events, blends the three and writes all 20 bones. Budget: 0.2 ms a frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace {

constexpr int kPlayers = 100;
constexpr int kKeysPerSecond = 30;

// Bone paths of a small humanoid, parents before children.
const char* const kBones[] = {
    "Hips", "Hips/Spine", "Hips/Spine/Chest", "Hips/Spine/Chest/Neck", "Hips/Spine/Chest/Neck/Head",
    "Hips/Spine/Chest/LShoulder", "Hips/Spine/Chest/LShoulder/LArm", "Hips/Spine/Chest/LShoulder/LArm/LForearm",
    "Hips/Spine/Chest/LShoulder/LArm/LForearm/LHand", "Hips/Spine/Chest/RShoulder", "Hips/Spine/Chest/RShoulder/RArm",
    "Hips/Spine/Chest/RShoulder/RArm/RForearm", "Hips/Spine/Chest/RShoulder/RArm/RForearm/RHand", "Hips/LThigh",
    "Hips/LThigh/LCalf", "Hips/LThigh/LCalf/LFoot", "Hips/LThigh/LCalf/LFoot/LToe", "Hips/RThigh",
    "Hips/RThigh/RCalf", "Hips/RThigh/RCalf/RFoot",
};
static_assert(std::size(kBones) == 20);

// A looping clip of `seconds` keying every bone's position and rotation.
std::shared_ptr<dg::AnimationClip> MakeClip(const std::string& name, float seconds, float phase) {
    auto clip = std::make_shared<dg::AnimationClip>(name);
    clip->set_wrapMode(dg::WrapMode::Loop);
    const int keys = static_cast<int>(seconds * kKeysPerSecond) + 1;
    int b = 0;
    for (const char* path : kBones) {
        std::vector<dg::Keyframe> px, py, pz, rx, ry, rz, rw;
        for (int k = 0; k < keys; ++k) {
            const float t = seconds * static_cast<float>(k) / static_cast<float>(keys - 1);
            const float a = 6.2831853f * t / seconds + phase + 0.3f * static_cast<float>(b);
            px.emplace_back(t, 0.1f * std::sin(a));
            py.emplace_back(t, 0.25f + 0.05f * std::cos(a));
            pz.emplace_back(t, 0.02f * std::sin(2.f * a));
            dg::Quaternion q = dg::Quaternion::Euler(20.f * std::sin(a), 10.f * std::cos(a), 5.f * std::sin(a + 1.f));
            rx.emplace_back(t, q.x);
            ry.emplace_back(t, q.y);
            rz.emplace_back(t, q.z);
            rw.emplace_back(t, q.w);
        }
        const std::string p(path);
        clip->SetCurve(p, "localPosition.x", dg::AnimationCurve(px));
        clip->SetCurve(p, "localPosition.y", dg::AnimationCurve(py));
        clip->SetCurve(p, "localPosition.z", dg::AnimationCurve(pz));
        clip->SetCurve(p, "localRotation.x", dg::AnimationCurve(rx));
        clip->SetCurve(p, "localRotation.y", dg::AnimationCurve(ry));
        clip->SetCurve(p, "localRotation.z", dg::AnimationCurve(rz));
        clip->SetCurve(p, "localRotation.w", dg::AnimationCurve(rw));
        ++b;
    }
    dg::AnimationEvent step(seconds * 0.5f, "OnFootstep");
    clip->AddEvent(step);
    return clip;
}

// A looping clip of `seconds` turning a few bones by Euler angles alone, as the game's zombie clips key them:
// one bone in three, about the x axis, the other two axes keyed at 0.
std::shared_ptr<dg::AnimationClip> MakeEulerClip(const std::string& name, float seconds, float phase, int first) {
    auto clip = std::make_shared<dg::AnimationClip>(name);
    clip->set_wrapMode(dg::WrapMode::Loop);
    const int keys = static_cast<int>(seconds * 4) + 1; // hand-keyed: a few keys a second
    for (int b = first; b < static_cast<int>(std::size(kBones)); b += 3) {
        std::vector<dg::Keyframe> ex, ey, ez;
        for (int k = 0; k < keys; ++k) {
            const float t = seconds * static_cast<float>(k) / static_cast<float>(keys - 1);
            const float a = 6.2831853f * t / seconds + phase + 0.3f * static_cast<float>(b);
            ex.emplace_back(t, 30.f * std::sin(a));
            ey.emplace_back(t, 0.f);
            ez.emplace_back(t, 0.f);
        }
        const std::string p(kBones[b]);
        clip->SetCurve(p, "localEulerAngles.x", dg::AnimationCurve(ex));
        clip->SetCurve(p, "localEulerAngles.y", dg::AnimationCurve(ey));
        clip->SetCurve(p, "localEulerAngles.z", dg::AnimationCurve(ez));
    }
    return clip;
}

// 100 skeletons, each player with Walk and Run cross-fading on layer 0 and Aim at half weight on layer 1.
// With Euler keys: each player also holds clips for the other bones (bound once, as a zombie's graph binds
// many clips over its life), and plays Walk and Run cross-fading, each turning a third of the bones.
void BuildCrowd(bool upperLayer, bool euler = false) {
    dg::Debug::SetEchoToStderr(false);
    dg::Engine::Reset();
    dg::Engine::SetFrameTime(1.f / 60.f);
    auto walk = euler ? MakeEulerClip("Walk", 1.f, 0.f, 0) : MakeClip("Walk", 1.f, 0.f);
    auto run = euler ? MakeEulerClip("Run", 0.7f, 1.f, 0) : MakeClip("Run", 0.7f, 1.f);
    auto aim = euler ? MakeEulerClip("Aim", 2.f, 2.f, 1) : MakeClip("Aim", 2.f, 2.f);
    auto rest = MakeEulerClip("Rest", 1.f, 0.f, 2);
    for (int i = 0; i < kPlayers; ++i) {
        dg::GameObject* zombie = dg::GameObject::Create("Zombie" + std::to_string(i));
        for (const char* path : kBones) {
            std::string p(path);
            std::size_t slash = p.rfind('/');
            dg::Transform* parent = slash == std::string::npos ? zombie->transform() : zombie->transform()->Find(p.substr(0, slash));
            dg::GameObject* bone = dg::GameObject::Create(p.substr(slash == std::string::npos ? 0 : slash + 1));
            bone->transform()->SetParent(parent, false);
        }
        auto* a = zombie->AddComponent<dg::Animation>();
        a->AddClip(walk);
        a->AddClip(run);
        a->AddClip(aim);
        if (euler) {
            // Every clip bound once (each bone a channel), then the walk alone.
            a->AddClip(rest);
            for (const char* name : {"Aim", "Rest"}) a->Blend(name, 1.f, 0.f);
            a->Sample();
            a->Stop();
            a->Play("Walk");
            a->Blend("Run", 0.6f, 0.f);
            for (auto& s : a->states()) s->set_time(0.013f * static_cast<float>(i));
            continue;
        }
        a->GetState("Aim")->set_layer(upperLayer ? 1 : 0);
        a->Play("Walk");
        a->Blend("Run", 0.6f, 0.f);
        a->Blend("Aim", 0.5f, 0.f);
        // Spread the players over the clips so that they do not all sample the same instant.
        for (auto& s : a->states()) s->set_time(0.013f * static_cast<float>(i));
    }
    dg::Engine::Step(); // bind every clip once
}

void BM_AnimationPhase(benchmark::State& state) {
    BuildCrowd(state.range(0) != 0);
    for (auto _ : state) dg::Animation::AdvanceAll(1.f / 60.f);
    state.SetLabel(state.range(0) ? "3 states, 2 layers" : "3 states, 1 layer");
    dg::Engine::Reset();
}
BENCHMARK(BM_AnimationPhase)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The game's kind of crowd: clips that turn a third of each skeleton's bones by Euler keys, two cross-fading.
void BM_AnimationPhaseEulerKeys(benchmark::State& state) {
    BuildCrowd(false, true);
    for (auto _ : state) dg::Animation::AdvanceAll(1.f / 60.f);
    dg::Engine::Reset();
}
BENCHMARK(BM_AnimationPhaseEulerKeys)->Unit(benchmark::kMicrosecond);

// The whole headless frame around the same crowd, for scale (2,100 objects, nothing else updating).
void BM_FrameWithCrowd(benchmark::State& state) {
    BuildCrowd(true);
    for (auto _ : state) dg::Engine::Step();
    dg::Engine::Reset();
}
BENCHMARK(BM_FrameWithCrowd)->Unit(benchmark::kMicrosecond);

} // namespace
