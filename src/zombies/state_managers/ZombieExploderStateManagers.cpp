// The exploding walkers' two managers: one family layer ("Boomer.Idle", "Toad.Move") for idle, move and attack,
// and the hit and death layers named by the family ("BeHitToad.LeftLegBelow", "DeadBoomer.Fire").
#include <array>
#include <string>
#include <string_view>

#include "zombies/ZombieBase.h"
#include "zombies/state_managers/ZombieBoomerStateManager.h"
#include "zombies/state_managers/ZombieToadStateManager.h"

namespace KelProject {

namespace {

// Eleven body parts and three causes. The burning endings are left out, so "BeHitToad.OnFire1" is
// not a hit reaction for these two kinds.
constexpr std::array<std::string_view, 14> kEndings = {
    "Head",          "BodyUpper",     "BodyBelow",     "LeftArmUpper", "LeftArmBelow", "RightArmUpper", "RightArmBelow",
    "LeftLegUpper",  "LeftLegBelow",  "RightLegUpper", "RightLegBelow", "Fire",        "Ice",           "Lightning"};

// True for the layer name, a dot and one of the endings, matched whole. For "BeHitToad.Head" the
// layer takes 9 characters, the dot is at index 9 and "Head" is looked up; "BeHitToad.Body" fails
// because only BodyUpper and BodyBelow are listed.
bool InLayer(const AnimationInfo& info, std::string_view layer) {
    const std::string& n = info.stateName;
    // The length test comes first: it keeps the index of the dot inside the name and demands at
    // least one character after it.
    if (n.size() <= layer.size() + 1 || n.compare(0, layer.size(), layer) != 0 || n[layer.size()] != '.') return false;
    const std::string_view ending = std::string_view(n).substr(layer.size() + 1);
    for (std::string_view e : kEndings)
        if (ending == e) return true;
    return false;
}

// Compares against "family.state" without building a string. The exact length is checked first, as
// 4 + 1 + 4 = 9 for "Toad.Idle", so the index and the substring after it stay in range.
bool Is(const AnimationInfo& info, std::string_view family, std::string_view state) {
    const std::string& n = info.stateName;
    return n.size() == family.size() + 1 + state.size() && n.compare(0, family.size(), family) == 0 &&
           n[family.size()] == '.' && std::string_view(n).substr(family.size() + 1) == state;
}

} // namespace


void ZombieBoomerStateManager::InitCurrentLayer() {
    currentStateManager = StateManagerID::Boomer;
    nextStateManager = StateManagerID::None;
    WriteInitialLayer();
    if (ZombieBase* z = zombie.get()) SetMoveSpeed(z->moveSpeed);
}

void ZombieToadStateManager::InitCurrentLayer() {
    currentStateManager = StateManagerID::Toad;
    nextStateManager = StateManagerID::None;
    WriteInitialLayer();
    if (ZombieBase* z = zombie.get()) SetMoveSpeed(z->moveSpeed);
}

// The idle branch looks at the state being left: an attack starts the interval before the next
// one, a hit reaction releases BeHitting. The other branches look at the state being entered.
void ZombieBoomerStateManager::OnStateChanged(const AnimationInfo& previous, const AnimationInfo& current) {
    currentAnimationInfo = current;
    if (Is(current, "Boomer", "Idle")) {
        Enter(ZombieState::Idle);
        if (Is(previous, "Boomer", "Attack")) {
            if (ZombieBase* z = zombie.get()) z->StartCoroutine(WaitForAttackDone());
        } else if (InLayer(previous, "BeHitBoomer")) {
            UnLock(AnimLock::BeHitting);
        }
    } else if (Is(current, "Boomer", "Move")) {
        Enter(ZombieState::Move);
    } else if (Is(current, "Boomer", "Attack")) {
        Enter(ZombieState::Attack);
        // The graph has taken the attack, so its request variable goes back to zero and does not
        // ask for another one on the return to idle.
        SetInt("AttackType", 0);
    } else if (InLayer(current, "BeHitBoomer")) {
        EnterHitReaction();
    } else if (InLayer(current, "DeadBoomer")) {
        EnterDeath();
        DropEquipment();
    }
}

void ZombieToadStateManager::OnStateChanged(const AnimationInfo& previous, const AnimationInfo& current) {
    currentAnimationInfo = current;
    if (Is(current, "Toad", "Idle")) {
        Enter(ZombieState::Idle);
        if (Is(previous, "Toad", "Attack")) {
            if (ZombieBase* z = zombie.get()) z->StartCoroutine(WaitForAttackDone());
        } else if (InLayer(previous, "BeHitToad")) {
            UnLock(AnimLock::BeHitting);
        }
    } else if (Is(current, "Toad", "Move")) {
        Enter(ZombieState::Move);
    } else if (Is(current, "Toad", "Stand")) {
        // Stand and ToEarth are recorded as states and nothing more: no lock is touched and no
        // graph variable is written.
        Enter(ZombieState::Stand);
    } else if (Is(current, "Toad", "ToEarth")) {
        Enter(ZombieState::Landing);
    } else if (Is(current, "Toad", "Attack")) {
        Enter(ZombieState::Attack);
        SetInt("AttackType", 0);
    } else if (InLayer(current, "BeHitToad")) {
        EnterHitReaction();
    } else if (InLayer(current, "DeadToad")) {
        EnterDeath();
        DropEquipment();
    }
}

} // namespace KelProject
