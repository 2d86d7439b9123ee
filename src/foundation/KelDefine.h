/*
 * Supplies compile-time constants only, with no state and no code to run at start-up. Layer
 * numbers in KelLayer pass through LayerBit to become the masks of GlobalLayersMask, so changing a
 * layer number moves its mask along with it; the values in the comments beside the masks must then
 * be changed by hand.
 */
#pragma once
// The game's fixed numbers: paths, limits, level and zone ids, advert caps, endless-mode rules, the scene layers
// and their physics masks. Values are part of the game's data contract (scenes and tables hold the same numbers).
#include <cstdint>
#include <string_view>

#include "foundation/KelEnums.h"

namespace KelProject {

struct KelDefine {
    // Set once when the holder is first used in the original; constants here.
    static constexpr std::string_view Hat_Equip_Path = "Prefab/Equipment/Hat/";
    static constexpr std::string_view Shield_Equip_Path = "Prefab/Equipment/Shield/";
    // A complete path to one item, unlike the hat and shield paths, which end in a slash and need
    // an item name appended.
    static constexpr std::string_view Pumpkin_Equip_Path = "Prefab/Equipment/Pumpkin/Zombie_pumpkin_001";
    static constexpr int MAX_ZOMBIE = 15;
    static constexpr int MIN_IDMISSION_DAILY_BONUS = 1000;
    // With both ends counted, 1000 to 1009 spans ten ids.
    static constexpr int MAX_IDMISSION_DAILY_BONUS = 1009;
    static constexpr int defaultLanguage = 1;
    static constexpr float GrenadeBiasDamage = 10.0f;

