#pragma once
// Developer tester for a gun model's look: a button that switches the object's rotation off and on, and sliders
// for the main colour, shininess and reflection of the gun's material. Development builds only.
//
// The immediate-mode GUI and materials are not in the engine yet: OnGUI lays out nothing, and the slider
// values are kept (and offered through the setters) until both arrive.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace KelProject {

class TestGun : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Awake() override;
    void OnGUI() override;

    // The "Turn off rotation" button: toggles the object's MyRotation component, if it has one.
    void ToggleRotation();
    // The three sliders; each keeps its value for the material.
    void SetMainColor(float v) { hSliderValue = v; }
    void SetShininess(float v) { floatShininess = v; }
    void SetReflection(float v) { floatReflection = v; }
    dg::Color mainColor() const { return {hSliderValue, hSliderValue, hSliderValue, 1.f}; }
    dg::Color reflectColor() const { return {floatReflection, floatReflection, floatReflection, 1.f}; }

    dg::Ref<dg::GameObject> MainGun;
    float hSliderValue = 1.f;
    float floatShininess = 0.3f;
    float floatReflection = 1.f;
    float yPosition = 10.f; // the GUI pass's running layout position
};

} // namespace KelProject
