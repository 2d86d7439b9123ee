/*
 * Maps the columns of the per-type hit point table to record fields and indexes the loaded rows by
 * zombieType for GetZombieType.
 */
#include "foundation/config/ConfigZombieType.h"

namespace KelProject {

void ZombieType::Describe(VorFramework::RecordLayout<ZombieType>& r) {
    r.Field("zombieType",  &ZombieType::zombieType);
    r.Field("name",        &ZombieType::name);
    r.Field("totalHP",     &ZombieType::totalHP);
    r.Field("headHP",      &ZombieType::headHP);
    r.Field("bodyHP",      &ZombieType::bodyHP);
    r.Field("lArmHP",      &ZombieType::lArmHP);
    r.Field("rArmHP",      &ZombieType::rArmHP);
    r.Field("lLegHP",      &ZombieType::lLegHP);
    r.Field("rLegHP",      &ZombieType::rLegHP);
    r.Field("damage",      &ZombieType::damage);
    r.Field("attackSpeed", &ZombieType::attackSpeed);
    r.AllowComments();
}

void ConfigZombieType::OnDataLoaded() {
    // If two rows share a zombieType, the index keeps both and GetZombieType returns the earlier
    // one.
    RebuildIndexField<std::int32_t>("zombieType");
}

} // namespace KelProject
