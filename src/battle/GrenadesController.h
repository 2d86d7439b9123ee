#pragma once
// A thrown hand grenade: it bursts when it touches a zombie, or after one second of wall-clock time (a pause
// or the slow motion does not stretch the fuse). The blast is the player's fire skill at its position.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector.h"
#include "engine/time/Clock.h"

namespace dg {
class Collider;
struct Collision;
} // namespace dg

namespace KelProject {

class GrenadesController : public dg::Component {
public:
    static constexpr double kFuseMilliseconds = 1000.0;

    static void Describe(dg::Fields& f);

    void Start() override;
    // Removes a grenade a contact set off; otherwise bursts once the fuse has run.
    void Update() override;
    void OnCollisionEnter(const dg::Collision& c) override;
    void OnTriggerEnter(dg::Collider* other) override;
    // Gives the grenade a rigid body when it has none and sets its velocity.
    void ThrowGrenades(dg::Vector3 velocity);
    // The first boss's touch: bursts at once.
    void BumBum();
    // The blast: its sound, effect and the fire blast at the grenade; removed at once unless a contact set it off.
    void ExploseGrenades();

    dg::DateTime bornTime;     // wall-clock time of the throw
    bool isExplosing = false;  // a contact set it off
    std::string strDestroyEffect = "Effects/FX Explosion Fireball Upward Small Ver 2";
    int explosions = 0;        // blasts of this grenade

private:
    void Touched(const dg::Collider* other);
};

} // namespace KelProject
