#pragma once
// The shock-wave gun's projectile: it flies toward the aim point for its life time and strikes every zombie it
// passes once, however many of the zombie's colliders it crosses.
#include <cstdint>
#include <vector>

#include "battle/ProjectileContacts.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace dg {
class Collider;
}

namespace KelProject {

class ZombieBase;

class ShockWave : public dg::Component {
public:
    enum class eShockWave : std::int32_t { Init = 0, Move = 1, Destroy = 2 };

    static void Describe(dg::Fields& f);
    // A wave made at `from` and started toward `des` with the gun's damage.
    static ShockWave* Launch(dg::Vector3 from, dg::Vector3 des, std::int32_t damage, bool isCrit);

    void Init(dg::Vector3 des, std::int32_t damage, bool isCrit);
    void Update() override;
    void OnTriggerEnter(dg::Collider* other) override;
    void AddKill() { ++kills; }

    eShockWave currentState = eShockWave::Init;
    dg::Vector3 move;         // destination - start, not normalised
    float currentTime = 0.f;  // seconds moved
    float lifeTime = 1.f;     // authored
    float speed = 1.f;        // authored
    float radius = 0.6f;      // authored: the reach of the wave's contacts
    std::int32_t damage = 0;
    bool isCrit = false;
    std::vector<dg::Ref<ZombieBase>> hits; // zombies this wave has struck
    std::int32_t kills = 0;

private:
    ProjectileContacts contacts_;
};

} // namespace KelProject
