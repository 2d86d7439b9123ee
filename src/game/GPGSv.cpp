/*
 * Publishes itself on Awake, then Start sets the sync flag before reloading.
 */
#include "game/GPGSv.h"

#include "engine/core/Registry.h"
#include "game/KelSystem.h"

namespace KelProject {

void GPGSv::Describe(dg::Fields&) {}

DG_REGISTER_COMPONENT(GPGSv);

void GPGSv::Awake() { instance = this; }

void GPGSv::Start() {
    KelSystem::isDataSync = true;
    if (KelSystem::instance) KelSystem::instance->LoadGameLocal();
}

void GPGSv::OnDestroy() {
    // Only the current holder clears the reference, sparing a newer instance.
    if (instance.get() == this) instance = nullptr;
}

} // namespace KelProject
