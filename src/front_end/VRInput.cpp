/*
 * Turns touch-screen taps into click answers while the input type is AR: a press or release counts
 * only with a single touch, whereas holding accepts several fingers.
 */
#include "front_end/VRInput.h"

#include "engine/input/Input.h"

namespace KelProject {

namespace {

bool OneTouchIn(dg::TouchPhase phase) {
    return VRInput::inputType == VRInput::InputType::AR && dg::Input::touchCount() == 1 &&
           dg::Input::GetTouch(0).phase == phase;
}

} // namespace

bool VRInput::ClickButtonDown() { return OneTouchIn(dg::TouchPhase::Began); }
bool VRInput::ClickButton() { return inputType == InputType::AR && dg::Input::touchCount() > 0; }
bool VRInput::ClickButtonUp() { return OneTouchIn(dg::TouchPhase::Ended); }

} // namespace KelProject
