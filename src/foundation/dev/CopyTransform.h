#pragma once
// Developer helper: at its start writes its object's local pose as nine TAB-ended cells (position, rotation in
// degrees, scale), ready to paste into a table row. Development builds only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace KelProject {

class CopyTransform : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Awake() override;
    void Start() override;

    std::string ThongSoTransform;
};

} // namespace KelProject
