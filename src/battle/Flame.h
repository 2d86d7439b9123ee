#pragma once
// The flame-thrower's projectile: it flies along the shot line and burns what it touches, at most two contacts
// a flame. A zombie wearing both shield and hat takes the flame on both pieces; one whose head the shot line
// crosses takes a head hit; any other is set burning.
#include <array>
#include <cstdint>

#include "battle/ProjectileContacts.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector.h"

namespace dg {
class Collider;
}

namespace KelProject {

class Flame : public dg::Component {
public:
    static constexpr float DAMAGE_PERCENT_ONFIRE = 0.5f; // share of a flame hit taken again as burning
    static constexpr float HITSHOT_PERCENT = 0.07f;
    static constexpr std::array<std::int32_t, 3> ONFIRE_ANIM_PERCENT{33, 66, 100}; // cumulative percentages
    static inline std::int32_t flameCounter = 0; // flames active now

    static void Describe(dg::Fields& f);
    // A flame made at `from` and started toward `des` with the gun's damage (the effect pool comes with the
    // effects).
    static Flame* Launch(dg::Vector3 from, dg::Vector3 des, std::int32_t damage, bool isCrit);

    void OnEnable() override { ++flameCounter; }
    void OnDisable() override { --flameCounter; }
    // Starts the flight toward des: every per-flight value is reset.
    void Init(dg::Vector3 des, std::int32_t damage, bool isCrit);
    void Update() override;
    // A trigger contact: a zombie, a breakable object or a thrown object.
    void OnTriggerEnter(dg::Collider* other) override;
    void AddKill() { ++kills; }

    dg::Vector3 fromPoint, toPoint;
    dg::Vector3 direction;     // toPoint - start, not normalised
    float currentTime = 0.f;   // seconds of life left
    float lifeTime = 1.f;      // authored
    float speed = 1.f;         // authored: shot lines per second
    float radius = 0.5f;       // authored: the reach of the flame's contacts
    std::int32_t damage = 0;
    bool isCrit = false;
    std::int32_t hitcounter = 0; // trigger contacts handled
    std::int32_t kills = 0;

private:
    ProjectileContacts contacts_;
};

} // namespace KelProject
