// The cost of building one battle's timetable at battle loading: a five-minute Harbor-sized location with
// eight doors, four groups of its own and 24 neighbours in reach, each sending 20 to 60 zombies a minute
// (about 6000 draws, some 2300 kept after thinning). Budget: 1 ms per generation, endless refills included.
#include <benchmark/benchmark.h>

#include <string>

#include "battle/MapZombieGenerator.h"
#include "battle/MapZombieLocation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace {

using namespace KelProject;

ZombieInfo Group(ZombieModel type, float density, int selfSpawn) {
    ZombieInfo g;
    g.type = type;
    g.density = density;
    g.densityRandom = density / 4.f;
    g.speedRandom = 0.3f;
    g.selfSpawn = selfSpawn;
    g.ammorHat = 10;
    return g;
}

MapZombieLocation* MakeLocation(MapZombieGenerator& gen, int id, dg::Vector3 pos) {
    auto* l = dg::GameObject::Create("L_" + std::to_string(id))->AddComponent<MapZombieLocation>();
    l->transform()->set_position(pos);
    l->resetToDefault();
    l->id = id;
    l->zoneId = 2;
    gen.levels.emplace_back(l);
    return l;
}

MapZombieGenerator* BuildCity(SceneID scene) {
    auto* gen = dg::GameObject::Create("Generator")->AddComponent<MapZombieGenerator>();
    auto* home = MakeLocation(*gen, 1, dg::Vector3());
    home->scene.type = scene;
    home->scene.duration = 5.f;
    home->scene.attractingRadius = 1000.f;
    home->scene.seed = 11;
    for (int d = 0; d < 8; ++d) {
        DoorInfo door;
        door.type = d % 3 == 0 ? AppearanceType::ClimbUp : AppearanceType::Normal;
        door.open = true;
        door.distance = 10.f;
        door.gameplaySpawnPoint = d;
        home->doorInfos.push_back(door);
    }
    home->zombies = {Group(ZombieModel::Thief, 20.f, 0), Group(ZombieModel::Homeless, 30.f, 1),
                     Group(ZombieModel::Machinist, 20.f, 2), Group(ZombieModel::Policeman, 20.f, 4),
                     Group(ZombieModel::Desmodus, 10.f, 8)};
    home->multiplier.healthCurve = dg::AnimationCurve::Linear(0, 1, 1, 3);
    home->multiplier.densityCurve = dg::AnimationCurve::EaseInOut(0, 1, 1, 2);
    home->multiplier.speedCurve = dg::AnimationCurve::Linear(0, 1, 1, 1.5f);
    for (int i = 0; i < 24; ++i) {
        const float a = static_cast<float>(i) * 0.2618f;
        auto* n = MakeLocation(*gen, 10 + i, dg::Vector3(std::sin(a) * (5.f + i), 0, std::cos(a) * (5.f + i)));
        n->zombies = {Group(i % 2 ? ZombieModel::Homeless : ZombieModel::Nurse, 20.f + 40.f * (i % 3) / 2.f, 0)};
        // A location as the map authors it: a door of its own (unused here, it is not the one defended).
        DoorInfo door;
        door.open = true;
        door.distance = 10.f;
        n->doorInfos.push_back(door);
    }
    gen->RegisterLevels();
    gen->setLevel(1, true);
    return gen;
}

// Generates the city's timetable once per iteration. At an endless location each one is the next refill;
// a battle lasts `refillsPerBattle` of them, after which the growth starts over as at the next battle,
// since the doors' turn and the strength grow without bound over refills.
void Generate(benchmark::State& state, SceneID scene, int refillsPerBattle) {
    dg::Engine::Reset();
    MapZombieGenerator* gen = BuildCity(scene);
    std::size_t kept = 0;
    int refill = 0;
    for (auto _ : state) {
        if (refillsPerBattle > 0 && refill++ == refillsPerBattle) {
            refill = 1;
            gen->rotateTime = 0.f;
            gen->hpTimes = 1.f;
            gen->speedTimes = 1.f;
        }
        gen->GenerateZombieList();
        kept = gen->zombies.size();
        benchmark::DoNotOptimize(kept);
    }
    state.counters["travellers"] = static_cast<double>(kept);
    dg::Engine::Reset();
}

void BM_GenerateTimetable(benchmark::State& state) { Generate(state, SceneID::Hospital, 0); }
BENCHMARK(BM_GenerateTimetable)->Unit(benchmark::kMicrosecond);

// The same city as an endless location over battles of ten refills: the doors turn with the clock, so each
// neighbour's door is asked anew per draw, and the refills speed the travellers up to the cap.
void BM_EndlessRefill(benchmark::State& state) { Generate(state, SceneID::RailRoad, 10); }
BENCHMARK(BM_EndlessRefill)->Unit(benchmark::kMicrosecond);

} // namespace
