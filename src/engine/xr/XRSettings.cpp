/*
 * Keeps one state block for the stereo device and turns it into a camera pose each frame.
 * LoadDeviceByName only records a request; BeginFrame, hooked into the Input phase, makes it the
 * loaded device and then, while stereo is on, adds the head turn and writes the rotation to the
 * cameras with a target eye. With no device loaded yet, a frame must therefore pass between the
 * load and set_enabled(true).
 */
#include "engine/xr/XRSettings.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"

namespace dg {
namespace {

struct XRState {
    std::string loaded;
    // No value means no request; an empty string is a request to unload.
    std::optional<std::string> pending;
    bool enabled = false;
    Quaternion head;
    float yaw = 0.f, pitch = 0.f; // degrees, from the desktop controls
};

// The desktop stand-in for a head tracker: the input module's head turn (captured mouse motion, the arrow
// keys, scripted turns).
void TurnHeadFromInput(XRState& s) {
    Vector2 turn = Input::headTurn();
    // Leaving early keeps a pose given to SetHeadRotation, roll included; the first real turn
    // rebuilds it with zero roll.
    if (turn.sqrMagnitude() == 0.f) return;
    // Yaw wraps (350 plus 20 gives 10), while pitch stops just short of straight up or down.
    s.yaw = Mathf::Repeat(s.yaw + turn.x, 360.f);
    s.pitch = Mathf::Clamp(s.pitch + turn.y, -89.f, 89.f);
    s.head = Quaternion::Euler(s.pitch, s.yaw, 0.f);
}

XRState& S() {
    static auto* s = new XRState();
    return *s;
}

const bool g_hooked [[maybe_unused]] = [] {
    // Input systems poll at order 0; the head pose is applied after them, so this frame's input turns it.
    Engine::AddSystem(Phase::Input, [] { XRSettings::BeginFrame(); }, 1000);
    Engine::AddSystem(Phase::Reset, [] { XRSettings::Reset(); });
    return true;
}();

} // namespace

bool XRSettings::enabled() { return S().enabled && !S().loaded.empty(); }

void XRSettings::set_enabled(bool on) {
    if (on && S().loaded.empty()) {
        Debug::LogWarning("XRSettings.enabled: no stereo device is loaded; stereo stays off");
        return;
    }
    S().enabled = on;
}

const std::string& XRSettings::loadedDeviceName() { return S().loaded; }

void XRSettings::LoadDeviceByName(std::string_view name) {
    if (name == "None") name = "";
    if (!name.empty() && name != "cardboard") {
        Debug::LogError("XRSettings.LoadDeviceByName: unknown device \"" + std::string(name) + "\"");
        return;
    }
    S().pending = std::string(name);
}

std::vector<std::string> XRSettings::supportedDevices() { return {"cardboard", "None"}; }

Quaternion XRSettings::headRotation() { return S().head; }
void XRSettings::SetHeadRotation(Quaternion q) {
    XRState& s = S();
    s.head = Quaternion::Normalize(q);
    Vector3 e = s.head.eulerAngles();
    // An angle of 350 becomes -10; left as it is, the next turn would clamp it to 89.
    s.pitch = e.x > 180.f ? e.x - 360.f : e.x;
    s.yaw = e.y;
}

void XRSettings::BeginFrame() {
    XRState& s = S();
    if (s.pending) {
        s.loaded = *s.pending;
        s.pending.reset();
        // Unloading also clears the switch, so a later load does not bring stereo back by itself.
        if (s.loaded.empty()) s.enabled = false;
        Debug::Log("XR device loaded: " + (s.loaded.empty() ? std::string("None") : s.loaded));
    }
    if (!enabled()) return;
    TurnHeadFromInput(s);
    for (Camera* c : Camera::allCameras()) {
        if (c->stereoTargetEye != StereoTargetEyeMask::None) c->transform()->set_localRotation(s.head);
    }
}

void XRSettings::Reset() {
    XRState& s = S();
    s.loaded.clear();
    s.pending.reset();
    s.enabled = false;
    s.head = Quaternion::identity();
    s.yaw = s.pitch = 0.f;
}

} // namespace dg
