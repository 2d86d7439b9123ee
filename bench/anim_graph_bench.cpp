// The cost of a battle's zombie graphs: 30 walkers on the authored Walk graph, each stepped once a frame while
// its state manager's requests cycle it through standing, walking and attacking, and their clip players
// advanced by the animation phase. Budget: 0.1 ms a frame for the 30.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/resources/Resources.h"
#include "game/KelSystem.h"
#include "zombie_body/AnimationLoader.h"
#include "zombie_body/animation_graph/AnimationManager.h"

namespace {

using namespace KelProject;

constexpr int kZombies = 30;
// The bones the walkers' clips key, on the two-legged skeleton the zombie templates carry.
const char* const kBones[] = {
    "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2/Bip001 Neck/Bip001 Head",
    "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2/Bip001 Neck/Bip001 L Clavicle/Bip001 L UpperArm",
    "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2/Bip001 Neck/Bip001 R Clavicle/Bip001 R UpperArm",
    "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 L Thigh", "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 R Thigh"};

struct Crowd {
    std::vector<std::unique_ptr<AnimationManager>> graphs;
    std::vector<int> requested;
};

Crowd Build() {
    dg::Debug::SetEchoToStderr(false);
    dg::Engine::Reset();
    dg::Engine::SetFrameTime(1.f / 60.f);
    dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
    auto* systemObject = dg::GameObject::Create("System");
    systemObject->SetActive(false);
    auto* system = systemObject->AddComponent<KelSystem>();
    KelSystem::instance = dg::Ref<KelSystem>(system);
    system->animLoader = std::make_shared<AnimationLoader>();
    system->animLoader->LoadAll();
    Crowd crowd;
    for (int i = 0; i < kZombies; ++i) {
        dg::GameObject* zombie = dg::GameObject::Create("Zombie" + std::to_string(i));
        for (const char* path : kBones) {
            dg::Transform* parent = zombie->transform();
            for (std::string_view rest(path); !rest.empty();) {
                const std::size_t slash = rest.find('/');
                const std::string name(rest.substr(0, slash));
                rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
                dg::Transform* next = parent->Find(name);
                if (!next) {
                    next = dg::GameObject::Create(name)->transform();
                    next->SetParent(parent, false);
                }
                parent = next;
            }
        }
        auto graph = std::make_unique<AnimationManager>(AnimGlobalState::Walk, zombie);
        graph->InitAppearState(AnimAppearType::None);
        graph->SetFloat("Speed", 0.8f);
        crowd.graphs.push_back(std::move(graph));
        crowd.requested.push_back(0);
    }
    dg::Engine::Step(); // bind every clip once
    return crowd;
}

// Zombie i's request at frame f: stand, walk, attack, in turns of 80 frames, each zombie out of step.
int Request(long long frame, int i) {
    const long long phase = (frame + 7LL * i) % 240;
    return phase < 80 ? 1 : phase < 160 ? 2 : 3;
}

void BM_ZombieGraphs(benchmark::State& state) {
    Crowd crowd = Build();
    long long frame = 0;
    for (auto _ : state) {
        for (int i = 0; i < kZombies; ++i) {
            AnimationManager& g = *crowd.graphs[static_cast<std::size_t>(i)];
            const int want = Request(frame, i);
            if (want != crowd.requested[static_cast<std::size_t>(i)]) {
                crowd.requested[static_cast<std::size_t>(i)] = want;
                g.SetInteger("MoveType", 1);
                g.SetInteger("AttackType", 1);
                g.SetInteger("CurrentStatus", want);
            }
            g.Update();
        }
        dg::Animation::AdvanceAll(1.f / 60.f);
        ++frame;
    }
    state.SetLabel("30 walkers, graph step and clip advance");
    crowd.graphs.clear();
    KelSystem::instance = dg::Ref<KelSystem>();
    dg::Engine::Reset();
    dg::AnimationClip::ClearCache();
}
BENCHMARK(BM_ZombieGraphs)->Unit(benchmark::kMicrosecond);

} // namespace
