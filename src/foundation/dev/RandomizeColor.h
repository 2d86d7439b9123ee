#pragma once
// Developer tester: repaints its object's image in a random colour ten times a second. Development builds only.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "foundation/dev/ColorTarget.h"

namespace KelProject {

class RandomizeColor : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Awake() override;
    void Start() override;
    void Update() override;

    dg::Ref<ColorTarget> me; // the object's image, taken at the start
    float count = 0.f;       // seconds since the last repaint
};

} // namespace KelProject
