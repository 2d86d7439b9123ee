// The headless frame of the real hospital battle: the game starts as the program does, the map sends it into the
// battle of location 1, and once the battle is under way its own spawning stops and the controller brings out
// a set number of zombies that cannot die (unlimited hit points) against a player they cannot hurt (the
// developer invisibility). Each iteration is one whole frame (Engine::Step) with nothing attached to draw.
// The zombies are the normal walkers: each follows its explorer over the nav mesh (the crowd's step), runs its
// graph and clips, moves its hit shapes, and the battle controller runs over them; over the measured frames they
// walk in and stand round the player striking it.
// Target: 0.5 ms a frame with 30 walkers.
// The crowd's step runs on the worker pool: as many threads as CPUs the process may use (taskset -c 0-7 gives
// eight, one pinned CPU none), or DEADGAZE_THREADS; the "threads" counter says which.
#include <benchmark/benchmark.h>

#include "HospitalBattle.h"
#include "battle/Gameplay.h"
#include "battle/PlayerController.h"
#include "engine/core/Engine.h"
#include "engine/core/Jobs.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombieWalkingBase.h"

namespace {

using namespace KelProject;
using hospital_bench::Battle;

constexpr int kWarmUpFrames = 600; // ten seconds: the zombies are out of the doors and on their way

void BM_HospitalBattleFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Battle b;
    if (!hospital_bench::StartBattle(b) || !hospital_bench::Populate(b, count)) {
        state.SkipWithError(b.error.c_str());
        return;
    }
    dg::Engine::Step(kWarmUpFrames);
    for (auto _ : state) dg::Engine::Step();

    int alive = 0, walking = 0;
    for (const auto& z : b.gameplay->zombies) {
        if (!z || !z->gameObject()->activeInHierarchy()) continue;
        ++alive;
        const auto* walker = dynamic_cast<const ZombieWalkingBase*>(z.get());
        walking += walker && walker->isNavMoving;
    }
    state.counters["zombies"] = static_cast<double>(alive);
    state.counters["threads"] = dg::Jobs::Shared().threads();
    state.counters["walking"] = static_cast<double>(walking); // at the last frame; the others stand and strike
    const PlayerController* player = KelSystem::instance ? KelSystem::instance->player.get() : nullptr;
    state.counters["player_hp"] = player ? static_cast<double>(player->curHP) : -1.0;
    // Broad-phase pairs after the last frame: the zombies' boxes pair with the world, never with each other.
    state.counters["pairs"] = dg::phys::PhysicsWorld::Get().dynamics()->getPairCache()->getNumOverlappingPairs();
    hospital_bench::EndBattle(b);
}
// A fixed count of frames, so that each run builds one battle.
BENCHMARK(BM_HospitalBattleFrame)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Iterations(3000)->Unit(benchmark::kMicrosecond);

} // namespace
