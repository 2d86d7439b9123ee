/*
 * Binds the gun list's columns to ItemConfig and builds the two indexes its lookups rely on.
 * Fields are declared without a null value, unlike those of the upgrade rows.
 */
#include "foundation/config/ConfigWeapon.h"

namespace KelProject {

void ItemConfig::Describe(VorFramework::RecordLayout<ItemConfig>& r) {
    r.Field("idItem",              &ItemConfig::idItem);
    r.Field("idName",              &ItemConfig::idName);
    r.Field("levelUnlock",         &ItemConfig::levelUnlock);
    r.Field("picName",             &ItemConfig::picName);
    r.Field("maxDMG",              &ItemConfig::maxDMG);
    r.Field("maxACC",              &ItemConfig::maxACC);
    r.Field("maxCLIP",             &ItemConfig::maxCLIP);
    r.Field("price",               &ItemConfig::price);
    r.Field("priceType",           &ItemConfig::priceType);
    r.Field("priceSale",           &ItemConfig::priceSale);
    r.Field("isDefault",           &ItemConfig::isDefault);
    r.Field("idDes",               &ItemConfig::idDes);
    r.Field("priceUnlock",         &ItemConfig::priceUnlock);
    r.Field("priceTypeUnlock",     &ItemConfig::priceTypeUnlock);
    r.Field("timeReload",          &ItemConfig::timeReload);
    r.Field("powerRate",           &ItemConfig::powerRate);
    r.Field("goldSkinTotalPieces", &ItemConfig::goldSkinTotalPieces);
}

void ConfigWeapon::OnDataLoaded() {
    // GetConfigByID searches this index, and GunClipSize and GetWeaponPower test for it by name
    // before they ask for a gun.
    RebuildIndexField<std::int32_t>("idItem");
    // Serves GetConfigByName; the key is the full picName string, so a lookup needs the exact
    // text.
    RebuildIndexField<std::string>("picName");
}

} // namespace KelProject
