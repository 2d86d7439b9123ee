#pragma once
// Marks a spot in developer scenes; the editor drew it as a small sphere with a forward line. A built game draws
// nothing, so the component only holds its place. Development builds only.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace KelProject {

class Explorer : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Awake() override;
};

} // namespace KelProject
