/*
 * Builds mission entries whose battle scene comes from KelSystem's battle record whenever
 * GetConfigByID returns one.
 */
#include "game/MisssionInfo.h"

#include "game/KelSystem.h"

namespace KelProject {

MisssionInfo::MisssionInfo(std::int32_t battleInfoID, std::uint8_t iconID, std::uint8_t idPosition)
    : battleInfoID(battleInfoID), iconID(iconID), idPosition(idPosition) {
    // The parameter hides the field of the same name, so the assignment needs this->.
    if (auto record = KelSystem::GetConfigByID(battleInfoID); record && record->idPosition != idPosition)
        this->idPosition = record->idPosition;
}

MisssionInfo::MisssionInfo(std::int32_t battleInfoID) : battleInfoID(battleInfoID) {
    if (auto record = KelSystem::GetConfigByID(battleInfoID)) idPosition = record->idPosition;
}

} // namespace KelProject
