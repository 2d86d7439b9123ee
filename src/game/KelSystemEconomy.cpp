// Guns and their bullets: ownership, purchase by cash or gold, upgrades, the equipment slots, the reserve bullets
// per gun, the unlocks and the single gun sale.
#include <algorithm>
#include <utility>
#include <vector>

#include "engine/time/Clock.h"
#include "engine/util/Numbers.h"
#include "foundation/CDebug.h"
#include "front_end/LocalizationManager.h"
#include "game/DataPlayerDefault.h"
#include "game/EconomyTables.h"
#include "game/GunTables.h"
#include "game/KelSystem.h"

namespace KelProject {

namespace {
// Guns live in userData->inventory as id to level, and that pair picks the UpgradeRow that gives
// price, gold cost and clip size. Buying and upgrading ask the matching can method, charge through
// the currency methods, and only then write the gun with InventoryUpdate, which raises the event
// and marks the save. Reserve bullets are kept apart in ammoInventory. The slots in equipedItems
// hold bare gun ids that may not be owned, so the battle lookup and the repair methods test
// HasGun.
constexpr std::int32_t kClipsPerPurchase = 10;
constexpr std::int32_t kGunInFirstSlot = 2; // what a broken first slot falls back to
constexpr std::int32_t kGunInLaterSlot = 1; // and every later one

// Whole seconds of the local clock since 2011-01-01 00:00, the sale clock.
std::int64_t SecondsFromMilestone() {
    static const std::int64_t milestone = dg::DateTime::FromParts(2011, 1, 1)->Ticks();
    return (dg::Clock::Current()->NowLocal().Ticks() - milestone) / dg::TimeSpan::TicksPerSecond;
}
} // namespace

bool KelSystem::HasGun(std::int32_t id) const { return userData->inventory.contains(id); }

// Gives -1 for a gun not owned. Callers that want the next level test HasGun first, since -1 plus
// 1 would look up level 0.
std::int32_t KelSystem::get_gun_level(std::int32_t id) const {
    auto it = userData->inventory.find(id);
    return it == userData->inventory.end() ? -1 : it->second;
}

std::int32_t KelSystem::GunCount() const { return static_cast<std::int32_t>(userData->inventory.size()); }

// The clip can depend on the skin in use, so the row is handed a lookup from picture name to
// current skin index. A gun without skin data counts as index 0.
std::int32_t KelSystem::ClipSizeOf(const UpgradeWeaponRecord& row) const {
    return row.clipSize([this](const std::string& picName) {
        const SkinData* skin = userData->gunSkinData.get(picName);
        return skin ? skin->CurrentIndex : 0;
    });
}

std::int32_t KelSystem::getCurrentCost(std::int32_t id) const {
    auto row = HasGun(id) ? EconomyTables::UpgradeRow(id, get_gun_level(id)) : nullptr;
    return row ? row->price(lowResScaleMoney) : 0;
}

// A 0 can mean that the gun is not owned or that no higher level exists, so ask canUpgradeGun
// whether an upgrade is possible.
std::int32_t KelSystem::getUpgradeCost(std::int32_t id) const {
    auto row = HasGun(id) ? EconomyTables::UpgradeRow(id, dg::SatAdd(get_gun_level(id), 1)) : nullptr;
    return row ? row->price(lowResScaleMoney) : 0;
}

std::int32_t KelSystem::getBuyCost(std::int32_t id) const {
    if (HasGun(id)) return 0;
    auto row = EconomyTables::UpgradeRow(id, DataPlayerDefault::Default_LevelGun);
    return row ? row->price(lowResScaleMoney) : 0;
}

// noNeedCash skips only the cash test; the gun must still be owned and have a row for its next
// level.
bool KelSystem::canUpgradeGun(std::int32_t id, bool noNeedCash) const {
    if (!HasGun(id)) return false;
    auto next = EconomyTables::UpgradeRow(id, dg::SatAdd(get_gun_level(id), 1));
    if (!next) return false;
    return noNeedCash || gameMoney() >= next->price(lowResScaleMoney);
}

bool KelSystem::UpgradeGun(std::int32_t id) {
    if (!canUpgradeGun(id, false)) return false;
    auto next = EconomyTables::UpgradeRow(id, dg::SatAdd(get_gun_level(id), 1));
    // AddGameMoney silently drops a debit the cash cannot cover, so the check in canUpgradeGun is
    // what stops a level being given without payment.
    AddGameMoney(-static_cast<std::int64_t>(next->price(lowResScaleMoney)));
    InventoryUpdate(id, next->level);
    return true;
}

// Sets the level outright, for a new gun and an owned one alike, without checking that a row
// exists for it; the callers here do that where they need it.
void KelSystem::InventoryUpdate(std::int32_t id, std::int32_t level) {
    userData->inventory.insert_or_assign(id, level);
    InventoryChange.Raise();
    isGameResourceChanged = true;
}

bool KelSystem::DowngradeGun(std::int32_t id) {
    std::int32_t level = get_gun_level(id);
    // The first test also turns away guns not owned, whose level reads -1. Level 1 drops to 0 only
    // if the table has a row for 0.
    if (level <= 0 || !EconomyTables::UpgradeRow(id, level - 1)) return false;
    InventoryUpdate(id, level - 1); // no refund
    return true;
}

bool KelSystem::canBuyGun(std::int32_t id, bool byGold) const {
    if (HasGun(id)) return false;
    auto row = EconomyTables::UpgradeRow(id, DataPlayerDefault::Default_LevelGun);
    if (!row) return false;
    // Both kinds of gold are pooled, in 64 bits so that the sum cannot overflow: 300 free and 500
    // bought cover a price of 800.
    if (byGold) return static_cast<std::int64_t>(userData->lives) + userData->livesPlus >= row->coins;
    return gameMoney() >= row->price(lowResScaleMoney);
}

bool KelSystem::BuyGun(std::int32_t id, bool byGold) {
    if (!canBuyGun(id, byGold)) return false;
    auto row = EconomyTables::UpgradeRow(id, DataPlayerDefault::Default_LevelGun);
    if (byGold) {
        // Free gold goes first; bought gold pays only the rest.
        std::int64_t price = row->coins;
        std::int32_t freeGold = userData->lives;
        if (freeGold > 0) {
            // The whole price is passed and the floor at 0 in AddLives absorbs the excess, which
            // is why freeGold was copied beforehand. At a price of 500 with 200 free, lives drops
            // to 0 and 300 is left for bought gold; with 700 free, the rest becomes -200 and
            // bought gold is not touched.
            AddLives(-row->coins);
            price -= freeGold;
        }
        if (price > 0) AddLivesPlus(dg::ClampToInt32(-price), false, 0);
    } else {
        AddGameMoney(-static_cast<std::int64_t>(row->price(lowResScaleMoney)));
    }
    InventoryUpdate(id, DataPlayerDefault::Default_LevelGun);
    // A new gun comes with ten clips in reserve, so a clip of 30 gives 300 bullets.
    AddBulletGun(id, dg::ClampToInt32(static_cast<std::int64_t>(ClipSizeOf(*row)) * kClipsPerPurchase));
    return true;
}

void KelSystem::AddBulletGun(std::int32_t id, std::int32_t bullets) {
    auto& ammo = userData->ammoInventory;
    auto it = ammo.find(id);
    std::int32_t held = it == ammo.end() ? 0 : it->second;
    ammo.insert_or_assign(id, dg::SatAdd(held, bullets));
    AmmoChange.Raise();
}

std::int32_t KelSystem::GetCurBulletGun(std::int32_t id) const {
    auto it = userData->ammoInventory.find(id);
    return it == userData->ammoInventory.end() ? 0 : it->second;
}

// A gun not yet owned uses the level 1 row, so its bullets can be added before the gun is bought.
// No payment is taken here. CheckCanBuySomeBullet follows the same level rule, and the two must
// change together.
void KelSystem::BuySomeBullet(std::int32_t id) {
    auto row = EconomyTables::UpgradeRow(id, HasGun(id) ? get_gun_level(id) : 1);
    if (row) AddBulletGun(id, ClipSizeOf(*row));
}

bool KelSystem::CheckCanBuySomeBullet(std::int32_t id) const {
    return EconomyTables::UpgradeRow(id, HasGun(id) ? get_gun_level(id) : 1) != nullptr;
}

void KelSystem::EquipGun(std::int32_t id) {
    if (HasGun(id)) userData->equipedItems.insert_or_assign(DataPlayerDefault::Default_SlotEqui1, id);
}

void KelSystem::EquipedItems(std::int32_t slot, std::int32_t id) {
    userData->equipedItems.insert_or_assign(slot, id);
    EquipedItemsChange.Raise();
    isGameResourceChanged = true;
}

void KelSystem::SwitchItemsEquiped() {
    auto& slots = userData->equipedItems;
    auto first = slots.find(DataPlayerDefault::Default_SlotEqui1);
    auto second = slots.find(DataPlayerDefault::Default_SlotEqui2);
    // Both slots must be filled; with either one missing nothing moves and no event is raised.
    if (first == slots.end() || second == slots.end()) return;
    std::swap(first->second, second->second);
    EquipedItemsChange.Raise();
}

// Returns null for an empty slot, an id the gun list lacks, a gun not owned, or a level without a
// row, so callers must test the result.
EconomyTables::UpgradePtr KelSystem::GetCurEquipedGunBattle(std::int32_t slot) const {
    auto it = userData->equipedItems.find(slot);
    if (it == userData->equipedItems.end()) return nullptr;
    std::int32_t id = it->second;
    if (!GunTables::GunById(id) || !HasGun(id)) return nullptr;
    return EconomyTables::UpgradeRow(id, get_gun_level(id));
}

EconomyTables::UpgradePtr KelSystem::GetDefaultGun() { return EconomyTables::UpgradeRow(1, 1); }

std::string KelSystem::GetGunNameById(std::int32_t id) const {
    auto row = EconomyTables::UpgradeRow(id, DataPlayerDefault::Default_LevelGun);
    if (!row) return std::string();
    // Without the localisation manager (no start-up scene) the name shows untranslated.
    const LocalizationManager* texts = LocalizationManager::instance.get();
    return texts ? texts->GetLocalizedValue(row->name) : row->name;
}

std::string KelSystem::GetGunPicName(std::int32_t id) {
    auto gun = GunTables::GunById(id);
    return gun ? gun->picName : std::string();
}

std::int32_t KelSystem::GetGunID(std::string_view picName) {
    for (const auto& gun : GunTables::AllGuns())
        if (gun->picName == picName) return gun->idItem;
    return -1;
}

void KelSystem::UnlockItemGun(std::int32_t id) {
    // The first unlock is kept: a later call does not replace the level recorded then.
    if (userData->unlockinventory.contains(id)) return;
    userData->unlockinventory.insert_or_assign(id, userData->level);
    isGameResourceChanged = true;
}

// A gun already owned keeps its level and gets no bullets, so a repeated event grants only the
// skin part.
void KelSystem::UnlockGunByEvent(std::int32_t id, bool skin) {
    auto gun = GunTables::GunById(id);
    if (!gun) return;
    if (!HasGun(id)) {
        UnlockItemGun(id);
        InventoryUpdate(id, DataPlayerDefault::Default_LevelGun);
        // The gun list's clip, not an upgrade row's: an event gun may have no row of its own yet.
        AddBulletGun(id, dg::ClampToInt32(static_cast<std::int64_t>(gun->maxCLIP) * kClipsPerPurchase));
    }
    if (!skin) return;
    auto& skins = userData->gunSkinData;
    // An existing skin entry is kept, and the id is used only when a new one is made. The entry is
    // held by reference, so the two changes below land in the save data.
    SkinData& data = skins.try_emplace(gun->picName, id).first->second;
    data.AddPart(1, 1);
    data.CurrentIndex = 1;
}

void KelSystem::set_idGunSale(std::int32_t id) {
    userData->idGunSale = id;
    idGunSaleChange.Raise();
}

// The sale is ended lazily: expiry is noticed only when someone asks about the gun on sale, and
// the id is then reset to 0 with its event. A remainder of exactly 0 still counts as on sale. An
// owned gun answers false without ending the sale.
bool KelSystem::IsGunSale(std::int32_t id) {
    if (id != userData->idGunSale || HasGun(id)) return false;
    // timeSaleEnd must be in seconds since the same milestone; 86400 there means midnight at the
    // start of 2 January 2011, local time.
    std::int64_t remaining = userData->timeSaleEnd - SecondsFromMilestone();
    if (remaining >= 0) return true;
    if (userData->idGunSale != 0) set_idGunSale(0);
    return false;
}

// Points each slot whose gun is not owned at an owned one, and returns the slots it changed,
// including those it erased because the inventory is empty. No event is raised, so the caller has
// to act on the result.
std::vector<std::int32_t> KelSystem::KeepEquipedGunsOwned() {
    UserData& u = *userData;
    std::vector<std::int32_t> slots, changed;
    // The slot keys are copied first because the loop below erases from and writes to
    // equipedItems, which is not safe while iterating over it.
    for (const auto& [slot, gun] : u.equipedItems) slots.push_back(slot);
    bool first = true;
    for (std::int32_t slot : slots) {
        // The flag is cleared before the ownership test, so position decides the fallback, not the
        // number of repairs: if the first slot is sound and the second broken, the second gets gun
        // 1.
        const bool wasFirst = std::exchange(first, false);
        if (HasGun(u.equipedItems.find(slot)->second)) continue;
        changed.push_back(slot);
        std::int32_t gun = wasFirst ? kGunInFirstSlot : kGunInLaterSlot;
        // The two starting guns are the fallback, but a damaged or odd save may not hold them.
        if (!HasGun(gun)) {
            if (u.inventory.empty()) {
                u.equipedItems.erase(slot);
                continue;
            }
            gun = u.inventory.begin()->first;
        }
        u.equipedItems.insert_or_assign(slot, gun);
    }
    return changed;
}

void KelSystem::FixedWrongEquipWeapon() {
    UserData& u = *userData;
    // Noted before the repair, which can itself empty the slots when no gun is owned; slots
    // emptied that way are not filled again.
    const bool noSlots = u.equipedItems.empty();
    KeepEquipedGunsOwned();
    if (noSlots) {
        u.equipedItems.insert_or_assign(DataPlayerDefault::Default_SlotEqui1, kGunInFirstSlot);
        u.equipedItems.insert_or_assign(DataPlayerDefault::Default_SlotEqui2, kGunInLaterSlot);
        // The starting guns were just written without an ownership check, so the repair runs again
        // to replace or erase those not held.
        KeepEquipedGunsOwned();
    }
    if (!u.armor.empty()) u.curArmor = u.armor.begin()->first;
}

} // namespace KelProject
