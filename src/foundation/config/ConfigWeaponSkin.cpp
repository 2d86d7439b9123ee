/*
 * Binds the gun skin table's columns to record fields and, after each load, indexes the rows by
 * the picName that GetSkinRecords searches with.
 */
#include "foundation/config/ConfigWeaponSkin.h"

namespace KelProject {

void WeaponSkinRecord::Describe(VorFramework::RecordLayout<WeaponSkinRecord>& r) {
    r.Field("picName",           &WeaponSkinRecord::picName);
    r.Field("nameID",            &WeaponSkinRecord::nameID);
    r.Field("hintID",            &WeaponSkinRecord::hintID);
    r.Field("detailID",          &WeaponSkinRecord::detailID);
    r.Field("numOfPart",         &WeaponSkinRecord::numOfPart);
    r.Field("inChallengeMode",   &WeaponSkinRecord::inChallengeMode);
    r.Field("clipSizeExt",       &WeaponSkinRecord::clipSizeExt);
    r.Field("criticalRateBonus", &WeaponSkinRecord::criticalRateBonus);
    r.Field("headShotRate",      &WeaponSkinRecord::headShotRate);
    r.Field("flashEffectColor",  &WeaponSkinRecord::flashEffectColor);
    r.Field("bulletTrailColor",  &WeaponSkinRecord::bulletTrailColor);
    r.Field("fireRateBonus",     &WeaponSkinRecord::fireRateBonus);
    r.Field("accuracyRateBonus", &WeaponSkinRecord::accuracyRateBonus);
    r.Field("iceBulletRate",     &WeaponSkinRecord::iceBulletRate);
    r.Field("headshotCashBonus", &WeaponSkinRecord::headshotCashBonus);
}

void ConfigWeaponSkin::OnDataLoaded() {
    // Rows sharing a picName go into one list in table order: for rows A, B, A the key A holds the
    // first and third, so the third row is skin 2 of A. The type argument has to be the field's
    // declared type, or the rebuild throws.
    RebuildIndexField<std::string>("picName");
}

} // namespace KelProject
