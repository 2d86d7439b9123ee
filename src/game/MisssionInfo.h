#pragma once
// A map mission: its battle id, its icon and the battle scene it plays in. (The name keeps the game's spelling.)
#include <cstdint>

namespace KelProject {

struct MisssionInfo {
    std::int32_t battleInfoID = 0;
    std::uint8_t iconID = 0;
    std::uint8_t idPosition = 0; // the battle scene, taken from the battle record when one is cached

    MisssionInfo() = default;
    // Stores the three, then takes the scene from the cached battle record when that one says otherwise.
    MisssionInfo(std::int32_t battleInfoID, std::uint8_t iconID, std::uint8_t idPosition);
    // Icon 0 and the cached record's scene (0 without a record).
    explicit MisssionInfo(std::int32_t battleInfoID);

    bool operator==(const MisssionInfo&) const = default;
};

} // namespace KelProject
