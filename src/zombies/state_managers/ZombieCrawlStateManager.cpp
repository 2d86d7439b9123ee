#include "zombies/state_managers/ZombieCrawlStateManager.h"

#include <array>
#include <string_view>

#include "zombies/ZombieBase.h"

namespace KelProject {

namespace {

constexpr std::array<std::string_view, 17> kEndings = {
    "Head",          "BodyUpper",     "BodyBelow",    "LeftArmUpper", "LeftArmBelow", "RightArmUpper",
    "RightArmBelow", "LeftLegUpper",  "LeftLegBelow", "RightLegUpper", "RightLegBelow", "Fire",
    "Ice",           "Lightning",     "OnFire1",      "OnFire2",      "OnFire3"};

// "<prefix>.<one of the 17 endings>".
bool IsOneOf(const std::string& name, std::string_view prefix) {
    if (name.size() <= prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0 || name[prefix.size()] != '.')
        return false;
    const std::string_view ending = std::string_view(name).substr(prefix.size() + 1);
    for (std::string_view e : kEndings)
        if (e == ending) return true;
    return false;
}

bool IsAttack(const AnimationInfo& i) { return i.IsName("CrawlAttack.LeftHand") || i.IsName("CrawlAttack.RightHand"); }

} // namespace

void ZombieCrawlStateManager::InitCurrentLayer() {
    currentStateManager = StateManagerID::Crawl;
    nextStateManager = StateManagerID::None;
    WriteInitialLayer();
    if (ZombieBase* z = zombie.get()) SetMoveSpeed(z->moveSpeed);
}

void ZombieCrawlStateManager::SetMoveSpeed(float moveSpeed) { SetFloat("Speed", moveSpeed); }

void ZombieCrawlStateManager::BeHit(ZombiePart beHitPart, AnimSkill beHitSkill, bool) {
    CommonBeHit(beHitPart, beHitSkill);
}

void ZombieCrawlStateManager::Dead(ZombiePart beDeadPart, AnimSkill beHitSkill, AnimStrength beHitStrength) {
    CommonDead(beDeadPart, beHitSkill, beHitStrength, kDeathBlocked);
}

void ZombieCrawlStateManager::OnStateChanged(const AnimationInfo& previous, const AnimationInfo& current) {
    currentAnimationInfo = current;
    if (current.IsName("Crawl.Idle")) {
        Enter(ZombieState::Idle);
        if (IsAttack(previous)) {
            if (ZombieBase* z = zombie.get()) z->StartCoroutine(WaitForAttackDone());
        } else if (IsOneOf(previous.stateName, "BeHitCrawl")) {
            UnLock(AnimLock::BeHitting);
        }
    } else if (current.IsName("Crawl.Move")) {
        Enter(ZombieState::Move);
    } else if (IsAttack(current)) {
        Enter(ZombieState::Attack);
        SetInt("AttackType", 0);
    } else if (IsOneOf(current.stateName, "BeHitCrawl")) {
        EnterHitReaction();
    } else if (IsOneOf(current.stateName, "DeadCrawl")) {
        EnterDeath();
        DropEquipment();
    }
}

} // namespace KelProject
