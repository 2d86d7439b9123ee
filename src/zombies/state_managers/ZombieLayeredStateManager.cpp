/*
 * One implementation of graph following for kinds that differ in their layer names. Names()
 * supplies the names and flags, Kind() the identity, and OnStateChanged() sorts each entered state
 * by them into idle, move, a state of the kind's own, attack or throw, hit reaction or death.
 */
#include "zombies/state_managers/ZombieLayeredStateManager.h"

#include "zombies/ZombieBase.h"

namespace KelProject {

void ZombieLayeredStateManager::InitCurrentLayer() {
    currentStateManager = Kind();
    nextStateManager = StateManagerID::None;
    WriteInitialLayer();
    if (ZombieBase* z = zombie.get()) SetMoveSpeed(z->moveSpeed);
}

void ZombieLayeredStateManager::SetMoveSpeed(float moveSpeed) { SetFloat("Speed", moveSpeed); }

void ZombieLayeredStateManager::BeHit(ZombiePart beHitPart, AnimSkill beHitSkill, bool) {
    CommonBeHit(beHitPart, beHitSkill);
}

void ZombieLayeredStateManager::Dead(ZombiePart beDeadPart, AnimSkill beHitSkill, AnimStrength beHitStrength) {
    CommonDead(beDeadPart, beHitSkill, beHitStrength, kDeathBlocked);
}

// With exactEndings the ending must be a listed one, 17 with burning and 14 without. Otherwise any
// ending counts, except that a kind that does not burn refuses those starting with "OnFire": for
// Desmodus "BeHitCC.Body" passes and "BeHitCC.OnFire2" does not.
bool ZombieLayeredStateManager::OnLayer(const std::string& name, std::string_view layer) const {
    if (name.size() <= layer.size() + 1 || name.compare(0, layer.size(), layer) != 0 || name[layer.size()] != '.')
        return false;
    if (Names().exactEndings) return IsLayerState(name, layer, Names().burning ? 17 : 14);
    const std::string_view ending = std::string_view(name).substr(layer.size() + 1);
    return Names().burning || ending.substr(0, 6) != "OnFire";
}

bool ZombieLayeredStateManager::IsAttack(const std::string& name) const {
    // The empty slot is skipped, or a state with an empty name would count as an attack.
    for (std::string_view a : Names().attacks)
        if (!a.empty() && name == a) return true;
    return !Names().throwState.empty() && name == Names().throwState;
}

void ZombieLayeredStateManager::OnStateChanged(const AnimationInfo& previous, const AnimationInfo& current) {
    currentAnimationInfo = current;
    const Layers& n = Names();
    const std::string& name = current.stateName;
    const std::string group(n.group);
    if (name == group + ".Idle") {
        Enter(ZombieState::Idle);
        if (IsAttack(previous.stateName)) {
            if (ZombieBase* z = zombie.get()) z->StartCoroutine(WaitForAttackDone());
        } else if (OnLayer(previous.stateName, n.hit)) {
            UnLock(AnimLock::BeHitting);
        }
    } else if (name == group + ".Move") {
        Enter(ZombieState::Move);
    } else if (EnterExtraState(current)) {
    } else if (IsAttack(name)) {
        // A throw differs from a blow in the recorded state alone: both clear AttackType, and both
        // start the attack interval on the return to idle, because IsAttack() accepts either.
        Enter(!n.throwState.empty() && name == n.throwState ? ZombieState::Throw : ZombieState::Attack);
        SetInt("AttackType", 0);
    } else if (OnLayer(name, n.hit)) {
        EnterHitReaction();
    } else if (OnLayer(name, n.dead)) {
        EnterDeath();
        DropEquipment();
    }
}

} // namespace KelProject
