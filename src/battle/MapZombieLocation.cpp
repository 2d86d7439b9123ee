/*
 * Answers questions about one map location from its authored data: which door faces a position,
 * which zombie group may enter there, what the location drops and what kind of place it is. On
 * enabling, it publishes its battle config under its id and hands itself to the city map view if
 * there is one. Door checks take the index that the bearing calculation yields, where -1 stands
 * for no door. Faulty authored data is logged by the validation and answered with a fallback or a
 * refusal, so a bad location can still be registered.
 */
#include "battle/MapZombieLocation.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "campaign/CityMapView.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/util/Numbers.h"
#include "foundation/KelDefine.h"
#include "game/KelSystem.h"

namespace KelProject {

// Each member is listed under a text name. A member added to the struct stays unknown to
// dg::Fields until it gets a line here; the same holds for the other Describe functions.
void SceneInfo::Describe(dg::Fields& f) {
    f.Field("type", &SceneInfo::type)
        .Field("unlockCondition", &SceneInfo::unlockCondition)
        .Field("fog", &SceneInfo::fog)
        .Field("curveFog", &SceneInfo::curveFog)
        .Field("fogColor", &SceneInfo::fogColor)
        .Field("duration", &SceneInfo::duration)
        .Field("attractingRadius", &SceneInfo::attractingRadius)
        .Field("orientation", &SceneInfo::orientation)
        .Field("dropItem", &SceneInfo::dropItem)
        .Field("seed", &SceneInfo::seed)
        .Field("show", &SceneInfo::show);
}

void ZombieInfo::Describe(dg::Fields& f) {
    f.Field("type", &ZombieInfo::type)
        .Field("size", &ZombieInfo::size)
        .Field("fat", &ZombieInfo::fat)
        .Field("health", &ZombieInfo::health)
        .Field("ammorShield", &ZombieInfo::ammorShield)
        .Field("ammorHat", &ZombieInfo::ammorHat)
        .Field("damage", &ZombieInfo::damage)
        .Field("selfSpawn", &ZombieInfo::selfSpawn)
        .Field("speed", &ZombieInfo::speed)
        .Field("speedRandom", &ZombieInfo::speedRandom)
        .Field("density", &ZombieInfo::density)
        .Field("densityRandom", &ZombieInfo::densityRandom)
        .Field("start", &ZombieInfo::start)
        .Field("quantity", &ZombieInfo::quantity)
        .Field("show", &ZombieInfo::show);
}

void ZombieMultiplier::Describe(dg::Fields& f) {
    f.Field("damageCurve", &ZombieMultiplier::damageCurve)
        .Field("healthCurve", &ZombieMultiplier::healthCurve)
        .Field("sizeCurve", &ZombieMultiplier::sizeCurve)
        .Field("speedCurve", &ZombieMultiplier::speedCurve)
        .Field("densityCurve", &ZombieMultiplier::densityCurve)
        .Field("show", &ZombieMultiplier::show);
}

void DoorInfo::Describe(dg::Fields& f) {
    f.Field("type", &DoorInfo::type)
        .Field("angle", &DoorInfo::angle)
        .Field("distance", &DoorInfo::distance)
        .Field("open", &DoorInfo::open)
        .Field("gameplaySpawnPoint", &DoorInfo::gameplaySpawnPoint)
        .Field("hasWayPoint", &DoorInfo::hasWayPoint)
        .Field("isDanger", &DoorInfo::isDanger);
}

void MapZombieLocation::Describe(dg::Fields& f) {
    f.Field("scene", &MapZombieLocation::scene)
        .Field("zombies", &MapZombieLocation::zombies)
        .Field("multiplier", &MapZombieLocation::multiplier)
        .Field("doorInfos", &MapZombieLocation::doorInfos)
        .Field("levelName", &MapZombieLocation::levelName)
        .Field("id", &MapZombieLocation::id)
        .Field("zoneId", &MapZombieLocation::zoneId)
        .Field("distance", &MapZombieLocation::distance)
        .Field("isBossOut", &MapZombieLocation::isBossOut)
        .Field("difficult", &MapZombieLocation::difficult)
        .Field("showZombieList", &MapZombieLocation::showZombieList)
        .Field("needRefresh", &MapZombieLocation::needRefresh)
        .Field("idInZone", &MapZombieLocation::idInZone);
}

DG_REGISTER_COMPONENT(MapZombieLocation);

namespace {

// Shared by the door, shield and entrance rules below, so adding a model here changes all three.
bool IsWalker(ZombieModel m) {
    return m == ZombieModel::Homeless || m == ZombieModel::Machinist || m == ZombieModel::Policeman;
}

} // namespace

void MapZombieLocation::OnEnable() {
    KelSystem::dicBattleConfig[id] = getConfig();
    // Called for its side effect: it fills idInZone, and the returned number is not needed here.
    getIDinZone();
    // The city map view also registers every location when it starts itself, so either may start first.
    if (CityMapView* map = CityMapView::instance()) map->updateModel(*this);
}

dg::Vector3 MapZombieLocation::mapPosition() const { return transform()->position(); }

std::int32_t MapZombieLocation::getDoorIndexAt(dg::Vector3 position) const {
    return getDoorIndexAt(position, scene.orientation);
}

std::int32_t MapZombieLocation::getDoorIndexAt(dg::Vector3 position, float orientation) const {
    const auto doors = static_cast<std::int32_t>(doorInfos.size());
    if (doors == 0) return -1;
    const dg::Vector3 v = position - mapPosition();
    float bearing = dg::Vector3::Angle(v, dg::Vector3::forward());
    // Angle is unsigned and stops at 180, so it cannot tell left from right. More than 90 degrees
    // away from right means the left half, where the bearing is mirrored: straight left becomes
    // 360 - 90 = 270.
    if (dg::Vector3::Angle(v, dg::Vector3::right()) > 90.f) bearing = 360.f - bearing;
    // An infinite or NaN orientation would make the fmod below NaN for each position; 0 is also
    // the value ValidateAuthored announces.
    if (!std::isfinite(orientation)) orientation = 0.f;
    // The turn is taken as fmod(c - o + 360, 360), in that order: the same angle through fmod(c - o, 360) + 360
    // rounds a bearing just short of the orientation up to 360 and so onto the last door instead of the first.
    // Authored orientations above 720 (the only ones that leave a negative remainder) still land on a door.
    float turned = std::fmod(bearing - orientation + 360.f, 360.f);
    // fmod keeps the sign of its first argument: orientation 800 and bearing 0 give fmod(-440,
    // 360) = -80, which becomes 280.
    if (turned < 0.f) turned += 360.f;
    // A position that is not a number has no bearing; it lands on the first door instead of an undefined one.
    const std::int32_t door = dg::FloorToInt(turned / (360.f / static_cast<float>(doors)));
    // Keeps a quotient that rounds up to the door count on the last door. The early return
    // guarantees at least one door, so the bounds are in order.
    return std::clamp(door, 0, doors - 1);
}

// The order of the tests is the rule: the first that matches decides, so the two models settled
// first ignore the door's type, distance and way point.
bool MapZombieLocation::isOkToSpawn(const ZombieInfo& group, std::int32_t doorIndex) const {
    if (doorIndex < 0 || doorIndex >= static_cast<std::int32_t>(doorInfos.size())) return false;
    const DoorInfo& door = doorInfos[static_cast<std::size_t>(doorIndex)];
    const ZombieModel m = group.type;
    // Depends on the scene alone; the door merely has to exist.
    if (m == ZombieModel::CrawlCeiling) return scene.type == SceneID::Hospital || scene.type == SceneID::Prison;
    if (m == ZombieModel::Desmodus) return true;
    // Spitters at a door right in front of the player would spit on arrival.
    if ((m == ZombieModel::Venom || m == ZombieModel::Boomer || m == ZombieModel::Toad) &&
        door.type == AppearanceType::Normal && door.distance < 7.f)
        return false;
    // Must come before the entrance test, which would let Venom through although it is no walker.
    if (door.hasWayPoint && !IsWalker(m)) return false;
    // Models with their own entrance may use any door type that got this far; the others need a
    // normal door.
    if (hasAnimAppear(m)) return true;
    return door.type == AppearanceType::Normal;
}

// A walker without a shield passes before the door is looked at, even with an index out of range.
// The door matters just for shield carriers, which need a normal one.
bool MapZombieLocation::isOkForShield(const ZombieInfo& group, std::int32_t doorIndex) const {
    if (!IsWalker(group.type)) return false;
    if (group.ammorShield <= 0) return true;
    if (doorIndex < 0 || doorIndex >= static_cast<std::int32_t>(doorInfos.size())) return false;
    return doorInfos[static_cast<std::size_t>(doorIndex)].type == AppearanceType::Normal;
}

bool MapZombieLocation::hasAnimAppear(ZombieModel model) {
    return IsWalker(model) || model == ZombieModel::Venom;
}

// With report false the answer is the same but silent, so repeated checks need not fill the log.
bool MapZombieLocation::isValidAttack(const ZombieInfo& group, bool asSelf, bool report) const {
    const auto model = static_cast<std::int32_t>(group.type);
    // Count is the exclusive upper bound, and zero or below is no model. Testing the number
    // catches authored values outside the enum.
    if (model <= 0 || model >= static_cast<std::int32_t>(ZombieModel::Count)) {
        if (report)
            dg::Debug::LogError("Map location " + std::to_string(id) + ": a zombie group has no known model (" +
                                std::to_string(model) + "); it is skipped");
        return false;
    }
    // selfSpawn counts doors from 1, which is why the message subtracts 1: with 4 doors, 4 means
    // door 3 and passes, while 5 is refused.
    if (asSelf && group.selfSpawn > static_cast<std::int32_t>(doorInfos.size())) {
        if (report)
            dg::Debug::LogError("Map location " + std::to_string(id) + ": a group attacks through door " +
                                std::to_string(group.selfSpawn - 1) + " of " + std::to_string(doorInfos.size()) +
                                "; it is skipped");
        return false;
    }
    return true;
}

// Reports and changes nothing. RegisterLevels calls it for each location it registers, and a
// location with errors is registered all the same.
void MapZombieLocation::ValidateAuthored() const {
    const std::string where = "Map location " + std::to_string(id);
    if (doorInfos.empty()) dg::Debug::LogError(where + " has no doors: nothing can attack it");
    if (zombies.empty()) dg::Debug::LogError(where + " has no zombie group: it sends nobody to its neighbours");
    // The first group is checked in any case, later ones when they name a door of their own. The
    // result is dropped because the call is made for its log lines.
    for (std::size_t i = 0; i < zombies.size(); ++i)
        if (i == 0 || zombies[i].selfSpawn > 0) isValidAttack(zombies[i], zombies[i].selfSpawn > 0, true);
    if (!std::isfinite(scene.orientation))
        dg::Debug::LogError(where + ": its orientation is not a number; 0 is used");
    // Written as a negation so that a NaN duration is reported too; a test for <= 0 would let it
    // pass.
    if (!(scene.duration > 0.f)) dg::Debug::LogError(where + ": its schedule has no positive duration");
}

bool MapZombieLocation::isBase() const { return id == KelDefine::BASE_LEVEL_ID_City2 || id == KelDefine::BASE_LEVEL_ID; }

// Follows from the scene type alone. SaveBattle relies on it to stop at the cooldown, and such
// locations are neither relocked nor counted as finished.
bool MapZombieLocation::isEndless() const { return scene.type == SceneID::RailRoad || scene.type == SceneID::Biolab; }

// dropItem is an index into enumGunId, not a gun id. Answers 0 for no gun, which RegisterLevels
// leaves out of its gun table.
std::int32_t MapZombieLocation::getGunDrop() const {
    // Kept apart from the size test below, so that values from 100 up would still mean no gun if
    // the table grew past them.
    if (scene.dropItem >= 100) return 0;
    if (scene.dropItem < 0 || scene.dropItem >= static_cast<std::int32_t>(enumGunId.size())) return 0;
    return enumGunId[static_cast<std::size_t>(scene.dropItem)];
}

// Works the number out once and keeps it; a value of 0 or more, authored or found earlier, is
// returned as it is. "Zone12" gives 12, "42" gives 2 and a name without final digits gives 0.
std::int32_t MapZombieLocation::getIDinZone() {
    if (idInZone >= 0) return idInZone;
    // Stored before parsing, so a name that yields no number settles at 0 and is not parsed again.
    idInZone = 0;
    // One character, then the run of digits that ends the name: a name of digits only loses its first one.
    std::size_t first = levelName.size();
    while (first > 0 && levelName[first - 1] >= '0' && levelName[first - 1] <= '9') --first;
    if (first == 0) first = 1;
    if (first >= levelName.size()) return idInZone;
    std::int32_t value = 0;
    const char* begin = levelName.data() + first;
    const char* end = levelName.data() + levelName.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // A run of digits too large for 32 bits reports an error here, and the 0 stays.
    if (ec == std::errc() && ptr == end) idInZone = value;
    return idInZone;
}

// Number 0 means the name held none, so the text is empty rather than "0".
std::string MapZombieLocation::getZoneName() {
    const std::int32_t n = getIDinZone();
    return n > 0 ? std::to_string(n) : std::string();
}

// The two tables run in parallel: a scene and its name must keep the same index. A type that is
// not listed gives an empty string.
std::string MapZombieLocation::getSceneName() const {
    for (std::size_t i = 0; i < enumScenes.size(); ++i)
        if (enumScenes[i] == scene.type) return std::string(strSceneNames[i]);
    return {};
}

// Makes a new object on each call, so enabling the location again replaces its entry in the shared
// table.
std::shared_ptr<BattleConfig> MapZombieLocation::getConfig() const {
    auto config = std::make_shared<BattleConfig>();
    config->battleInfoID = id;
    config->biasHealthZombie = 1.f;
    // Narrowed to 8 bits, so a scene type must stay below 256 to keep its value.
    config->idPosition = static_cast<std::uint8_t>(scene.type);
    return config;
}

// Resets the scene, groups, multipliers and doors but leaves the id, zone and name, so the
// location keeps its identity.
void MapZombieLocation::resetToDefault() {
    scene = SceneInfo();
    scene.type = SceneID::Hospital;
    scene.duration = 1.f;
    scene.attractingRadius = 1.f;
    ZombieInfo group;
    group.type = ZombieModel::Homeless;
    group.speedRandom = 0.f;
    group.densityRandom = 0.f;
    zombies = {group};
    // One curve, flat at 1, serves the five multipliers, so that by default none of them changes a
    // value over the schedule.
    const auto one = dg::AnimationCurve::Constant(0.f, 1.f, 1.f);
    multiplier = ZombieMultiplier();
    multiplier.damageCurve = one;
    multiplier.healthCurve = one;
    multiplier.sizeCurve = one;
    multiplier.speedCurve = one;
    multiplier.densityCurve = one;
    // Without doors getDoorIndexAt answers -1 and isOkToSpawn refuses each group, until doors are
    // authored again.
    doorInfos.clear();
}

} // namespace KelProject
