/*
 * Registers the game-state component with its scene-set fields, builds it, and answers static
 * queries about the current instance. Those queries fall back to fixed defaults, or a spare
 * generator, while there is no instance. Saving is gated here too: Commit writes the preferences
 * at once, unless a CommitBatch is alive, when the write waits for the outermost batch to end.
 */
#include "game/KelSystem.h"

#include "front_end/ResetGame.h"
#include "game/SceneManager.h"

#include "engine/core/Registry.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/bus/SimpleEventBus.h"

namespace KelProject {

void KelSystem::Describe(dg::Fields& f) {
    f.Field("isLoadData", &KelSystem::isLoadData);
    f.Field("isQuitting", &KelSystem::isQuitting);
    f.Field("delay_enable_vr", &KelSystem::delay_enable_vr);
    f.Field("sceneManager", &KelSystem::sceneManager);
    f.Field("resetGame", &KelSystem::resetGame);
    f.Field("colorPalletes", &KelSystem::colorPalletes);
    f.Field("goldToCash", &KelSystem::goldToCash);
    f.Field("goldToGrenade", &KelSystem::goldToGrenade);
    f.Field("goldToMekit", &KelSystem::goldToMekit);
}

DG_REGISTER_COMPONENT(KelSystem);

KelSystem::KelSystem()
    : userData(std::make_unique<UserData>()), eventBus(std::make_shared<EventBus::SimpleEventBus>()) {
    // Map locations fill the battle-record cache at their start; a new game-state object starts a new map.
    dicBattleConfig.clear();
}

KelSystem::~KelSystem() = default;

UserData* KelSystem::Profile() {
    KelSystem* system = instance.get();
    return system ? system->userData.get() : nullptr;
}

bool KelSystem::IsClickPlay() {
    const KelSystem* system = instance.get();
    return system && system->isClickPlay;
}

MissionType KelSystem::MissionTypeNow() {
    const KelSystem* system = instance.get();
    return system ? system->missiontype : MissionType::Normal;
}

Country_Use_Lang KelSystem::LangUseNow() {
    const UserData* data = Profile();
    return data ? static_cast<Country_Use_Lang>(data->langUse) : Country_Use_Lang::None;
}

dg::SystemRandom& KelSystem::SharedRandom() {
    if (KelSystem* system = instance.get()) return system->random;
    // The mask keeps the seed within 0 to 65535; being static, the spare is seeded once and later
    // calls continue its sequence.
    static dg::SystemRandom spare(static_cast<std::int32_t>(dg::Clock::Current()->NowLocal().Ticks() & 0xFFFF));
    return spare;
}

void KelSystem::Commit() {
    if (commitHold_ > 0) {
        // A flag, not a count: three commits inside a batch still end in one save.
        commitPending_ = true;
        return;
    }
    dg::PlayerPrefs::Save();
}

// Holds a reference, so the system must outlive the batch.
KelSystem::CommitBatch::CommitBatch(KelSystem& system) : system_(system) { ++system_.commitHold_; }

KelSystem::CommitBatch::~CommitBatch() {
    // With two nested batches the hold falls from 2 to 1, which returns here, then to 0, which
    // saves if any Commit was held back.
    if (--system_.commitHold_ > 0 || !system_.commitPending_) return;
    system_.commitPending_ = false;
    dg::PlayerPrefs::Save();
}

} // namespace KelProject
