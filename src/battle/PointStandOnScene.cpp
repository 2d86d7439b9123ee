/*
 * Turns the flat authored list into a line-by-column grid and answers position lookups from it.
 * Start builds the grid before giving the player the default indexes, and a lookup that comes
 * earlier builds it itself.
 */
#include "battle/PointStandOnScene.h"

#include <algorithm>

#include "battle/PlayerController.h"
#include "engine/core/Registry.h"
#include "game/KelSystem.h"

namespace KelProject {

void PointStandOnScene::Describe(dg::Fields& f) {
    f.Field("arrPointStand",     &PointStandOnScene::arrPointStand)
     .Field("pointStandDefault", &PointStandOnScene::pointStandDefault)
     .Field("maxLine",           &PointStandOnScene::maxLine)
     .Field("maxColum",          &PointStandOnScene::maxColum)
     .Field("defaultLine",       &PointStandOnScene::defaultLine)
     .Field("defaultColum",      &PointStandOnScene::defaultColum);
}
DG_REGISTER_COMPONENT(PointStandOnScene);

void PointStandOnScene::BuildGrid() {
    // A grid of no lines or columns has no last point to clamp to; one point keeps every lookup in range.
    maxLine = std::max(maxLine, 1);
    maxColum = std::max(maxColum, 1);
    gridPointStand.assign(static_cast<std::size_t>(maxLine), std::vector<dg::Ref<dg::Transform>>(maxColum));
    for (std::int32_t i = 0; i < maxLine; ++i)
        for (std::int32_t j = 0; j < maxColum; ++j) {
            const std::size_t k = static_cast<std::size_t>(i) * maxColum + j;
            if (k < arrPointStand.size()) gridPointStand[i][j] = arrPointStand[k];
        }
}

void PointStandOnScene::Start() {
    BuildGrid();
    Replay();
}

dg::Vector3 PointStandOnScene::GetPosStandByIndex(std::int32_t line, std::int32_t colum) {
    if (gridPointStand.empty()) BuildGrid();
    line = std::clamp(line, 0, maxLine - 1);
    colum = std::clamp(colum, 0, maxColum - 1);
    const dg::Transform* point = gridPointStand[line][colum].get();
    return point ? point->position() : transform()->position();
}

void PointStandOnScene::Replay() {
    KelSystem* system = KelSystem::instance.get();
    // Without a system or a player yet, the defaults are simply not passed on.
    if (PlayerController* p = system ? system->player.get() : nullptr) p->SetDefaultStandPos(defaultLine, defaultColum);
}

} // namespace KelProject
