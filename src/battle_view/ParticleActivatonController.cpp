/*
 * Callers switch a burst on through Active and must emit into it before the next Update, because
 * Update asks IsAlive about each listed system and switches off, and forgets, one that is still
 * empty or has no lifetime left.
 */
#include "battle_view/ParticleActivatonController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

namespace KelProject {

void ParticleActivatonController::Describe(dg::Fields&) {}

DG_REGISTER_COMPONENT(ParticleActivatonController);

ParticleActivatonController* ParticleActivatonController::Get() {
    if (!instance()) dg::GameObject::Create("ParticleActivatonController")->AddComponent<ParticleActivatonController>();
    return instance();
}

void ParticleActivatonController::Start() { particleSystem.reserve(50); }

void ParticleActivatonController::Active(dg::ParticleSystem* system) {
    if (!system) return;
    system->gameObject()->SetActive(true);
    particleSystem.emplace_back(system);
}

bool ParticleActivatonController::IsAlive(dg::ParticleSystem* system) {
    if (!system) return false;
    // Reads the live particles in place: the helper buffer only bounds how many are looked at.
    const auto& live = system->particles();
    const std::size_t n = std::min(live.size(), particleHelper.size());
    for (std::size_t i = 0; i < n; ++i)
        if (live[i].remainingLifetime > 0.f) return true;
    return false;
}

void ParticleActivatonController::Update() {
    // Going backwards lets an entry be erased without moving the ones still to be visited. A
    // system listed twice is switched off at its later entry, and its earlier entry then finds the
    // object inactive and is dropped in the same pass.
    for (std::size_t i = particleSystem.size(); i-- > 0;) {
        dg::ParticleSystem* ps = particleSystem[i].get();
        if (!ps || !ps->gameObject()->activeInHierarchy()) {
            particleSystem.erase(particleSystem.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (!IsAlive(ps)) {
            ps->gameObject()->SetActive(false);
            particleSystem.erase(particleSystem.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

} // namespace KelProject
