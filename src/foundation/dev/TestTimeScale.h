#pragma once
// Developer tester for slow motion: flags switched by hand set the global time scale, and reset puts it back
// to 1. Development builds only.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace KelProject {

class TestTimeScale : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Awake() override;
    void Update() override;

    float timeScale = 0.1f;
    bool isScale = true;
    bool scaleNow = true;
    bool reset = false;
};

} // namespace KelProject
