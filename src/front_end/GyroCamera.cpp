/*
 * Copies the gyroscope's attitude onto the object's local rotation once a frame. Awake switches
 * the sensor on, or disables the component on a device without one, and Update converts each
 * finite reading while stereo is off. OnGUI reads the sensor separately and prints the raw
 * attitude, before conversion.
 */
#include "front_end/GyroCamera.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Registry.h"
#include "engine/devgui/DevGui.h"
#include "engine/render/Screen.h"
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

void GyroCamera::OnGUI() {
    if (!dg::DevGui::active()) return;
    const int width = dg::Screen::width(), height = dg::Screen::height();
    const int fontSize = width / 40;
    const dg::Quaternion q = dg::Input::gyro().attitude;
    // Rows are one and a half times the font size, which is a fortieth of the screen width with a
    // floor of 12. A width of 800 gives 20 and rows 30 high; a width of 320 gives 8, raised to 12,
    // and rows 18 high, while the last label still prints 8.
    const float line = static_cast<float>(std::max(fontSize, 12)) * 1.5f;
    auto text = [](float v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(v));
        return std::string(buffer);
    };
    const std::string lines[] = {
        std::string("Supports Gyro: ") + (dg::Input::gyro().supported ? "True" : "False"),
        std::string("Orientation: ") + (height < width ? "LandscapeLeft" : "Portrait"),
        "input.gyro.attitude: " + text(q.x) + ", " + text(q.y) + ", " + text(q.z) + ", " + text(q.w),
        "iphone width/font: " + std::to_string(width) + " : " + std::to_string(fontSize),
    };
    for (int i = 0; i < 4; ++i)
        dg::DevGui::Label(dg::Rect(10.f, 10.f + line * static_cast<float>(i), static_cast<float>(width) - 20.f, line),
                          lines[i]);
}

} // namespace KelProject
