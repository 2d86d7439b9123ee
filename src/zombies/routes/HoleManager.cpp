/*
 * Sorts the scene's holes into two lists and draws from them at random. The lists start empty and
 * Init fills them, so it has to run before a draw gives a hole. Drawing leaves the lists
 * unchanged, so the same hole can come up twice in a row.
 */
#include "zombies/routes/HoleManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/util/Random.h"
#include "game/KelSystem.h"

namespace KelProject {

void KelHole::Describe(dg::Fields& f) { f.Field("holeType", &KelHole::holeType); }
DG_REGISTER_COMPONENT(KelHole);

void HoleManager::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(HoleManager);

void HoleManager::Init() {
    holesDown.clear();
    holesUp.clear();
    for (KelHole* hole : GetComponentsInChildren<KelHole>(false)) {
        if (hole->holeType == HoleType::Down) holesDown.emplace_back(hole);
        else if (hole->holeType == HoleType::Up) holesUp.emplace_back(hole);
    }
}

namespace {
KelHole* Draw(const std::vector<dg::Ref<KelHole>>& holes, const char* which) {
    if (holes.empty()) {
        dg::Debug::LogWarning(std::string("HoleManager: no ") + which + " hole in this scene");
        return nullptr;
    }
    const auto count = static_cast<std::int32_t>(holes.size());
    KelSystem* system = KelSystem::instance.get();
    // Without a KelSystem the engine's generator stands in. The result indexes the list unchecked,
    // so it must stay below count: 0 to 2 for three holes.
    const std::int32_t at = system ? system->random.Next(count) : dg::Random::Range(0, count);
    return holes[static_cast<std::size_t>(at)].get();
}
} // namespace

KelHole* HoleManager::getHoleDown() const { return Draw(holesDown, "downward"); }
KelHole* HoleManager::getHoleUp() const { return Draw(holesUp, "upward"); }

} // namespace KelProject
