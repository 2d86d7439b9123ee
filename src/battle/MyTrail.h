#pragma once
// The bullet trail of an auto-aim shot, which also carries its bullet: it flies from the muzzle to a fixed
// destination and, with a target part, applies the bullet's hit there on arrival (a zombie that walked away
// still takes it; the receiver decides). Without a part it flies on along its heading and hits nothing.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector.h"

namespace KelProject {

class ZombiePartDetectOnHit;

class MyTrail : public dg::Component {
public:
    enum class TrailState : std::int32_t { None = 0, Start = 1, Move = 2, Stop = 3, Finish = 4 };

    static void Describe(dg::Fields& f);
    // A trail made at `from` and started toward `des` (the rig's trail pool comes with the gun rig's effects).
    static MyTrail* Launch(dg::Vector3 from, ZombiePartDetectOnHit* part, dg::Vector3 des);

    // Starts the flight: its time from the distance and the speed, facing the destination.
    void Init(ZombiePartDetectOnHit* target, dg::Vector3 destination);
    void Update() override;

    float speed = 60.f;    // authored: world units per second
    float duration = 0.f;  // seconds of flight
    dg::Ref<ZombiePartDetectOnHit> part;
    dg::Vector3 des;
    TrailState currentState = TrailState::None;
    float timeMove = 0.f;
    bool hasPart = false;  // launched at a part (its handle may be gone by the arrival)

private:
    void Finish();
};

} // namespace KelProject
