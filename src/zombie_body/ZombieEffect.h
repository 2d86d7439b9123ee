#pragma once
// The hit and death effects zombies ask for during a frame, at most one per world position, played once per
// frame: many shotgun pellets on one point cost one effect. The flesh impact, the commonest, moves one of two
// reusable emitters (near or far from the player) and emits again instead of making objects.
#include <map>
#include <string>
#include <tuple>

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "foundation/Singleton.h"

namespace dg {
class GameObject;
class ParticleSystem;
} // namespace dg

namespace KelProject {

class ZombieEffect : public Singleton<ZombieEffect> {
public:
    // Queues the effect at the position for this frame; a later request at exactly the same position replaces it.
    void PlayEffect(dg::Vector3 position, const std::string& path);
    // Plays and empties the queue.
    void Update();
    // The emitter a flesh impact at `position` uses: the near one closer than 15 to the player, else the far one.
    dg::ParticleSystem* EmitterFor(dg::Vector3 position, dg::Vector3 player) const;
    std::size_t queued() const { return dicPointPlay_.size(); }
    const std::string* QueuedAt(dg::Vector3 position) const;

    dg::Ref<dg::ParticleSystem> effBeShot_01; // near flesh impacts
    dg::Ref<dg::ParticleSystem> effBeShot_02; // far flesh impacts
    dg::Ref<dg::GameObject> eff;              // the last effect started
    static constexpr float kNearDistance = 15.f;
    static constexpr float kEffectLifetime = 3.f; // seconds a one-off effect object lives

private:
    struct Less {
        bool operator()(const dg::Vector3& a, const dg::Vector3& b) const {
            return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
        }
    };
    std::map<dg::Vector3, std::string, Less> dicPointPlay_;
};

} // namespace KelProject
