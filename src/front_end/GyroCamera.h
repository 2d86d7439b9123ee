#pragma once
// Turns its object with the phone's gyroscope while stereo is off (the head tracker turns the stereo cameras).
// On the desktop the gyroscope is the input module's stand-in: captured mouse motion, the arrow keys and the
// input script's head turns.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Quaternion.h"

namespace KelProject {

class GyroCamera : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Awake() override;
    void Update() override;
    // The diagnostic overlay: gyroscope support, orientation, attitude and the screen's width (developer panels).
    void OnGUI() override;

    // The device's attitude (right-handed) as the engine's rotation: (x, y, z, w) becomes (x, y, -z, -w).
    static dg::Quaternion ConvertRotation(dg::Quaternion q) { return {q.x, q.y, -q.z, -q.w}; }
};

} // namespace KelProject
