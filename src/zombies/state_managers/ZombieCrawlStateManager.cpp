/*
 * Follows the crawl graph and answers requests on it through the common forms. BeHit() and Dead()
 * pass their request on, and OnStateChanged() closes the loop when the graph arrives: it records
 * the state, clears what was asked and, on the return to idle, ends what the previous state had
 * begun.
 */
#include "zombies/state_managers/ZombieCrawlStateManager.h"

#include "zombies/ZombieBase.h"

namespace KelProject {

namespace {

bool IsAttack(const AnimationInfo& i) { return i.IsName("CrawlAttack.LeftHand") || i.IsName("CrawlAttack.RightHand"); }
// Every hit-reaction and death name, the burning ones included: a crawler can burn.
bool IsHit(const AnimationInfo& i) { return ZombieStateManager::IsLayerState(i.stateName, "BeHitCrawl", 17); }
// The count 17 takes in the burning endings, so "DeadCrawl.OnFire1" is a death as much as
// "DeadCrawl.Head".
bool IsDeath(const AnimationInfo& i) { return ZombieStateManager::IsLayerState(i.stateName, "DeadCrawl", 17); }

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
        // What has just ended is read from the previous state: an attack starts the interval, a
        // hit reaction frees BeHitting, and a return from Crawl.Move changes no lock here.
        if (IsAttack(previous)) {
            if (ZombieBase* z = zombie.get()) z->StartCoroutine(WaitForAttackDone());
        } else if (IsHit(previous)) {
            UnLock(AnimLock::BeHitting);
        }
    } else if (current.IsName("Crawl.Move")) {
        Enter(ZombieState::Move);
    } else if (IsAttack(current)) {
        Enter(ZombieState::Attack);
        SetInt("AttackType", 0);
    } else if (IsHit(current)) {
        EnterHitReaction();
    } else if (IsDeath(current)) {
        EnterDeath();
        DropEquipment();
    }
}

} // namespace KelProject
