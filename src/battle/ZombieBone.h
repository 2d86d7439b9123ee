#pragma once
// Paths of the zombie skeleton's bones below the zombie root, by reference point. Every zombie model is rigged on
// the same skeleton, so one table serves the hit-shape builder and the skill effects that sit on bones.
#include <string>

#include "foundation/KelEnums.h"

namespace KelProject {

class ZombieBone {
public:
    // The bone's path, starting at the root node "Bip001"; "" for a value without a row.
    static const std::string& GetNameByBonePartName(BonePartName part);
};

} // namespace KelProject
