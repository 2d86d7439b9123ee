/*
 * Binds the columns of the gun model table to its record, then indexes the rows by gun id and
 * builds their poses. A pose arrives as separate number columns, and ParseData packs them into
 * vectors and quaternions once per load, so readers of a row get finished values. The pose members
 * are not columns and hold nothing from the table until OnDataLoaded has run.
 */
#include "foundation/config/ConfigWeaponAnim.h"

namespace KelProject {

// Position, rotation and scale take three columns each, one per axis, for both the h and the g
// set. The six packed members are left out on purpose: they are derived, and listing them would
// make them columns.
void GunConfigRecord::Describe(VorFramework::RecordLayout<GunConfigRecord>& r) {
    r.Field("id",                    &GunConfigRecord::id);
    r.Field("modelName",             &GunConfigRecord::modelName);
    r.Field("handIdle",              &GunConfigRecord::handIdle);
    r.Field("handShootStart",        &GunConfigRecord::handShootStart);
    r.Field("handShootIdle",         &GunConfigRecord::handShootIdle);
    r.Field("handShootEnd",          &GunConfigRecord::handShootEnd);
    r.Field("handReload",            &GunConfigRecord::handReload);
    r.Field("handThrowGrenadeStart", &GunConfigRecord::handThrowGrenadeStart);
    r.Field("handThrowGrenadeIdle",  &GunConfigRecord::handThrowGrenadeIdle);
    r.Field("handThrowGrenadeEnd",   &GunConfigRecord::handThrowGrenadeEnd);
    r.Field("handChangeGunUp",       &GunConfigRecord::handChangeGunUp);
    r.Field("handChangeGunDown",     &GunConfigRecord::handChangeGunDown);
    r.Field("hpX",                   &GunConfigRecord::hpX);
    r.Field("hpY",                   &GunConfigRecord::hpY);
    r.Field("hpZ",                   &GunConfigRecord::hpZ);
    r.Field("hrX",                   &GunConfigRecord::hrX);
    r.Field("hrY",                   &GunConfigRecord::hrY);
    r.Field("hrZ",                   &GunConfigRecord::hrZ);
    r.Field("hsX",                   &GunConfigRecord::hsX);
    r.Field("hsY",                   &GunConfigRecord::hsY);
    r.Field("hsZ",                   &GunConfigRecord::hsZ);
    r.Field("gunIdle",               &GunConfigRecord::gunIdle);
    r.Field("gunShootStart",         &GunConfigRecord::gunShootStart);
    r.Field("gunShootIdle",          &GunConfigRecord::gunShootIdle);
    r.Field("gunShootEnd",           &GunConfigRecord::gunShootEnd);
    r.Field("gunReload",             &GunConfigRecord::gunReload);
    r.Field("gunChangeGunUp",        &GunConfigRecord::gunChangeGunUp);
    r.Field("gunChangeGunDown",      &GunConfigRecord::gunChangeGunDown);
    r.Field("gpX",                   &GunConfigRecord::gpX);
    r.Field("gpY",                   &GunConfigRecord::gpY);
    r.Field("gpZ",                   &GunConfigRecord::gpZ);
    r.Field("grX",                   &GunConfigRecord::grX);
    r.Field("grY",                   &GunConfigRecord::grY);
    r.Field("grZ",                   &GunConfigRecord::grZ);
    r.Field("gsX",                   &GunConfigRecord::gsX);
    r.Field("gsY",                   &GunConfigRecord::gsY);
    r.Field("gsZ",                   &GunConfigRecord::gsZ);
    r.Field("soundShootStart",       &GunConfigRecord::soundShootStart);
    r.Field("soundShoot",            &GunConfigRecord::soundShoot);
    r.Field("soundShootEnd",         &GunConfigRecord::soundShootEnd);
    r.Field("soundReload",           &GunConfigRecord::soundReload);
    r.Field("FlashEffect",           &GunConfigRecord::FlashEffect);
    r.Field("bulletSpeed",           &GunConfigRecord::bulletSpeed);
    r.Field("FlashEffectColor",      &GunConfigRecord::FlashEffectColor);
    r.Field("AnimCamShotStart",      &GunConfigRecord::AnimCamShotStart);
    r.Field("AnimCamShot",           &GunConfigRecord::AnimCamShot);
    r.Field("AnimCamShotEnd",        &GunConfigRecord::AnimCamShotEnd);
    r.AllowComments();
}

// The second letter of a column name picks the target: p for position, r for rotation, s for
// scale, so hpX, hpY and hpZ become hlocalPosition. It reads the columns and writes only the
// packed members, so running it again gives the same result. Code that changes a column later must
// call it again, or the pose keeps the old value.
void GunConfigRecord::ParseData() {
    hlocalPosition = dg::Vector3(hpX, hpY, hpZ);
    // The rotation columns are Euler angles, one per axis, and are turned into a quaternion here.
    hlocalRotation = dg::Quaternion::Euler(hrX, hrY, hrZ);
    // Scale is taken as it stands: cells of 0 give a scale of zero, not one.
    hlocalScale = dg::Vector3(hsX, hsY, hsZ);
    glocalPosition = dg::Vector3(gpX, gpY, gpZ);
    glocalRotation = dg::Quaternion::Euler(grX, grY, grZ);
    glocalScale = dg::Vector3(gsX, gsY, gsZ);
}

void ConfigWeaponAnim::OnDataLoaded() {
    RebuildIndexField<std::int32_t>("id");
    // The loop changes the rows themselves, since each record is a pointer to its row. ParseData
    // leaves id alone, so the index built above stays correct.
    for (const auto& record : records()) record->ParseData();
}

} // namespace KelProject
