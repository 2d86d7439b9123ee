#pragma once
// The one holder of every configuration table for the whole run. Init loads the catalogue in its fixed order,
// each table from one resource path through ConfigLoader, which creates a table only while its field is empty
// and turns every load error into one log line; a table that failed stays as it was left (never retried).
#include <array>
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/config/ConfigAchievement.h"
#include "foundation/config/ConfigBattle.h"
#include "foundation/config/ConfigBossOnMapByLevel.h"
#include "foundation/config/ConfigCombo.h"
#include "foundation/config/ConfigDailyBonus.h"
#include "foundation/config/ConfigDailyQuest.h"
#include "foundation/config/ConfigDefaultIcon.h"
#include "foundation/config/ConfigEff.h"
#include "foundation/config/ConfigEndlessReward.h"
#include "foundation/config/ConfigEndlessRewardRandom.h"
#include "foundation/config/ConfigEnvironmentPosition.h"
#include "foundation/config/ConfigEquipment.h"
#include "foundation/config/ConfigEventQuest.h"
#include "foundation/config/ConfigFirstPurchaseItem.h"
#include "foundation/config/ConfigGiftReward.h"
#include "foundation/config/ConfigGiftRoute.h"
#include "foundation/config/ConfigGunTrain.h"
#include "foundation/config/ConfigHints.h"
#include "foundation/config/ConfigIconOnMapUI.h"
#include "foundation/config/ConfigInfoZB.h"
#include "foundation/config/ConfigKey.h"
#include "foundation/config/ConfigLevelUp.h"
#include "foundation/config/ConfigLoadingTip.h"
#include "foundation/config/ConfigLuckyMissionGift.h"
#include "foundation/config/ConfigMission.h"
#include "foundation/config/ConfigMissionEndlessBiasHealth.h"
#include "foundation/config/ConfigMoneyHeadShot.h"
#include "foundation/config/ConfigNotification.h"
#include "foundation/config/ConfigOBRandomScene.h"
#include "foundation/config/ConfigParam.h"
#include "foundation/config/ConfigPlayerArmor.h"
#include "foundation/config/ConfigPlayerPosition.h"
#include "foundation/config/ConfigPosition.h"
#include "foundation/config/ConfigQuest.h"
#include "foundation/config/ConfigQuestMission.h"
#include "foundation/config/ConfigQuestType.h"
#include "foundation/config/ConfigRankIcon.h"
#include "foundation/config/ConfigRateCompetency.h"
#include "foundation/config/ConfigRateGroupZombie.h"
#include "foundation/config/ConfigRecommend.h"
#include "foundation/config/ConfigRecommendPack.h"
#include "foundation/config/ConfigRecommendPackItem.h"
#include "foundation/config/ConfigResourceString.h"
#include "foundation/config/ConfigSceneRotate.h"
#include "foundation/config/ConfigSkillSpAb.h"
#include "foundation/config/ConfigSkillSpAbEff.h"
#include "foundation/config/ConfigSkullReward.h"
#include "foundation/config/ConfigSwitchDirection.h"
#include "foundation/config/ConfigTriggerRank.h"
#include "foundation/config/ConfigTutorial.h"
#include "foundation/config/ConfigUpgradeArmor.h"
#include "foundation/config/ConfigUpgradeWeapon.h"
#include "foundation/config/ConfigUpgradeWeaponLoopInfi.h"
#include "foundation/config/ConfigWaveBattle.h"
#include "foundation/config/ConfigWeapon.h"
#include "foundation/config/ConfigWeaponAnim.h"
#include "foundation/config/ConfigWeaponSkin.h"
#include "foundation/config/ConfigZombie.h"
#include "foundation/config/ConfigZombieType.h"

namespace KelProject {

class ConfigManager {
public:
    // The instance every game class reads; made on first use and kept for the whole run.
    static ConfigManager& instance();

    // Loads every table of the catalogue that is still missing; later calls only repeat the ad-network step.
    void Init();
    // Drops the starter offers only, so that the next Init reads them again (from a data bundle that has arrived).
    void UnLoad();
    // Replaces the gun tables by their new-player variants. Nothing in the game calls it.
    void ReloadNRUSpecialConfig();

    // One row of the catalogue: what Init loads, in order (number 1 is loaded first).
    struct CatalogueRow {
        int number;
        std::string_view field; // the ConfigManager field, "configDailyQuest[2]" for a slot
        std::string_view path;  // the resource it is read from
        void (*load)(ConfigManager&);
        const VorFramework::IConfigDataTable* (*table)(const ConfigManager&); // null until created
        std::size_t (*count)(const ConfigManager&);                           // records, 0 until created
    };
    static const std::vector<CatalogueRow>& Catalogue();
    // Loads one catalogue row (nothing when its field is already set). Init is these in order plus the markers
    // and the ad-network step; the data check tool walks them one by one to report per table.
    void LoadRow(const CatalogueRow& row) { row.load(*this); }
    // The ad-network step that Init runs right after row 21, guarded like a table load.
    void LoadAdNetworkKeys();

