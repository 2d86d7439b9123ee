/*
 * Binds the upgrade table's columns to the record's members and resets the lookup caches after a
 * load. Describe and TableRowReader cover the same members in the same order, so a column added,
 * removed or moved in one has to be changed in the other too.
 */
#include "foundation/config/ConfigUpgradeWeapon.h"

#include "foundation/config/ConfigRowReader.h"

namespace KelProject {

// The third argument is the field's null value: 0 for numbers, an empty string for name and false
// for armorPiercing. The quoted names are plain strings the compiler can't check against the
// members, so renaming a member leaves its column name as it was, and _price keeps its underscore
// in both places.
void UpgradeWeaponRecord::Describe(VorFramework::RecordLayout<UpgradeWeaponRecord>& r) {
    r.Field("idItem",            &UpgradeWeaponRecord::idItem,            0);
    r.Field("idName",            &UpgradeWeaponRecord::idName,            0);
    r.Field("name",              &UpgradeWeaponRecord::name,              "");
    r.Field("index",             &UpgradeWeaponRecord::index,             0);
    r.Field("level",             &UpgradeWeaponRecord::level,             0);
    r.Field("_price",            &UpgradeWeaponRecord::_price,            0);
    r.Field("damage",            &UpgradeWeaponRecord::damage,            0);
    r.Field("maxClip",           &UpgradeWeaponRecord::maxClip,           0);
    r.Field("bps",               &UpgradeWeaponRecord::bps,               0);
    r.Field("ragdollForcePower", &UpgradeWeaponRecord::ragdollForcePower, 0);
    r.Field("bulletCount",       &UpgradeWeaponRecord::bulletCount,       0);
    r.Field("radiusCast",        &UpgradeWeaponRecord::radiusCast,        0);
    r.Field("gunType",           &UpgradeWeaponRecord::gunType,           0);
    r.Field("penetrateLimit",    &UpgradeWeaponRecord::penetrateLimit,    0);
    r.Field("armorPiercing",     &UpgradeWeaponRecord::armorPiercing,     false);
    r.Field("trailSize",         &UpgradeWeaponRecord::trailSize,         0);
    r.Field("angle",             &UpgradeWeaponRecord::angle,             0);
    r.Field("skulls",            &UpgradeWeaponRecord::skulls,            0);
    r.Field("coins",             &UpgradeWeaponRecord::coins,             0);
}

// The members are passed as template arguments, so the reader is put together for exactly this
// record at compile time, and a member that is renamed or removed stops the build here.
VorFramework::detail::RowReader UpgradeWeaponRecord::TableRowReader() {
    return VorFramework::detail::RowReaderFor<
        UpgradeWeaponRecord, &UpgradeWeaponRecord::idItem, &UpgradeWeaponRecord::idName, &UpgradeWeaponRecord::name,
        &UpgradeWeaponRecord::index, &UpgradeWeaponRecord::level, &UpgradeWeaponRecord::_price,
        &UpgradeWeaponRecord::damage, &UpgradeWeaponRecord::maxClip, &UpgradeWeaponRecord::bps,
        &UpgradeWeaponRecord::ragdollForcePower, &UpgradeWeaponRecord::bulletCount, &UpgradeWeaponRecord::radiusCast,
        &UpgradeWeaponRecord::gunType, &UpgradeWeaponRecord::penetrateLimit, &UpgradeWeaponRecord::armorPiercing,
        &UpgradeWeaponRecord::trailSize, &UpgradeWeaponRecord::angle, &UpgradeWeaponRecord::skulls,
        &UpgradeWeaponRecord::coins>();
}

// No index is rebuilt, because GetConfigByIdLevel scans the records itself. It trusts a level map
// once one exists, so a map left from before would keep handing out old rows.
void ConfigUpgradeWeapon::OnDataLoaded() {
    // The caches hold rows of the previous load.
    dicIDItemLevelConfig.clear();
    // A gun without rows is cached with 0, and would stay at 0 after a load that gives it levels.
    maxLevelById.clear();
}

} // namespace KelProject
