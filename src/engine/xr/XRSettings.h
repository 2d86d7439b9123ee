#pragma once
// The stereo switch. A device is loaded by name and becomes the loaded device at the start of the next frame;
// stereo drawing is on while `enabled` is set and a device is loaded. While on, every camera with a target eye
// draws two side-by-side viewports, and the head pose turns those cameras (their local rotation follows it).
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"

namespace dg {

class XRSettings {
public:
    // On while a device is loaded and enabling was asked for. Asking with no device loaded is ignored (with a
    // warning), as the classic runtime does.
    static bool enabled();
    static void set_enabled(bool on);
    // "" when none is loaded.
    static const std::string& loadedDeviceName();
    // Asks for a device; "" or "None" unloads. Takes effect at the start of the next frame. Unknown names are
    // refused with an error line.
    static void LoadDeviceByName(std::string_view name);
    static std::vector<std::string> supportedDevices(); // "cardboard" and "None"
    static bool isDeviceActive() { return enabled(); }

    // The head pose the stereo cameras take (the desktop stand-in for head tracking: the input module turns it
    // with the right mouse button or the arrow keys; tests set it).
    static Quaternion headRotation();
    static void SetHeadRotation(Quaternion q);

    // Engine-internal: applies a pending device load, then poses the stereo cameras. Runs at the start of
    // each frame (Phase::Input).
    static void BeginFrame();
    // Back to no device, stereo off, head level (Engine::Reset does this).
    static void Reset();
};

} // namespace dg