    // The catalogue, in load order.
    std::shared_ptr<ConfigMission> configMission;
    std::shared_ptr<ConfigMission> configEndlessMission;
    std::shared_ptr<ConfigMissionEndlessBiasHealth> configEndlessMissionBiasHealth;
    std::shared_ptr<ConfigEndlessReward> configEndlessReward;
    std::shared_ptr<ConfigEndlessRewardRandom> configEndlessRewardRandom;
    std::shared_ptr<ConfigEndlessRewardRandom> configEndlessRewardRandomOpt2;
    std::shared_ptr<ConfigSceneRotate> configSceneRotate;
    std::shared_ptr<ConfigEnvironmentPosition> configEnvironmentPosition;
    std::shared_ptr<ConfigGiftReward> configGiftReward;
    std::shared_ptr<ConfigCombo> configCombo;
    std::shared_ptr<ConfigMoneyHeadShot> configMoneyHeadShot;
    std::shared_ptr<ConfigLoadingTip> configLoadingTip;
    std::shared_ptr<ConfigHints> configHints;
    std::shared_ptr<ConfigUpgradeArmor> configUpgradeArmor;
    std::shared_ptr<ConfigPlayerArmor> configPlayerArmor;
    std::shared_ptr<ConfigLuckyMissionGift> configLuckyMissionGift;
    std::shared_ptr<ConfigZombie> configZombie;
    std::shared_ptr<ConfigEquipment> configEquipment;
    std::shared_ptr<ConfigSkillSpAb> configSkillSpAb;
    std::shared_ptr<ConfigSkillSpAbEff> configSkillSpAbEff;
    std::shared_ptr<ConfigKey> configTapjoyKey;
    std::shared_ptr<ConfigAchievement> configAchievement;
    std::shared_ptr<ConfigQuest> configQuest;
    std::shared_ptr<ConfigQuestType> configQuestType;
    std::shared_ptr<ConfigQuestMission> configQuestMission;
    std::shared_ptr<ConfigWeapon> configItem;
    std::shared_ptr<ConfigWeaponSkin> configItemSkin;
    std::shared_ptr<ConfigIconOnMapUI> configIconOnMapUI;
    std::shared_ptr<ConfigBossOnMapByLevel> configBossOnMapByLevel;
    std::shared_ptr<ConfigPosition> configPosition;
    std::shared_ptr<ConfigDefaultIcon> configDefaultIcon;
    std::shared_ptr<ConfigLevelUp> configLevelUp;
    std::shared_ptr<ConfigUpgradeWeaponLoopInfi> configUpgradeWeaponLoopInfi;
    std::shared_ptr<ConfigUpgradeWeapon> configUpgradeItem;
    std::shared_ptr<ConfigResourceString> configResourceString;
    std::shared_ptr<ConfigLocalizeStatic> configLocalizeStatic;
    std::shared_ptr<ConfigEff> configEff;
    std::shared_ptr<ConfigInfoZB> configInfoZB;
    std::shared_ptr<ConfigSwitchDirection> configSwitchDirection;
    std::shared_ptr<ConfigRankIcon> configRankIcon;
    std::shared_ptr<ConfigWeaponAnim> configWeaponAnim;
    std::shared_ptr<ConfigPlayerPosition> configPlayerPos;
    std::shared_ptr<ConfigFirstPurchaseItem> configFirstPurchaseItem;
    std::shared_ptr<ConfigRecommendPack> configRecommendPack_Trigger;
    std::shared_ptr<ConfigRecommendPackItem> configRecommendPackItem_Trigger;
    std::shared_ptr<ConfigRecommend> configRecommend_Trigger;
    std::shared_ptr<ConfigRecommendPack> configRecommendPack_Permanent;
    std::shared_ptr<ConfigRecommendPackItem> configRecommendPackItem_Permanent;
    std::shared_ptr<ConfigRecommend> configRecommend_Permanent;
    std::shared_ptr<ConfigRecommendPack> configRecommendPack_Starter;
    std::shared_ptr<ConfigRecommendPackItem> configRecommendPackItem_Starter;
    std::shared_ptr<ConfigRecommend> configRecommend_Starter;
    std::shared_ptr<ConfigTriggerRank> configTriggerRank;
    std::shared_ptr<ConfigTriggerMission> configTriggerMission;
    std::shared_ptr<ConfigRecommendPack> configRecommendPack_Event;
    std::shared_ptr<ConfigRecommendPackItem> configRecommendPackItem_Halloween;
    std::shared_ptr<ConfigRecommend> configRecommend_Event;
    std::array<std::shared_ptr<ConfigDailyQuest>, 4> configDailyQuest; // slots 0 default, 1 easy, 2 normal, 3 hard
    std::shared_ptr<ConfigDailyQuest> configDailyQuest_NRU;
    std::shared_ptr<ConfigEventQuest> configEventQuest;
    std::shared_ptr<ConfigNotification> configDailyNotification;
    std::shared_ptr<ConfigNotification> configRecallNotification;
    std::shared_ptr<ConfigSkullReward> configSkullReward;

    // Fields that no operation loads: their readers find nothing.
    std::shared_ptr<ConfigZombieType> configZombieType;
    std::shared_ptr<ConfigWaveBattle> configWave;
    std::shared_ptr<ConfigParam> configZombieBuff;
    std::shared_ptr<ConfigParam> configZombieBoss1;
    std::shared_ptr<ConfigParam> configVelocity;
    std::shared_ptr<ConfigRateGroupZombie> configRateGroupZombie;
    std::shared_ptr<ConfigRateCompetency> configRateCompetency;
    std::shared_ptr<ConfigBattle> configBattle;
    std::shared_ptr<ConfigGunTrainBattle> configGunTrainBattle;
    std::shared_ptr<ConfigGunTrainMission> configGunTrainMission;
    std::shared_ptr<ConfigGunTrainMissionDetail> configGunTrainMissionDetail;
    std::shared_ptr<ConfigOBRandomScene> configOBRandomScene;
    std::shared_ptr<ConfigTutorial> configTutorial;
    std::shared_ptr<ConfigDailyBonus> configDailyBonus;
    std::shared_ptr<ConfigGiftRoute> configGiftRoute;
    std::shared_ptr<ConfigGiftRouteReward> configGiftRouteReward;

    bool isReloadedNRUSpecialConfig = false; // set by ReloadNRUSpecialConfig, cleared by Init, read by nothing
};

} // namespace KelProject
