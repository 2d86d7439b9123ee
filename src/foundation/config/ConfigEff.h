/*
 * Defines the numeric ids of effects and sounds and the table that ties each id to a resource
 * path. Code names an effect by its EffectID, whose value is matched against the id column through
 * the index built after loading. Other tables can store the same numbers and cast them, as the
 * combo table does with its sound column. The enum, the kAllEffectIDs list and the table's rows
 * are separate, so a new effect has to be entered in each of them.
 */
#pragma once
// One row per visual effect or sound, keyed by an EffectID.
#include <cstdint>
#include <string>

#include "foundation/config/VorConfigDataTable.h"

namespace KelProject {

// Ids of the visual effects and sounds: the key of the effect table. The gaps have no member.
enum class EffectID : std::int32_t {
    // The numbers are data keys, so renumbering a member makes it point at another row. Zero has
    // no member, which means a value-initialised EffectID, such as eSound before ParseData runs,
    // names no effect. The fixed underlying type lets any 32-bit number be cast to the enum,
    // including those in the gaps, so a successful cast does not prove that the id exists.
    ShotGunHitWall = 1,
    GunHitWall = 2,
    ZombiePartDead = 3,
    BodyExplosion = 4,
    BeShoot = 5,
    // Value 6 has no member, so the explicit number is needed here; counting on from BeShoot would
    // give 6.
    s_player_death_01 = 7,
    s_gun_gunshot_01 = 8,
    s_zb_attack01 = 9,
    s_zb_attack02 = 10,
    s_zb_attack03 = 11,
    s_zb_attack04 = 12,
    s_zb_attack05 = 13,
    s_zb_attack06 = 14,
    s_zb_attack07 = 15,
    s_zb_death_01 = 16,
    s_zb_death_02 = 17,
    s_zb_death_03 = 18,
    s_zb_init_01 = 19,
    s_zb_inj_01 = 20,
    s_zb_inj_02 = 21,
    s_zb_inj_03 = 22,
    s_zb_inj_04 = 23,
    s_zb_inj_05 = 24,
    s_zb_inj_06 = 25,
    s_zb_inj_07 = 26,
    s_player_hit01 = 27,
    s_player_hit02 = 28,
    s_player_hit03 = 29,
    s_player_hit04 = 30,
    s_player_hit05 = 31,
    s_player_hit06 = 32,
    s_player_low_health01 = 33,
    s_gun_m1911_1 = 34,
    s_gun_m1911_2 = 35,
    s_gun_1911_reload_1 = 36,
    s_partEx_splash01 = 37,
    blizzard_shot = 38,
    blizzard_explosion = 39,
    fire_explosion = 40,
    fire_shot = 41,
    lighting_explosion = 42,
    lighting_shot = 43,
    // The sequence jumps from 43 to 72. Without its own number this member would become 44 and
    // shift those after it that relied on counting.
    Headshot = 72,
    Gift = 73,
    GetGift = 74,
    Grenades_Explose = 75,
    GunBulletEmpty = 76,
    GunEmptyReload = 77,
    GunHitIron = 78,
    ShotGunHitIron = 79,
    Spin = 80,
    ClickOk = 81,
    ClickNormal = 82,
    Process = 83,
    TitTitTit = 84,
    GunHitGround = 85,
    ShotGunHitGround = 86,
    MultiKill = 87,
    MegaKill = 88,
    KillingSpree = 89,
    Unstoppable = 90,
    Rampape = 91,
    Dominating = 92,
    Massacre = 93,
    Godlike = 94,
    MiniGunShootStart = 95,
    MiniGunShootEnd = 96,
    MiniGrenadesHit = 97,
    s_BulletFreeHitWall = 98,
    s_BulletFreeHitGround = 99,
    s_BulletFreeHitIron = 100,
    VenomAttack = 101,
    s_gun_shotgun_01 = 102,
    s_gun_launcher_01 = 103,
    s_gun_smart_01 = 104,
    s_gun_sniper_01 = 105,
    s_gun_smg_01 = 106,
    // Another jump, from 106 to 201. Members added in between must also go into kAllEffectIDs at
    // the matching place, because that list is kept in value order.
    GunHitWoodShield = 201,
    GunHitIronShield = 202,
    BulletFreeHitMetalFar = 203,
    BulletFreeHitGroundFar = 204,
    BulletFreeHitWallFar = 205,
    SGBulletFreeHitMetalFar = 206,
    SGBulletFreeHitGroundFar = 207,
    SGBulletFreeHitWallFar = 208,
    ZombieIceExplosionDead = 209,
    // Value 210 is skipped.
    TrollHowl = 211,
    TrollIncrease = 212,
    TrollAttackFinish = 213,
    TrollPowAttackFinish = 214,
    TrollBehit = 215,
    TrollProtected = 216,
    P_Defeat = 217,
    P_Winner = 218,
    TrollStep = 219,
    ZombieServantDead = 220,
    GunSoundBreaker = 221,
    // Values 222 and 223 are skipped.
    WindowBroken = 224,
    ButcherHowl = 225,
    ButcherKnifeAttack = 226,
    FootStep = 227,
    DoorCotket = 228,
    DoorKick = 229,
    Bat = 230,
    Pumpkin_HeadShot = 231,
    Pumpkin_HeadShot_High = 232,
    GiftReiceve = 233,
    FireWork = 234,
    BeShoot_01 = 235,
    Appear_Toad = 236,
    DropCash = 237,
    PlayGame = 238,
    Appear_Bat = 239,
    Appear_Bomber = 240,
    Appear_Dog = 241,
    Appear_Spider = 242,
    // This is the first value above 255, so from here on an id no longer fits in 8 bits; a column
    // that stores an EffectID needs at least 16, as sound in the combo table has.
    BeShootPoison = 300,
    s_InBattle_Boss = 601,
    s_InBattle_Hospital = 602,
    s_InBattle_Prison = 603,
    s_InBattle_Train = 604,
    // The highest value in the enum, well inside the 16-bit range of the id column. A member above
    // 65535 could not be stored there.
    s_InMap = 605,
};

// Every member, in value order (the data check walks them).
inline constexpr EffectID kAllEffectIDs[] = {
    EffectID::ShotGunHitWall, EffectID::GunHitWall, EffectID::ZombiePartDead, EffectID::BodyExplosion,
    EffectID::BeShoot, EffectID::s_player_death_01, EffectID::s_gun_gunshot_01, EffectID::s_zb_attack01,
    EffectID::s_zb_attack02, EffectID::s_zb_attack03, EffectID::s_zb_attack04, EffectID::s_zb_attack05,
    EffectID::s_zb_attack06, EffectID::s_zb_attack07, EffectID::s_zb_death_01, EffectID::s_zb_death_02,
    EffectID::s_zb_death_03, EffectID::s_zb_init_01, EffectID::s_zb_inj_01, EffectID::s_zb_inj_02,
    EffectID::s_zb_inj_03, EffectID::s_zb_inj_04, EffectID::s_zb_inj_05, EffectID::s_zb_inj_06, EffectID::s_zb_inj_07,
    EffectID::s_player_hit01, EffectID::s_player_hit02, EffectID::s_player_hit03, EffectID::s_player_hit04,
    EffectID::s_player_hit05, EffectID::s_player_hit06, EffectID::s_player_low_health01, EffectID::s_gun_m1911_1,
    EffectID::s_gun_m1911_2, EffectID::s_gun_1911_reload_1, EffectID::s_partEx_splash01, EffectID::blizzard_shot,
    EffectID::blizzard_explosion, EffectID::fire_explosion, EffectID::fire_shot, EffectID::lighting_explosion,
    EffectID::lighting_shot, EffectID::Headshot, EffectID::Gift, EffectID::GetGift, EffectID::Grenades_Explose,
    EffectID::GunBulletEmpty, EffectID::GunEmptyReload, EffectID::GunHitIron, EffectID::ShotGunHitIron,
    EffectID::Spin, EffectID::ClickOk, EffectID::ClickNormal, EffectID::Process, EffectID::TitTitTit,
    EffectID::GunHitGround, EffectID::ShotGunHitGround, EffectID::MultiKill, EffectID::MegaKill,
    EffectID::KillingSpree, EffectID::Unstoppable, EffectID::Rampape, EffectID::Dominating, EffectID::Massacre,
    EffectID::Godlike, EffectID::MiniGunShootStart, EffectID::MiniGunShootEnd, EffectID::MiniGrenadesHit,
    EffectID::s_BulletFreeHitWall, EffectID::s_BulletFreeHitGround, EffectID::s_BulletFreeHitIron,
    EffectID::VenomAttack, EffectID::s_gun_shotgun_01, EffectID::s_gun_launcher_01, EffectID::s_gun_smart_01,
    EffectID::s_gun_sniper_01, EffectID::s_gun_smg_01, EffectID::GunHitWoodShield, EffectID::GunHitIronShield,
    EffectID::BulletFreeHitMetalFar, EffectID::BulletFreeHitGroundFar, EffectID::BulletFreeHitWallFar,
    EffectID::SGBulletFreeHitMetalFar,
    EffectID::SGBulletFreeHitGroundFar, EffectID::SGBulletFreeHitWallFar, EffectID::ZombieIceExplosionDead,
    EffectID::TrollHowl, EffectID::TrollIncrease, EffectID::TrollAttackFinish, EffectID::TrollPowAttackFinish,
    EffectID::TrollBehit, EffectID::TrollProtected, EffectID::P_Defeat, EffectID::P_Winner, EffectID::TrollStep,
    EffectID::ZombieServantDead, EffectID::GunSoundBreaker, EffectID::WindowBroken, EffectID::ButcherHowl,
    EffectID::ButcherKnifeAttack, EffectID::FootStep, EffectID::DoorCotket, EffectID::DoorKick, EffectID::Bat,
    EffectID::Pumpkin_HeadShot, EffectID::Pumpkin_HeadShot_High, EffectID::GiftReiceve, EffectID::FireWork,
    EffectID::BeShoot_01, EffectID::Appear_Toad, EffectID::DropCash, EffectID::PlayGame, EffectID::Appear_Bat,
    EffectID::Appear_Bomber, EffectID::Appear_Dog, EffectID::Appear_Spider, EffectID::BeShootPoison,
    EffectID::s_InBattle_Boss, EffectID::s_InBattle_Hospital, EffectID::s_InBattle_Prison, EffectID::s_InBattle_Train,
    EffectID::s_InMap,
};

// One row of the table.
struct EffConfig {
    // The width must agree with the key type OnDataLoaded passes when it builds the index.
    std::uint16_t id = 0; // an EffectID value
    std::string type;     // "eff" or "sound"; other values are not preloaded
    std::string path;     // resource path of the effect template or sound clip
    std::string des;
    // Eight bits hold at most 255 instances, and a row that leaves the default asks for 0.
    std::uint8_t num = 0; // instances of a visual effect the effect pool prepares

    // Ties column names to these fields; a field added to the struct stays at its default until it
    // is bound there as well.
    static void Describe(VorFramework::RecordLayout<EffConfig>& r);
};

// Holds the effect rows and finds a path by id. Since lookups take the id as 16 bits, larger
// numbers wrap: 65537 asks for id 1. Callers should therefore pass EffectID values or numbers from
// 0 to 65535.
class ConfigEff : public VorFramework::VorConfigDataTable<EffConfig> {
public:
    ConfigEff() : VorConfigDataTable("ConfigEff") {}

    // The path of the effect or sound with this id (taken as 16 bits); "" when there is none. Despite its name it
    // takes an id.
    std::string GetPathByName(std::int32_t id) const;
    // The table's own rows: the effect pool and the sound manager preload them.
    const RecordList& GetAllConfig() const { return records(); }

protected:
    // Builds the id index once the rows are in, so a lookup by id depends on this having run after
    // the latest load.
    void OnDataLoaded() override;
};

} // namespace KelProject
