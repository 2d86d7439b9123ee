// The player's hit points and mana in battle: start values, a zombie's hit through the immortal window and the
// armour, the death, both regenerations, aid kits and the power mode.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "battle/ArmorController.h"
#include "battle/Gameplay.h"
#include "battle/PlayerController.h"
#include "battle_view/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/util/Numbers.h"
#include "foundation/bus/BusMessages.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

namespace {

// The tick and the fuse of a grenade count wall-clock time, so a pause does not hold them.
dg::DateTime WallClockNow() { return dg::Clock::Current()->NowUtc(); }

// Hit points plus an amount, never past the maximum and never wrapping (hit points may start at the largest int).
std::int32_t CappedSum(std::int32_t value, std::int64_t add, std::int32_t cap) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{value} + add, cap));
}

void Post(EventBus::PlayerEvent& message) {
    KelSystem* system = KelSystem::instance.get();
    if (system && system->eventBus) system->eventBus->Post(message);
}

} // namespace

void PlayerController::RefreshHpAndMp() {
    KelSystem* system = KelSystem::instance.get();
    // The summed skill configuration that would raise it comes with the skills; the template's value stands.
    curHP = maxHP;
    // A profile without any cash (a new one) starts the battle at the largest int; the continuous regeneration
    // brings it down to the maximum at its first whole point.
    if (system && system->userData && system->gameMoney() == 0) curHP = INT32_MAX;
    regHP = 0;
    curMP = 25;
    hpGen = 0.f;
    powed = false;
    pow = false;
    dameTake = 0;
    lastAttacker.clear();
    regTimeCounter = WallClockNow();
    if (Gameplay* battle = Gameplay::Find()) battle->zombieLastHit = "NONE";
    if (!armor) armor = GetComponent<ArmorController>();
    if (ArmorController* worn = armor.get()) worn->Init();
}

void PlayerController::BeHit(std::int32_t dame, ZombieModel, ZombieBase* attacker) {
    KelSystem* system = KelSystem::instance.get();
    if (system && system->curSceneID == SceneID::Map) return;
    if (attacker) lastAttacker = attacker->gameObject()->name();
    Gameplay* battle = Gameplay::Find();
    if (battle) {
        battle->isAttacked = true;
        battle->CountPlayerBehit = dg::SatAdd(battle->CountPlayerBehit, 1);
        battle->zombieLastHit = lastAttacker;
    }
    if (battle && battle->isCheatInvisble) return;
    if (currentPlayerState == ePlayerState::Immortal) {
        // The window after a grenade throw: a hit never leaves less than 40 % nor kills.
        const std::int32_t floor = static_cast<std::int32_t>(std::int64_t{maxHP} * 4 / 10);
        if (std::int64_t{curHP} - dame < floor) {
            curHP = floor;
            dame = 0;
        }
        if (std::int64_t{curHP} - dame <= 0) dame = curHP - 1;
    }
    const std::int32_t absorbed = armor ? armor->ReduceDame(dame) : 0;
    const std::int64_t taken = std::int64_t{dame} - absorbed;
    dameTake = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{dameTake} + taken, INT32_MIN, INT32_MAX));
    curHP = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{curHP} - taken, INT32_MIN, INT32_MAX));
    if (curHP <= 0 && currentPlayerState != ePlayerState::Dead && !(system && system->isGameEnded)) PlayerDead();
    // The untouched bit of the battle's result flags goes with any hit that counts, of 0 damage too.
    if (system) system->flagAchievement &= ~2;
    EventBus::PlayerEvent hit(EventBus::PlayerEvent::Reason::BeHit);
    hit.player = this;
    hit.attacker = attacker;
    Post(hit);
}

void PlayerController::PlayerDead() {
    if (SoundManager* sounds = SoundManager::instance()) sounds->PlayerDead();
    // The trigger lets go: a dead player's pulls reach no gun.
    FireActive = false;
    curHP = 0;
    currentPlayerState = ePlayerState::Dead;
    dg::Debug::Log("Player dead");
    EventBus::PlayerEvent dead(EventBus::PlayerEvent::Reason::Dead);
    dead.player = this;
    Post(dead);
}

float PlayerController::GetHpPercent() const {
    if (maxHP <= 0) return 0.f;
    return static_cast<float>(curHP) / static_cast<float>(maxHP);
}

void PlayerController::PlusHeath(std::int32_t value) { curHP = CappedSum(curHP, value, maxHP); }

void PlayerController::UseAidKid() {
    KelSystem* system = KelSystem::instance.get();
    if (!system || system->aidKitCount() <= 0 || curHP >= maxHP) return;
    system->set_aidKitCount(system->aidKitCount() - 1);
    curHP = maxHP;
    dg::Debug::Log("Aid kit used; " + std::to_string(system->aidKitCount()) + " left");
    EventBus::PlayerEvent used(EventBus::PlayerEvent::Reason::UseAidMedkit);
    used.player = this;
    Post(used);
}

void PlayerController::PlayerPow() { pow = powed = true; }

void PlayerController::PlayerUnPow() {
    pow = false;
    if (KelSystem* system = KelSystem::instance.get(); system && system->missiontype == MissionType::Endless) powed = false;
    dameTake = 0;
}

void PlayerController::UpdateHealth() {
    switch (currentPlayerState) {
    case ePlayerState::BeginImmortal:
        currentTimeImmortal = 0.f;
        currentPlayerState = ePlayerState::Immortal;
        break;
    case ePlayerState::Immortal:
        currentTimeImmortal += dg::Time::deltaTime();
        if (currentTimeImmortal >= timeImmortal) currentPlayerState = ePlayerState::Nomal;
        break;
    default: break;
    }
    const dg::DateTime now = WallClockNow();
    if ((now - regTimeCounter).TotalMilliseconds() > 1000.0) {
        if (curHP < maxHP && regHP > 0) curHP = CappedSum(curHP, regHP, maxHP);
        if (curMP < maxMP) curMP = CappedSum(curMP, regMP, maxMP);
        regTimeCounter = now;
    }
    const float gained = hpRegenPercent * static_cast<float>(maxHP) * dg::Time::deltaTime();
    if (std::isfinite(gained)) hpGen += gained;
    if (hpGen >= 1.f) {
        const float whole = std::floor(hpGen);
        hpGen -= whole;
        curHP = CappedSum(curHP, dg::FloatToIntTrunc(whole), maxHP);
    }
}

std::int32_t PlayerController::aidKits() const {
    KelSystem* system = KelSystem::instance.get();
    return system ? system->aidKitCount() : 0;
}

void PlayerController::AddAidKits(std::int32_t count) {
    if (KelSystem* system = KelSystem::instance.get()) system->set_aidKitCount(dg::SatAdd(system->aidKitCount(), count));
}

void PlayerController::AddGrenades(std::int32_t count) {
    if (KelSystem* system = KelSystem::instance.get()) system->set_grenadesCount(dg::SatAdd(system->grenadesCount(), count));
}

} // namespace KelProject
