#pragma once
// The grid of points where the player may stand in a battle scene, authored row after row as a flat list; at
// its start the player stands on the default line and column.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace KelProject {

class PointStandOnScene : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;

    // Builds the grid from the list (a missing entry stays empty).
    void BuildGrid();
    // The world position of the point; a line or column past the last is the last. The grid object's own
    // position for a point that is not authored.
    dg::Vector3 GetPosStandByIndex(std::int32_t line, std::int32_t colum);
    // The player's line and column back to the defaults.
    void Replay();

    std::vector<std::vector<dg::Ref<dg::Transform>>> gridPointStand;
    std::vector<dg::Ref<dg::Transform>> arrPointStand; // authored, row after row
    dg::Ref<dg::Transform> pointStandDefault;
    std::int32_t maxLine = 3;
    std::int32_t maxColum = 3;
    std::int32_t defaultLine = 1;
    std::int32_t defaultColum = 1;
};

} // namespace KelProject
