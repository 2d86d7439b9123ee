#pragma once
// The one place the game asks whether the click button is pressed. Only the touch type (AR) reads the device;
// every other input type answers false, so a build for a headset without touches has no tap click.
#include <cstdint>

#include "engine/core/Fields.h"
#include "engine/math/Vector.h"

namespace KelProject {

class VRInput {
public:
    enum class InputType : std::int32_t { GoogleVR = 0, VRGear = 1, SteamVR = 2, AR = 3, Occulus = 4 };

    static inline InputType inputType = InputType::GoogleVR; // copied from the VR root when it wakes

    static bool ClickButtonDown(); // exactly one touch, and it began this frame
    static bool ClickButton();     // at least one touch is down
    static bool ClickButtonUp();   // exactly one touch, and it ended this frame
    static bool AppButtonDown() { return false; }
    static bool IsTouching() { return false; }
    static bool IsPressingTouchPad() { return false; }
    static bool TouchDown() { return false; }
    static bool PressTouchPadDown() { return false; }
    static bool TouchUp() { return false; }
    static bool PressTouchPadUp() { return false; }
    static bool Recentered() { return false; }
    static dg::Vector2 TouchPos() { return {}; }
    static void processInputs() {}
};

} // namespace KelProject

DG_ENUM_NAMES(KelProject::VRInput::InputType, {"GoogleVR", KelProject::VRInput::InputType::GoogleVR},
              {"VRGear", KelProject::VRInput::InputType::VRGear}, {"SteamVR", KelProject::VRInput::InputType::SteamVR},
              {"AR", KelProject::VRInput::InputType::AR}, {"Occulus", KelProject::VRInput::InputType::Occulus});
