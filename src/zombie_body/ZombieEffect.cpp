/*
 * Collects effect requests in a map keyed by exact position and plays them in one pass. PlayEffect
 * only records a path, so nothing appears until Update runs. Update then either moves a shared
 * emitter or instantiates a template, and leaves the last object it started in eff. The map is
 * cleared at the end of the pass, so a request whose template fails to load is not tried again.
 */
#include "zombie_body/ZombieEffect.h"

#include "battle/PlayerController.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Template.h"
#include "game/KelSystem.h"

namespace KelProject {

void ZombieEffect::PlayEffect(dg::Vector3 position, const std::string& path) { dicPointPlay_[position] = path; }

const std::string* ZombieEffect::QueuedAt(dg::Vector3 position) const {
    auto it = dicPointPlay_.find(position);
    return it == dicPointPlay_.end() ? nullptr : &it->second;
}

dg::ParticleSystem* ZombieEffect::EmitterFor(dg::Vector3 position, dg::Vector3 player) const {
    // The comparison is strict: 14.9 takes the near emitter, exactly 15 the far one.
    return dg::Vector3::Distance(player, position) < kNearDistance ? effBeShot_01.get() : effBeShot_02.get();
}

void ZombieEffect::Update() {
    const KelSystem* system = KelSystem::instance.get();
    const PlayerController* player = system ? system->player.get() : nullptr;
    // Without a system or a player, distances are measured from a default vector.
    const dg::Vector3 eye = player ? player->transform()->position() : dg::Vector3();
    for (const auto& [position, path] : dicPointPlay_) {
        if (path.ends_with("EF_BeShoot_0001")) {
            if (dg::ParticleSystem* emitter = EmitterFor(position, eye)) {
                emitter->transform()->set_position(position);
                emitter->transform()->set_localRotation(dg::Quaternion::identity());
                emitter->Emit(1);
                eff = emitter->gameObject();
            }
            continue;
        }
        auto t = path.empty() ? nullptr : dg::Template::Load(path);
        if (!t) continue;
        if (dg::GameObject* made = dg::Instantiate(t, position, dg::Quaternion::identity())) {
            dg::Destroy(made, kEffectLifetime);
            eff = made;
        }
    }
    dicPointPlay_.clear();
}

} // namespace KelProject
