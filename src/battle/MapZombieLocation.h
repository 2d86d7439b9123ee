#pragma once
// One location of the city map: its authored battle (scene settings, zombie groups, curves, doors), the door
// rules of its battle scene, and what the map and the progression ask of it (kind, gun drop, number in zone).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/DoorInfo.h"
#include "battle/SceneInfo.h"
#include "battle/ZombieInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Vector.h"
#include "foundation/config/ConfigBattle.h"

namespace KelProject {

class MapZombieLocation : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // Registers the location's battle record each time it becomes active, and numbers it within its zone.
    void OnEnable() override;

    // ---- authored ----
    SceneInfo scene;
    std::vector<ZombieInfo> zombies;   // element 0 goes to neighbours; selfSpawn groups attack this location
    ZombieMultiplier multiplier;
    std::vector<DoorInfo> doorInfos;   // one per spawn point of the battle scene
    std::string levelName;             // display key; also ends in the number within the zone
    std::int32_t id = 0;               // unique over both cities
    std::int32_t zoneId = 0;           // city district, 1 to 5
    float distance = 0.f;              // run-time: travel units to the defended location
    bool isBossOut = false;            // cleared on selection; nothing reads it
    std::int32_t difficult = 0;        // editor only
    bool showZombieList = false;       // editor only
    bool needRefresh = true;           // not read
    std::int32_t idInZone = -1;        // -1 until getIDinZone computed it

    // Gun ids by drop code; 0 no drop, 100 the grenade.
    static constexpr std::array<std::int32_t, 17> enumGunId{0, 2, 1, 9, 4, 3, 7, 10, 5, 15, 11, 14, 8, 13, 11, 16, 100};
    static constexpr std::array<SceneID, 8> enumScenes{SceneID::Hospital, SceneID::Prison, SceneID::Subway_Station,
                                                       SceneID::City_Corner, SceneID::Slum, SceneID::Bridge,
                                                       SceneID::Biolab, SceneID::RailRoad};
    static constexpr std::array<std::string_view, 8> strSceneNames{"Hospital", "Prison", "Subway", "Alley",
                                                                   "Slum", "Bridge", "Lab", "Harbor"};

    // ---- timetable ----
    // The door facing a map position, at the location's own orientation or an explicit one; -1 without doors.
    std::int32_t getDoorIndexAt(dg::Vector3 position) const;
    std::int32_t getDoorIndexAt(dg::Vector3 position, float orientation) const;
    // Whether a group may come in through a door of this location's battle scene; false for a missing door.
    bool isOkToSpawn(const ZombieInfo& group, std::int32_t doorIndex) const;
    // Whether a group keeps its shield through a door (only walkers through an ordinary door carry one).
    bool isOkForShield(const ZombieInfo& group, std::int32_t doorIndex) const;
    // The walkers that have their own entrance clips.
    static bool hasAnimAppear(ZombieModel model);
    // Whether a group can take part as authored, sent to neighbours or (asSelf) through its own selfSpawn door;
    // logs what is wrong when `report` is set.
    bool isValidAttack(const ZombieInfo& group, bool asSelf, bool report) const;
    // The authored data checked once, at registration: bad groups and doors are named in the log.
    void ValidateAuthored() const;

    // ---- map ----
    bool isBase() const;              // one of the two base locations
    bool isEndless() const;           // Harbor or Lab: the schedule never runs out
    bool isReplayableLevel() const { return isEndless(); }
    bool IsBridge() const { return scene.type == SceneID::Bridge; }
    float getCashMultiplier() const { return isEndless() ? 10.f : 1.f; }
    std::int32_t getGunDrop() const;  // gun id the battle drops, 0 when none
    // The number that ends the level name ("x_12" gives 12, "x_12b" gives 0); computed once.
    std::int32_t getIDinZone();
    std::string getZoneName();        // that number as text, empty when it is 0
    std::string getSceneName() const; // the scene's short title, empty for scenes without one
    std::shared_ptr<BattleConfig> getConfig() const; // a new battle record of this location
    dg::Vector3 mapPosition() const;

    // Neutral editor defaults: one Homeless group, curves at 1, no doors.
    void resetToDefault();
    void reset() {}
};

} // namespace KelProject
