/*
 * Keeps the advert controller's initialised flag and its count of started battles.
 */
#include "services/AdsController.h"

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace KelProject {

void AdsController::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(AdsController);

AdsController* AdsController::Find() { return dg::FindObjectOfType<AdsController>(); }

void AdsController::InitSdk() { isInit = true; }

void AdsController::IncreasePlayingBattleCounter() {
    // The count stops at INT32_MAX, because one step further would overflow.
    if (playingBattleCounter < INT32_MAX) ++playingBattleCounter;
}

} // namespace KelProject
