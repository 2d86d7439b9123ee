// The shot resolution in the real hospital battle: 30 zombies on their way in, and 30 shots a frame handed to
// GameplayEvent as the gun rig hands them over, each aimed by the pointer at one zombie's body (the player's
// own rifle: a bullet with spread and penetration, the candidate cast, the capsule tests, the zombie's damage).
// The zombies move between frames, so each frame's first shot meets bones that changed since the last query.
// Timed by the wall clock around the 30 shots only (and by the thread's CPU time, shot_cpu_us, of the median
// frame); the frame itself runs outside the timing, and a second and a half of the same fire runs before the
// timing starts.
// Target: at most 0.1 ms for the 30 shots.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdint>
#include <string>
#include <vector>

#include "HospitalBattle.h"
#include "battle/GameplayEvent.h"
#include "battle_view/NewHP.h"
#include "battle_view/NewHPController.h"
#include "foundation/pool/MyPoolManager.h"
#include "battle_view/VRSoundManager.h"
#include "engine/math/Quaternion.h"
#include "foundation/KelUtil.h"
#include "front_end/OvrRaycastSystem.h"

namespace {

using namespace KelProject;

constexpr int kZombies = 30;
constexpr int kShotsPerFrame = 30;
constexpr int kWarmUpFrames = 600;
constexpr int kFiringWarmUpFrames = 90; // 1.5 s at the benchmark's 60 frames a second

void BM_ThirtyShotsAgainstThirtyZombies(benchmark::State& state) {
    hospital_bench::Battle b;
    if (!hospital_bench::StartBattle(b) || !hospital_bench::Populate(b, kZombies)) {
        state.SkipWithError(b.error.c_str());
        return;
    }
    // The zombies the timetable brought out before its stop keep their table hit points, and the player's own
    // auto-fire during the warm-up can kill one: every zombie is made to last, so the 30 stay 30.
    for (const auto& z : b.gameplay->zombies) {
        if (z) z->totalHP = z->curTotalHP = INT32_MAX;
    }
    dg::Engine::Step(kWarmUpFrames);
    KelSystem& system = *KelSystem::instance;
    GameplayEvent* shots = system.mainUIEvent.get();
    OvrRaycastSystem* pointer = dg::FindObjectOfType<OvrRaycastSystem>();
    if (!shots || !pointer || !pointer->source) {
        state.SkipWithError("no shot resolution or pointer in the battle scene");
        hospital_bench::EndBattle(b);
        return;
    }
    // Arg 0: without the hit sounds, to show their share; arg 2: only the candidate searches of the same shots
    // (the rifle's cast radius: the zombies' coarse boxes and the engine's cast of the world), the floor under the
    // resolution; arg 3: with the sounds but without
    // the zombies' HP bars, whose lost chunk and flying number every hit spawns, to show the bars' share.
    std::vector<dg::RaycastHit> candidates;
    dg::Ref<VRSoundManager> sounds = VRSoundManager::instance();
    if (state.range(0) == 0 || state.range(0) == 2) VRSoundManager::set_instance(nullptr);
    std::vector<dg::Ref<NewHP>> bars;
    if (state.range(0) == 3) {
        for (const auto& z : b.gameplay->zombies) {
            bars.push_back(z ? z->newHP : dg::Ref<NewHP>());
            if (z) z->newHP.reset();
        }
    }
    auto fireFrame = [&] {
        for (int i = 0; i < kShotsPerFrame; ++i) {
            const auto& target = b.gameplay->zombies[static_cast<std::size_t>(i) % b.gameplay->zombies.size()];
            if (!target) continue;
            const dg::Vector3 body = target->transform()->position() + dg::Vector3(0, 1.15f, 0);
            pointer->direction = dg::Quaternion::LookRotation(body - pointer->source->position());
            if (state.range(0) == 2) {
                const auto [from, to] = shots->RaycastLine();
                KelUtil::GetZombieColForGun(from, to, 0.05f, candidates);
            } else {
                shots->FireDoneEvent();
            }
        }
    };
    // The fight under way before the timing: the HP bars' chunks and flying numbers of its first second are made
    // then. The crowd closes in while timed, so more bullets pass through two zombies and more pieces are in
    // flight (about 3,500 numbers by the end): hp_pieces_made counts those made within the timing.
    for (int frame = 0; frame < kFiringWarmUpFrames; ++frame) {
        dg::Engine::Step();
        fireFrame();
    }
    auto made = [](const MyPoolManager* p) { return p ? static_cast<double>(p->liveObjs.size() + p->pooledObjs.size()) : 0.0; };
    auto madeNow = [&] {
        NewHPController* hp = NewHPController::Instance.get();
        if (!hp) return 0.0;
        return made(hp->newHPNumberController ? hp->newHPNumberController->pool.get() : nullptr) +
               made(hp->newHPBarController ? hp->newHPBarController->poolManager.get() : nullptr);
    };
    const double madeBefore = madeNow();
    const int hitsBefore = shots->shotsResolved;
    std::int64_t lost = 0;
    for (const auto& z : b.gameplay->zombies) lost -= z ? z->curTotalHP : 0;
    // The thread's own CPU time around the same shots as well: on a shared machine the wall clock also counts
    // the time other programs held the core.
    auto threadSeconds = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
    };
    std::vector<double> cpu;
    cpu.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        dg::Engine::Step(); // the zombies walk on
        const double cpuStart = threadSeconds();
        const auto start = std::chrono::steady_clock::now();
        fireFrame();
        const auto end = std::chrono::steady_clock::now();
        cpu.push_back(threadSeconds() - cpuStart);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    std::sort(cpu.begin(), cpu.end());
    for (const auto& z : b.gameplay->zombies) lost += z ? z->curTotalHP : 0;
    // The figure stands for 30 living zombies in a running battle: a kill, a respawn or the battle's end inside
    // the run would make it measure something else.
    int alive = 0;
    for (const auto& z : b.gameplay->zombies) alive += z && !z->isDeadAlready && !z->isDead();
    if (alive != kZombies || KelSystem::instance->gameCurState != GameState::GAME_STATE_ACTION_PHRASE)
        state.SkipWithError(("the battle changed under the shots: " + std::to_string(alive) + " zombies alive").c_str());
    if (state.range(0) == 0 || state.range(0) == 2) VRSoundManager::set_instance(sounds.get());
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (b.gameplay->zombies[i]) b.gameplay->zombies[i]->newHP = bars[i];
    }
    state.counters["shots"] = static_cast<double>(shots->shotsResolved - hitsBefore);
    // The HP bars' numbers and chunks made while timed (each a template instantiation).
    state.counters["hp_pieces_made"] = madeNow() - madeBefore;
    state.counters["damage_dealt"] = static_cast<double>(-lost);
    // The median frame's shots in thread CPU time, microseconds.
    if (!cpu.empty()) state.counters["shot_cpu_us"] = 1e6 * cpu[cpu.size() / 2];
    hospital_bench::EndBattle(b);
}
BENCHMARK(BM_ThirtyShotsAgainstThirtyZombies)->Arg(1)->Arg(0)->Arg(2)->Arg(3)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace
