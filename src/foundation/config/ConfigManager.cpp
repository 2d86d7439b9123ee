/*
 * Fills the table fields of the one shared ConfigManager from an ordered catalogue. Init walks the
 * rows and loads each through LoadRow, which ends in ConfigLoader::LoadDataConfig. That call
 * returns at once when the field is already set, and the other methods build on this: a repeated
 * Init reads again only what was dropped, and UnLoad and ReloadNRUSpecialConfig reset a field so
 * that it can be read anew. The key table of row 21 is also passed on by LoadAdNetworkKeys, which
 * therefore has to run after that row.
 */
#include "foundation/config/ConfigManager.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/platform/Build.h"
#include "foundation/KelParams.h"
#include "foundation/config/ConfigLoader.h"

namespace KelProject {

namespace {

using VorFramework::ConfigLoader;

// The plain debug log: development builds only.
void PlainLog(std::string_view text) {
    // Load errors go straight to LogError and do not pass this test, so they are reported in other
    // builds too.
    if (dg::Build::IsDevelopment()) dg::Debug::Log(text);
}

} // namespace

// Creating the manager loads nothing. The table fields stay null until something such as Init
// loads them, so code that may run earlier has to test for null.
ConfigManager& ConfigManager::instance() {
    static ConfigManager manager;
    return manager;
}

// The macro writes the field name into all three lambdas, so a row's load, table and count cannot
// drift apart. The lambdas capture nothing, which lets them convert to the plain function pointers
// of CatalogueRow. The field is used both as text and as an expression, so configDailyQuest[2]
// names its slot and reaches it. The path belongs to the row and not to the table type: rows 1 and
// 2 both fill a ConfigMission, from different resources.
const std::vector<ConfigManager::CatalogueRow>& ConfigManager::Catalogue() {
// One row: its number, the field it fills and the resource it reads.
#define CATALOGUE_ROW(number, field, path)                                                                       \
    CatalogueRow {                                                                                               \
        number, #field, path, [](ConfigManager& m) { ConfigLoader::LoadDataConfig(m.field, {path}); },          \
            [](const ConfigManager& m) -> const VorFramework::IConfigDataTable* { return m.field.get(); },      \
            [](const ConfigManager& m) -> std::size_t { return m.field ? m.field->count() : 0; }                \
    }
    // Built on the first call and shared afterwards. The numbers are written by hand, and Init
    // tests for 21, 44 and 54, so renumbering the rows means changing those tests as well.
    static const std::vector<CatalogueRow> rows = {
        CATALOGUE_ROW(1, configMission,                      "Config/Map/ConfigMissionVR"),
        CATALOGUE_ROW(2, configEndlessMission,               "Config/Map/ConfigMissionEndless"),
        CATALOGUE_ROW(3, configEndlessMissionBiasHealth,     "Config/Map/ConfigMissionEndlessBiasHealth"),
        CATALOGUE_ROW(4, configEndlessReward,                "Config/Map/ConfigMissionEndlessReward"),
        CATALOGUE_ROW(5, configEndlessRewardRandom,          "Config/Map/ConfigMissionEndlessRewardRandom"),
        CATALOGUE_ROW(6, configEndlessRewardRandomOpt2,      "Config/Map/ConfigMissionEndlessRewardRandomOpt2"),
        CATALOGUE_ROW(7, configSceneRotate,                  "Config/Map/ConfigSceneRotate"),
        CATALOGUE_ROW(8, configEnvironmentPosition,          "Config/Map/ConfigEnvironmentPosition"),
        CATALOGUE_ROW(9, configGiftReward,                   "Config/Map/ConfigGiftReward"),
        CATALOGUE_ROW(10, configCombo,                       "Config/ConfigCombo"),
        CATALOGUE_ROW(11, configMoneyHeadShot,               "Config/ConfigMoneyHeadShot"),
        CATALOGUE_ROW(12, configLoadingTip,                  "Config/ConfigLoadingTip"),
        CATALOGUE_ROW(13, configHints,                       "Config/ConfigHints"),
        CATALOGUE_ROW(14, configUpgradeArmor,                "Config/AllItem/ConfigUpgradeArmor"),
        CATALOGUE_ROW(15, configPlayerArmor,                 "Config/AllItem/ConfigPlayerArmor"),
        CATALOGUE_ROW(16, configLuckyMissionGift,            "Config/Map/ConfigLuckyMissionGift"),
        CATALOGUE_ROW(17, configZombie,                      "Config/Zombie/ConfigZombieVR"),
        CATALOGUE_ROW(18, configEquipment,                   "Config/ConfigEquipment"),
        CATALOGUE_ROW(19, configSkillSpAb,                   "Config/ConfigSkillSpAb"),
        CATALOGUE_ROW(20, configSkillSpAbEff,                "Config/ConfigSkillSpAbEff"),
        CATALOGUE_ROW(21, configTapjoyKey,                   "Config/TapjoyKey"),
        CATALOGUE_ROW(22, configAchievement,                 "Config/ConfigAchievement"),
        CATALOGUE_ROW(23, configQuest,                       "Config/Quest/ConfigQuest"),
        CATALOGUE_ROW(24, configQuestType,                   "Config/Quest/ConfigQuestType"),
        CATALOGUE_ROW(25, configQuestMission,                "Config/Quest/ConfigQuestMission"),
        CATALOGUE_ROW(26, configItem,                        "Config/AllItem/ConfigWeaponVR"),
        CATALOGUE_ROW(27, configItemSkin,                    "Config/AllItem/ConfigWeaponSkin"),
        CATALOGUE_ROW(28, configIconOnMapUI,                 "Config/Map/ConfigIconOnMapUI"),
        CATALOGUE_ROW(29, configBossOnMapByLevel,            "Config/Map/ConfigBossOnMapByLevel"),
        CATALOGUE_ROW(30, configPosition,                    "Config/Map/ConfigPosition"),
        CATALOGUE_ROW(31, configDefaultIcon,                 "Config/Map/ConfigDefaultIcon"),
        CATALOGUE_ROW(32, configLevelUp,                     "Config/ConfigLevelUp"),
        CATALOGUE_ROW(33, configUpgradeWeaponLoopInfi,       "Config/AllItem/ConfigUpgradeWeaponLoopInfi"),
        CATALOGUE_ROW(34, configUpgradeItem,                 "Config/AllItem/ConfigUpgradeWeaponVR"),
        CATALOGUE_ROW(35, configResourceString,              "Config/ConfigResourceString"),
        CATALOGUE_ROW(36, configLocalizeStatic,              "Config/LocalizeStaticText/ConfigLocalizeStatic"),
        CATALOGUE_ROW(37, configEff,                         "Config/Effect/ConfigEff"),
        CATALOGUE_ROW(38, configInfoZB,                      "Config/ConfigInfoZB"),
        CATALOGUE_ROW(39, configSwitchDirection,             "Config/Map/ConfigSwitchDirection"),
        CATALOGUE_ROW(40, configRankIcon,                    "Config/Rank/ConfigRankIcon"),
        CATALOGUE_ROW(41, configWeaponAnim,                  "Config/AllItem/ConfigWeaponAnimation"),
        CATALOGUE_ROW(42, configPlayerPos,                   "Config/Map/ConfigPlayerPosition"),
        CATALOGUE_ROW(43, configFirstPurchaseItem,           "Config/PromoPack/ConfigFirstPurchaseItems"),
        CATALOGUE_ROW(44, configRecommendPack_Trigger,       "Config/Recommend/TriggerPack/ConfigTriggerPacks"),
        CATALOGUE_ROW(45, configRecommendPackItem_Trigger,   "Config/Recommend/TriggerPack/ConfigTriggerPacksItems"),
        CATALOGUE_ROW(46, configRecommend_Trigger,           "Config/Recommend/TriggerPack/ConfigTrigger"),
        CATALOGUE_ROW(47, configRecommendPack_Permanent,     "Config/Recommend/PermanentPack/ConfigPermanentPacks"),
        CATALOGUE_ROW(48, configRecommendPackItem_Permanent, "Config/Recommend/PermanentPack/ConfigPermanentPacksItems"),
        CATALOGUE_ROW(49, configRecommend_Permanent,         "Config/Recommend/PermanentPack/ConfigPermanent"),
        CATALOGUE_ROW(50, configRecommendPack_Starter,       "Config/Recommend/StarterPack/ConfigPromoPacks"),
        CATALOGUE_ROW(51, configRecommendPackItem_Starter,   "Config/Recommend/StarterPack/ConfigPromoPacksItems"),
        CATALOGUE_ROW(52, configRecommend_Starter,           "Config/Recommend/StarterPack/ConfigPromos"),
        CATALOGUE_ROW(53, configTriggerRank,                 "Config/Recommend/TriggerPack/ConfigTriggerRank"),
        CATALOGUE_ROW(54, configTriggerMission,              "Config/Recommend/TriggerPack/ConfigTriggerMission"),
        CATALOGUE_ROW(55, configRecommendPack_Event,         "Config/Recommend/EventPack/Halloween2016/ConfigEventPacks"),
        CATALOGUE_ROW(56, configRecommendPackItem_Halloween, "Config/Recommend/EventPack/Halloween2016/ConfigEventPacksItems"),
        CATALOGUE_ROW(57, configRecommend_Event,             "Config/Recommend/EventPack/Halloween2016/ConfigEvent"),
        CATALOGUE_ROW(58, configDailyQuest[0],               "Config/Quest/ConfigDailyQuest_0Default"),
        CATALOGUE_ROW(59, configDailyQuest[1],               "Config/Quest/ConfigDailyQuest_1Easy"),
        CATALOGUE_ROW(60, configDailyQuest[2],               "Config/Quest/ConfigDailyQuest_2Normal"),
        CATALOGUE_ROW(61, configDailyQuest[3],               "Config/Quest/ConfigDailyQuest_3Hard"),
        CATALOGUE_ROW(62, configDailyQuest_NRU,              "Config/Quest/ConfigDailyQuest_NRU"),
        CATALOGUE_ROW(63, configEventQuest,                  "Config/Quest/ConfigEventQuest"),
        CATALOGUE_ROW(64, configDailyNotification,           "Config/Notification/DailyNotification"),
        CATALOGUE_ROW(65, configRecallNotification,          "Config/Notification/RecallNotification"),
        CATALOGUE_ROW(66, configSkullReward,                 "Config/AllItem/ConfigSkullReward"),
    };
#undef CATALOGUE_ROW
    return rows;
}

void ConfigManager::Init() {
    isReloadedNRUSpecialConfig = false;
    PlainLog("-----------------------Init Config");
    // A table that fails with a standard exception does not end this walk: LoadDataConfig logs it,
    // leaves an empty table in the field and returns normally, so the next row still loads.
    for (const CatalogueRow& row : Catalogue()) {
        // Tested before the load while the end marker is tested after it, so the two lines enclose
        // rows 44 to 54; the event offers in rows 55 to 57 load after the end marker.
        if (row.number == 44) PlainLog("-----------------------Init Config Recommend");
        LoadRow(row);
        // Has to follow LoadRow: on the first Init the key table does not exist before it. The
        // step does not depend on whether the row was read just now, so the ids are set again on a
        // repeated Init.
        if (row.number == 21) LoadAdNetworkKeys(); // every time Init runs
        if (row.number == 54) PlainLog("-----------------------Init Config end Recommend");
    }
}

// Both tests in the guard are needed. The field is null when this is called before row 21 has been
// loaded, and after a failed load it is set but holds a fresh table that never loaded.
void ConfigManager::LoadAdNetworkKeys() {
    // A key table that did not load has logged its own failure; the ids keep what they held.
    if (!configTapjoyKey || !configTapjoyKey->isLoaded()) return;
    // Guarded like a table load: one bad key file must not stop every table after it from loading.
    try {
        // Passes a plain pointer; configTapjoyKey goes on owning the table.
        TapjoyKey::LoadParam(configTapjoyKey.get());
    } catch (const std::exception& e) {
        // Gives the line "Load Config TapjoyKey Error = <text>", the same form as a failed table,
        // though the table itself stays loaded in its field.
        ConfigLoader::LogLoadError("TapjoyKey", e.what());
    }
}

// Resets the field of row 52 alone; the starter packs and their items, rows 50 and 51, stay
// loaded. The field is null until the next load, and a plain pointer taken earlier from the row's
// table function no longer points to a live table unless someone else shares it.
void ConfigManager::UnLoad() { configRecommend_Starter.reset(); }

void ConfigManager::ReloadNRUSpecialConfig() {
    // The red debug line of the original writes nothing in this game.
    configItem.reset();
    // Set before the loads, so it records that the swap was requested, not that it worked; a
    // failure shows up as an error line.
    isReloadedNRUSpecialConfig = true;
    // Reads the new table only because the field was just reset; with the old table in place the
    // call would do nothing. If the file fails, the field holds an empty table and the former one
    // does not come back.
    ConfigLoader::LoadDataConfig(configItem, {"Config/NRUSpecial/ConfigWeapon"});
    // The two swaps are independent, so one can succeed while the other fails. A later Init finds
    // both fields set and keeps these tables, although catalogue rows 26 and 34 name other
    // resources.
    configUpgradeItem.reset();
    ConfigLoader::LoadDataConfig(configUpgradeItem, {"Config/NRUSpecial/ConfigUpgradeWeapon"});
}

} // namespace KelProject
