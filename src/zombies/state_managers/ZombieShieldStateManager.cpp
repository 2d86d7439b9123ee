/*
 * Follows the shield bearer's graph and hands the zombie over to another manager when its kind
 * changes. The change takes two steps: BeHit() asks for it with RequestManagerChange(), and the
 * switch itself waits until the graph reaches BringShield.NormalIde or BringShield.CrawlIde. Until
 * then this manager goes on recording states and playing the matching clip on the shield.
 */
#include "zombies/state_managers/ZombieShieldStateManager.h"

#include "zombie_body/ZombieEquipment.h"
#include "zombies/ZombieBase.h"
#include "zombies/state_managers/ZombieCrawlStateManager.h"
#include "zombies/state_managers/ZombieWalkStateManager.h"

namespace KelProject {

namespace {

// The 17 part and cause reactions, and the shield's own.
bool IsHit(const AnimationInfo& i) {
    return i.IsName("BeHitBS.Shield") || ZombieStateManager::IsLayerState(i.stateName, "BeHitBS", 17);
}
bool IsDeath(const AnimationInfo& i) { return ZombieStateManager::IsLayerState(i.stateName, "DeadBS", 17); }

} // namespace

void ZombieShieldStateManager::InitCurrentLayer() {
    currentStateManager = StateManagerID::BringShield;
    nextStateManager = StateManagerID::None;
    WriteInitialLayer();
    if (ZombieBase* z = zombie.get()) SetMoveSpeed(z->moveSpeed);
}

void ZombieShieldStateManager::SetMoveSpeed(float moveSpeed) { SetFloat("Speed", moveSpeed); }

void ZombieShieldStateManager::BeHit(ZombiePart beHitPart, AnimSkill beHitSkill, bool isExplode) {
    // A change of kind needs these locks clear. When one is held, an exploding leg hit falls
    // through to the common hit, while a hit on the shield ends without a reaction.
    const bool free = (curLock & kWalkDeathBlocked) == 0;
    if (isExplode && free && beHitPart == ZombiePart::Shield) {
        RequestManagerChange(StateManagerID::Normal);
        return;
    }
    if (isExplode && free && IsSingleLeg(beHitPart)) {
        RequestManagerChange(StateManagerID::Crawl);
        return;
    }
    if (!IsZombiePart(beHitPart) && beHitSkill == AnimSkill::None) return;
    // Unlike the common form a cause does not make a shield hit a body hit: the shield takes it.
    if (beHitPart == ZombiePart::Shield) return;
    CommonBeHit(beHitPart, beHitSkill);
}

void ZombieShieldStateManager::Dead(ZombiePart beDeadPart, AnimSkill beHitSkill, AnimStrength beHitStrength) {
    CommonDead(beDeadPart, beHitSkill, beHitStrength, kDeathBlocked);
}

void ZombieShieldStateManager::OnStateChanged(const AnimationInfo& previous, const AnimationInfo& current) {
    currentAnimationInfo = current;
    ZombieBase* z = zombie.get();
    // The clip is given the speed of the body's state, which keeps shield and body in step.
    auto shieldClip = [&](ShieldAnimation clip) {
        if (z) z->PlayShieldAnimation(clip, current.speed);
    };
    if (current.IsName("BringShield.Idle")) {
        Enter(ZombieState::Idle);
        shieldClip(ShieldAnimation::AnimIdle);
        if (previous.IsName("BringShield.Attack")) {
            if (z) z->StartCoroutine(WaitForAttackDone());
        } else if (IsHit(previous)) {
            UnLock(AnimLock::BeHitting);
        }
    } else if (current.IsName("BringShield.Move")) {
        Enter(ZombieState::Move);
        shieldClip(ShieldAnimation::AnimMove);
    } else if (current.IsName("BringShield.Attack")) {
        Enter(ZombieState::Attack);
        shieldClip(ShieldAnimation::AnimAttack);
        SetInt("AttackType", 0);
    } else if (IsHit(current)) {
        shieldClip(ShieldAnimation::AnimBehit);
        EnterHitReaction();
    } else if (IsDeath(current)) {
        Enter(ZombieState::Dead);
        shieldClip(ShieldAnimation::AnimDead);
        // The part and cause that chose this death are cleared both here and in the graph, so they
        // do not linger as a request. The shield's death clip is started before DropEquipment()
        // takes the equipment away.
        actionPart = ZombiePart::None;
        actionSkill = AnimSkill::None;
        SetInt("ActionPart", 0);
        SetInt("ActionSkill", 0);
        DropEquipment();
    } else if (current.IsName("BringShield.BeforeCrawl")) {
        // An intermediate state on the way to the crawl: the request is cleared, but ChangingState
        // is left held until BringShield.CrawlIde.
        nextStateManager = StateManagerID::None;
        Enter(ZombieState::ChangeState);
        SetInt("NextState", 0);
    } else if (current.IsName("BringShield.NormalIde")) {
        nextStateManager = StateManagerID::None;
        SetInt("NextState", 0);
        // A zombie that is already dying keeps this manager, so its death is followed to the end
        // here. NextState has been cleared by then in either case.
        if (IsLock(AnimLock::BeingDead) || !z) return;
        UnLock(AnimLock::ChangingState);
        // The switch drops this manager: nothing of it may be touched afterwards.
        ChangeStateManager<ZombieWalkStateManager>();
    } else if (current.IsName("BringShield.CrawlIde")) {
        if (IsLock(AnimLock::BeingDead) || !z) return;
        // The lock is released before the switch, while this manager still exists. After it only
        // the local z is used, not the members.
        UnLock(AnimLock::ChangingState);
        ChangeStateManager<ZombieCrawlStateManager>();
        // The shield goes before the slow-down: its break gives the zombie back the speed the shield capped,
        // which would otherwise undo the crawler's slowness.
        if (ZombieEquipment* worn = z->zombieEquipment.get(); worn && worn->hasShield()) worn->Remove(EquipType::Shield);
        z->SlowDown();
    }
}

} // namespace KelProject