    static constexpr int MAX_DAILY_MISSION_SHOW = 4;
    static constexpr int MAX_DAILY_MISSION_SHOW_DISABLE = 1;
    static constexpr int TIME_FREE_CASH_SECTION = 8;
    static constexpr float RATIO_FORCE_DIFF = 0.7f;
    static constexpr int ADS_KEY = 3;
    static constexpr int MAX_ADS_WORLDMAP_FREE_USER = 10;
    static constexpr int MAX_ADS_WORLDMAP_PAY_USER = 3;
    static constexpr int MAX_ADS_WORLDMAP_IN_TIME = 5;
    static constexpr int MAX_ADS_SPIN_FREE_USER = 3;
    static constexpr int MAX_ADS_SPIN_PAY_USER = 1;
    static constexpr int MAX_ADS_RESPAWN = 2;
    static constexpr int MAX_ADS_RESPAWN_NEW_USER = 0;
    static constexpr int MAX_ADS_VICTORY = 2;
    static constexpr int CUR_MISSION_PASS_ADS = 8;
    // Play-games leaderboard ids (18 characters each); deployment data, not secrets.
    static constexpr std::string_view PATH_OF_GLORY_1 = "CgkIpathOfGlory_01";
    static constexpr std::string_view PATH_OF_GLORY_2 = "CgkIpathOfGlory_02";
    static constexpr std::string_view PATH_OF_GLORY_3 = "CgkIpathOfGlory_03";
    static constexpr std::string_view PATH_OF_GLORY_4 = "CgkIpathOfGlory_04";
    static constexpr std::string_view PATH_OF_GLORY_5 = "CgkIpathOfGlory_05";
    static constexpr int MIN_LEVEL_UNLOCK_ENLESS_MISSION = 6;
    static constexpr int MIN_LEVEL_UNLOCK_ENDLESS_MISSION_DISABLE = 1;
    static constexpr bool UNLIMIT_TIME_OF_PLAY_ENDLESS = true;
    static constexpr bool UNLIMIT_GOLD_REWARD = false;
    static constexpr bool REFRESH_REWARD_BY_NEW_DAY = true;
    static constexpr int NUM_OF_TIMES_PLAY_ENDLESS_PER_DAY = 1;
    static constexpr int NUM_OF_TIMES_REVIVE_ENDLESS = 1;
    static constexpr int NUM_OF_DAYS_REFRESH_ENDLESS_REWARD = 7;
    // Counted in hours, while the constant above counts days: 7 days are 168 hours against 1 here.
    // Both are plain ints, so only the names keep the units apart.
    static constexpr int NUM_OF_HOURS_REFRESH_ENDLESS_REWARD_FOR_CHEAT = 1;
    static constexpr int NUM_OF_ENDLESS_WAVE = 45;
    static constexpr float ENDLESS_WAVE_BIAS_HEALTH_MULTI = 0.5f;
    static constexpr float RATE_OF_RANGE_ZOMBIE_TARGET_NORMAL = 0.7f;
    static constexpr float RATE_OF_RANGE_ZOMBIE_TARGET_ENDLESS = 0.5f;
    static constexpr int LENGHT_RAYCAST_NORMAL = 30;
    static constexpr int LENGHT_RAYCAST_ENDLESS = 55;
    // Slum is 9, so Biolab, at 10, lies beyond this limit.
    static constexpr SceneID MAX_SCENE_UNLOCK = SceneID::Slum;
    static constexpr bool USE_CUSTOM_PLAYER_POSITION = false;
    static constexpr int CUR_MISSION_PASS_RECOMMEND_MISSION = 85;
    // Fixed location roles of the city map.
    static constexpr int BASE_LEVEL_ID = 4;
    static constexpr int BASE_LEVEL_ID_City2 = 131;
    static constexpr int END_LEVEL_ID = 110;
    // The second city's range, 128 to 237, contains its base level 131. Ids 111 to 127 fall
    // between END_LEVEL_ID and this range.
    static constexpr int BEGIN_CITY_2_LEVEL_ID = 128;
    static constexpr int END_LEVEL_ID_CITY_2 = 237;
    static constexpr int HARBOR_LEVEL_ID = 107;
    static constexpr int BIOLAB_LEVEL_ID = 50;
    static constexpr int Zone002_Bridge_ID = 5;
    static constexpr int Zone003_Bridge_ID = 23;
    static constexpr int Zone004_Bridge_ID = 51;
    static constexpr int Zone005_Bridge_ID = 106;
    // Cities count from zero, so the value is one less than the number in the name.
    static constexpr int City_1 = 0;
    static constexpr int City_2 = 1;
};

// Scene layer numbers.
struct KelLayer {
    // Layer numbers must stay within 0 to 31, because LayerBit shifts a 32-bit value by them, and
    // two layers with the same number would share one mask bit.
    static constexpr int Default = 0;
    static constexpr int UI = 8;
    static constexpr int StaticObject = 9;
    static constexpr int DynamicObject = 10;
    static constexpr int Fence = 11;
    static constexpr int Zombie = 12;
    static constexpr int Bullet = 13;
    static constexpr int Ground = 14;
    static constexpr int Equipment = 15;
    // Bip, ZombiePart, Consumable and Default have no ready mask in GlobalLayersMask; LayerBit
    // makes one where it is needed.
    static constexpr int Bip = 16;
    static constexpr int ZombiePart = 17;
    static constexpr int Consumable = 18;
    static constexpr int Roof = 25;
    static constexpr int UILoading = 31;
};

// The mask of one layer. Masks are signed 32-bit, so layer 31 is the sign bit.
constexpr std::int32_t LayerBit(int layer) { return static_cast<std::int32_t>(std::uint32_t{1} << layer); }

// Physics masks, one bit per layer of KelLayer.
struct GlobalLayersMask {
    // Masks combine with a bitwise or: StaticObjectMask | GroundMask is 512 + 16384 = 16896. They
    // are not layer numbers and must not be passed to LayerBit again.
    static constexpr std::int32_t UIMask = LayerBit(KelLayer::UI);                       // 256
    static constexpr std::int32_t StaticObjectMask = LayerBit(KelLayer::StaticObject);   // 512
    static constexpr std::int32_t DynamicObjectMask = LayerBit(KelLayer::DynamicObject); // 1024
    static constexpr std::int32_t ObstacleMask = LayerBit(KelLayer::Fence);              // 2048
    static constexpr std::int32_t ZombieMask = LayerBit(KelLayer::Zombie);               // 4096
    static constexpr std::int32_t BulletMask = LayerBit(KelLayer::Bullet);               // 8192
    static constexpr std::int32_t GroundMask = LayerBit(KelLayer::Ground);               // 16384
    static constexpr std::int32_t RoofMask = LayerBit(KelLayer::Roof);                   // 33554432
    static constexpr std::int32_t EquipmentMask = LayerBit(KelLayer::Equipment);         // 32768
    // Equal to ObstacleMask, so combining the two adds nothing. KelLayer::Fence is the layer
    // number 11, while this is its mask, 2048.
    static constexpr std::int32_t Fence = LayerBit(KelLayer::Fence);                     // the obstacle bit
    // Negative, so a test for this bit must compare with != 0; a > 0 test would miss it.
    static constexpr std::int32_t UILoadingMask = LayerBit(KelLayer::UILoading);         // -2147483648
};

struct ChallengeMode {
    // At 8 hours each, a full day recharges three plays.
    static constexpr int TIME_BY_HOUR_TO_RECHARGE_1FREEPLAY = 8; // hours to recharge one free play
    // By its name the price is for three turns together, not for one.
    static constexpr int PRICE_TO_BUY_3_PLAYABLE_TURN = 10;
};

} // namespace KelProject
