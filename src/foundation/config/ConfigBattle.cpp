/*
 * Ties the battle table's columns to the record's fields and prepares the table for lookups once
 * its rows are in. The index by battle id is built first, then the shared lookup code parses each
 * row and resets its caches.
 */
#include "foundation/config/ConfigBattle.h"

namespace KelProject {

void BattleConfig::Describe(VorFramework::RecordLayout<BattleConfig>& r) {
    r.Field("battleInfoID",      &BattleConfig::battleInfoID);
    r.Field("difficultInfo",     &BattleConfig::difficultInfo,     0);
    r.Field("difficultByLevel",  &BattleConfig::difficultByLevel,  0);
    r.Field("suggestGun",        &BattleConfig::suggestGun,        0);
    // The layout passes 3 here while the struct member starts at 0, so a record built in code does
    // not begin with level 3.
    r.Field("suggestGunLevel",   &BattleConfig::suggestGunLevel,   3);
    r.Field("idPosition",        &BattleConfig::idPosition,        0);
    r.Field("gamemoney",         &BattleConfig::gamemoney,         0);
    r.Field("paymoney",          &BattleConfig::paymoney,          0);
    r.Field("type",              &BattleConfig::type,              "");
    r.Field("desID",             &BattleConfig::desID,             0);
    r.Field("id_NameIconMap",    &BattleConfig::id_NameIconMap,    0);
    r.Field("bossID",            &BattleConfig::bossID,            0);
    r.Field("strSetZombie",      &BattleConfig::strSetZombie,      "");
    r.Field("missionID",         &BattleConfig::missionID,         0);
    r.Field("timeRelaxPerWave",  &BattleConfig::timeRelaxPerWave,  0);
    // Both gift cells stay plain text here; ParseData later pairs them into dicNumberGiftInWave,
    // which has no column.
    r.Field("giftInWave",        &BattleConfig::giftInWave,        "");
    r.Field("numberGiftInWave",  &BattleConfig::numberGiftInWave,  "");
    r.Field("powDamageReceived", &BattleConfig::powDamageReceived, 0);
    r.Field("numberEnvironment", &BattleConfig::numberEnvironment, 0);
    // A row holding 0 counts as a bonus battle, since only 1 marks an ordinary one.
    r.Field("biasReward",        &BattleConfig::biasReward,        0);
    r.Field("biasHealthZombie",  &BattleConfig::biasHealthZombie,  0);
    r.Field("lightmap",          &BattleConfig::lightmap,          0);
    r.Field("minbattleonmap",    &BattleConfig::minbattleonmap,    0);
    r.Field("HealthStone",       &BattleConfig::HealthStone,       0);
    r.Field("FuelDamage",        &BattleConfig::FuelDamage,        0);
    r.Field("IDZombiePreview",   &BattleConfig::IDZombiePreview,   0);
    r.Field("PlayerPos",         &BattleConfig::PlayerPos,         0);
}

void ConfigBattle::OnDataLoaded() {
    // Must come before AfterLoad, which expects the index to be built.
    RebuildIndexField<std::int32_t>("battleInfoID");
    AfterLoad();
}

} // namespace KelProject
