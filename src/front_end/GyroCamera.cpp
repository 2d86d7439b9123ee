#include "front_end/GyroCamera.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/xr/XRSettings.h"

namespace KelProject {

void GyroCamera::Describe(dg::Fields&) {}

DG_REGISTER_COMPONENT(GyroCamera);

void GyroCamera::Awake() {
    dg::Gyroscope& gyro = dg::Input::gyro();
    if (!gyro.supported) {
        set_enabled(false);
        return;
    }
    gyro.enabled = true;
}

void GyroCamera::Update() {
    if (dg::XRSettings::enabled()) return;
    dg::Quaternion q = dg::Input::gyro().attitude;
    // A sensor reading that is not a number would poison the view for good: the last good pose stays.
    if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) return;
    transform()->set_localRotation(ConvertRotation(q));
}

} // namespace KelProject
