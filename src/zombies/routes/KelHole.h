#pragma once
// A spawn hole placed in a battle scene: in the floor (Down) or in the ceiling (Up). Only its place and kind
// are read; the HoleManager sorts the scene's holes by kind.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "foundation/KelEnums.h"

namespace KelProject {

class KelHole : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    HoleType holeType = HoleType::None;
};

} // namespace KelProject

DG_ENUM_NAMES(KelProject::HoleType, {"None", KelProject::HoleType::None}, {"Down", KelProject::HoleType::Down},
              {"Up", KelProject::HoleType::Up});
