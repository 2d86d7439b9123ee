// The lookups of the scene position tables: environment and gift positions, look limits, player positions and
// turn angles.
#include "foundation/config/ConfigEnvironmentPosition.h"
#include "foundation/config/ConfigGiftPosition.h"
#include "foundation/config/ConfigPlayerPosition.h"
#include "foundation/config/ScenePositionDraw.h"

namespace KelProject {

// The list is new on each call, so a draw can erase from it without shortening the table; the rows
// in it are still the table's own shared records.
ConfigEnvironmentPosition::RecordList ConfigEnvironmentPosition::GetConfigByIDScene(std::int32_t IDScene) const {
    RecordList rows;
    for (const RecordPtr& row : records())
        if (row->IDScene == IDScene) rows.push_back(row);
    return rows;
}

std::int32_t ConfigEnvironmentPosition::GetMaxNumberEnvironmentInScence(std::int32_t IDScene) const {
    std::int32_t n = 0;
    for (const RecordPtr& row : records())
        if (row->IDScene == IDScene) ++n;
    return n;
}

ConfigEnvironmentPosition::RecordPtr ConfigEnvironmentPosition::GetRadomPosition(std::int32_t IDScene,
                                                                                 dg::SystemRandom& random) {
    // temp keeps what each scene has left between calls. With rows A, B, C the first draw gives A
    // or B, the second the other one, the third C, and then the list is filled again. A scene
    // without rows gives null.
    return detail::DrawScenePosition(temp, IDScene, random, [this](std::int32_t scene) { return GetConfigByIDScene(scene); });
}

ConfigGiftPosition::RecordList ConfigGiftPosition::GetConfigByIDScene(std::int32_t iDScene) const {
    RecordList rows;
    for (const RecordPtr& row : records())
        if (row->IDScene == iDScene) rows.push_back(row);
    return rows;
}

ConfigGiftPosition::RecordPtr ConfigGiftPosition::GetRadomPosition(std::int32_t iDScene, dg::SystemRandom& random) {
    // The lambda collects the scene's rows for its first draw and again when a draw leaves the
    // list empty.
    return detail::DrawScenePosition(temp, iDScene, random, [this](std::int32_t scene) { return GetConfigByIDScene(scene); });
}

// Both scene and position must match; the first such row wins, and null means there is none.
ConfigPlayerPosition::RecordPtr ConfigPlayerPosition::GetConfigBySceneId(std::int32_t sceneid, std::int32_t pos) const {
    for (const RecordPtr& row : records())
        if (row->SceneId == sceneid && row->PosIndex == pos) return row;
    return nullptr;
}

} // namespace KelProject
