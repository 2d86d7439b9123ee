/*
 * Resolves which zombie a hit box belongs to, passes bullet hits on to it, and maps a mask of
 * missing parts to the body variant that shows them. Start fills zombieRoot and the shape, and
 * zombie() then answers from that root for the hit and missing-part code. BeHit may change the
 * struck part to the head before it hands damage to the zombie. VariantFor and CalReloadModel are
 * static and touch no box: they work from the mask and the root object they are given.
 */
#include "zombie_body/ZombiePartDetectOnHit.h"

#include "battle/FastCollider.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/util/Random.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

using dg::Vector3;

void ZombiePartDetectOnHit::Describe(dg::Fields& f) {
    f.Field("part",         &ZombiePartDetectOnHit::part)
     .Field("zombieRoot",   &ZombiePartDetectOnHit::zombieRoot)
     .Field("fastCollider", &ZombiePartDetectOnHit::fastCollider);
}
DG_REGISTER_COMPONENT(ZombiePartDetectOnHit);

namespace {

// A scoped enum has no bit operators, so the masks here are built and tested as plain integers.
constexpr std::int32_t Bit(ZombiePart p) { return static_cast<std::int32_t>(p); }
// Each mask joins the two halves of one limb or of the trunk: the body is 2 | 4 = 6, the left arm
// 8 | 16 = 24.
constexpr std::int32_t kBody = Bit(ZombiePart::BodyUpper) | Bit(ZombiePart::BodyBelow);
constexpr std::int32_t kLeftArm = Bit(ZombiePart::LeftArmUpper) | Bit(ZombiePart::LeftArmBelow);
constexpr std::int32_t kRightArm = Bit(ZombiePart::RightArmUpper) | Bit(ZombiePart::RightArmBelow);
constexpr std::int32_t kLeftLeg = Bit(ZombiePart::LeftLegUpper) | Bit(ZombiePart::LeftLegBelow);
constexpr std::int32_t kRightLeg = Bit(ZombiePart::RightLegUpper) | Bit(ZombiePart::RightLegBelow);

// The limb group a part belongs to; 0 for the head and every other part.
std::int32_t GroupOf(ZombiePart part) {
    // The five masks share no bits, so a single part matches one at most: LeftArmBelow (16) meets
    // only 24.
    for (std::int32_t g : {kBody, kLeftArm, kRightArm, kLeftLeg, kRightLeg})
        if (Bit(part) & g) return g;
    return 0;
}

} // namespace

void ZombiePartDetectOnHit::Start() {
    // A root that is already set is kept. Otherwise the climb ends at the first ancestor with a
    // ZombieBase, or at the topmost object when there is none; zombie() then finds nothing on that
    // root and the box counts as belonging to no zombie.
    if (!zombieRoot) {
        dg::GameObject* g = gameObject()->parentObject();
        while (g && !g->GetComponent<ZombieBase>() && g->parentObject()) g = g->parentObject();
        zombieRoot = g;
    }
    Init();
    // This has to follow the root search, because zombie() reads zombieRoot. Limb boxes and
    // BodyBelow are not registered on the zombie.
    if (ZombieBase* z = zombie()) {
        if (part == ZombiePart::Head) z->headPart = this;
        else if (part == ZombiePart::BodyUpper) z->bodyPart = this;
    }
}

void ZombiePartDetectOnHit::Init() { fastCollider = GetComponent<FastCollider>(); }

void ZombiePartDetectOnHit::EnableDetect() {
    if (fastCollider) fastCollider->isActive = true;
}

void ZombiePartDetectOnHit::DisableDetect() {
    if (fastCollider) fastCollider->isActive = false;
}

// The range test relies on the ten body and limb flags lying without a gap between 2 and 1024,
// with Head (1) below and Shield (2048) above. It expects a single flag: a combined mask such as 3
// would also fall in the range.
bool ZombiePartDetectOnHit::IsModifHeadshotPart(ZombiePart part) {
    const std::int32_t bit = Bit(part);
    return bit >= Bit(ZombiePart::BodyUpper) && bit <= Bit(ZombiePart::RightLegBelow);
}

bool ZombiePartDetectOnHit::RollsToHead(ZombiePart part, float r, float p, bool onAir, bool isShotGun,
                                        ZombieModel model) {
    if (part == ZombiePart::Head || !IsModifHeadshotPart(part)) return false;
    const bool airborne = onAir && (isShotGun || model == ZombieModel::Toad);
    // The comparison is strict, so a chance of 0 never succeeds with a roll of 0 or more. A roll
    // of 0.2 against a chance of 0.25 gives a head hit; the airborne rule ignores the roll.
    return r < p || airborne;
}

bool ZombiePartDetectOnHit::BeHit(Vector3 point, Vector3 direction, std::int32_t damage, bool isShotGun) {
    ZombieBase* z = zombie();
    if (!z) return true;
    // Protection is tested before death, so a protected zombie takes no damage either way and the
    // answer only tells whether it is dead.
    if (z->isProtected) return z->isDead();
    if (z->isDead()) return true;
    ZombiePart hitPart = part;
    if (IsModifHeadshotPart(part)) {
        const KelSystem* system = KelSystem::instance.get();
        // Without a game system the chance is 0, which leaves the airborne rule as the way to a
        // head hit.
        const float chance = system ? system->getPercentHeadShot() : 0.f;
        if (RollsToHead(part, dg::Random::Value(), chance, z->isOnAir(), isShotGun, z->model)) {
            hitPart = ZombiePart::Head;
            // The hit point moves to the head along with the part, so the zombie is not told of a
            // head hit at its leg. Without a head collider the point stays where the bullet
            // struck, but the part is still Head.
            if (const FastCollider* head = z->headCollider.get()) point = head->transform()->position();
        }
    }
    z->BeHit(damage, hitPart, point, direction, false, false);
    return true;
}

ZombieBase* ZombiePartDetectOnHit::zombie() const {
    dg::GameObject* root = zombieRoot.get();
    if (!root) return nullptr;
    // Every shot asks this for every part it meets, and the search casts each of the root's components. The
    // last answer is still the first live ZombieBase of the root while it lives there (components are only ever
    // appended), so it is searched again only when it died or zombieRoot was pointed elsewhere.
    if (ZombieBase* z = zombie_.get(); z && z->gameObject() == root) return z;
    ZombieBase* z = root->GetComponent<ZombieBase>();
    // A null result is stored too, but it fails the test above, so a root without a ZombieBase is
    // searched again on the next call.
    zombie_ = z;
    return z;
}

void ZombiePartDetectOnHit::OnMissPartChange() {
    ZombieBase* z = zombie();
    // This only switches a box off. A part that comes back into the mask's good half is not
    // switched on here.
    if (z && !NeedDetectWithMissPart(z->misspart) && fastCollider && fastCollider->isActive) DisableDetect();
}

bool ZombiePartDetectOnHit::NeedDetectWithMissPart(std::int32_t misspart) const {
    if (misspart & Bit(part)) return false;
    // With the upper left arm gone (8), the LeftArmBelow box lacks its own bit in the mask, but 8
    // & 24 is not 0, so it stops too. The head's group is 0, so only its own bit counts.
    const std::int32_t group = GroupOf(part);
    return !(misspart & group);
}

ModelStatus ZombiePartDetectOnHit::VariantFor(std::int32_t misspart) {
    constexpr std::int32_t kKnown = Bit(ZombiePart::Head) | kLeftArm | kRightArm | kLeftLeg | kRightLeg;
    // The body halves, hat, shield and the like are outside kKnown, so one such bit in the mask
    // rules out every variant.
    if (misspart == 0 || (misspart & ~kKnown) != 0) return ModelStatus::End;
    auto lost = [misspart](std::int32_t group) -> int {
        const std::int32_t had = misspart & group;
        if (had == group) return -1; // both halves: no variant stands for a limb gone whole
        // Either half counts the same: 8 and 16 both mark the left arm as lost, while 24 gives -1
        // above.
        return had ? 1 : 0;
    };
    const int la = lost(kLeftArm), ra = lost(kRightArm), ll = lost(kLeftLeg), rl = lost(kRightLeg);
    if (la < 0 || ra < 0 || ll < 0 || rl < 0) return ModelStatus::End;
    const bool headLost = misspart & Bit(ZombiePart::Head);
    // Key: head, right foot, left foot, right hand, left hand; each the variant lacking exactly those.
    struct Row { bool h, rf, lf, rh, lh; ModelStatus status; };
    static constexpr Row kRows[] = {
        {false, true, false, false, false, ModelStatus::RightLeg},
        {false, false, true, false, false, ModelStatus::LeftLeg},
        {false, true, true, false, false, ModelStatus::Legs},
        {false, false, false, true, false, ModelStatus::RightHand},
        {false, true, false, true, false, ModelStatus::RightLeg_RightHand},
        {false, false, true, true, false, ModelStatus::LeftLeg_RightHand},
        {false, true, true, true, false, ModelStatus::Legs_RightHand},
        {false, true, false, false, true, ModelStatus::RightLeg_LeftHand},
        {false, false, true, false, true, ModelStatus::LeftLeg_LeftHand},
        {false, true, true, false, true, ModelStatus::Legs_LeftHand},
        {false, false, false, false, true, ModelStatus::LeftHand},
        {false, true, false, true, true, ModelStatus::RightLeg_Hands},
        {false, false, true, true, true, ModelStatus::LeftLeg_Hands},
        {true, false, false, false, false, ModelStatus::Head},
        {true, true, false, false, false, ModelStatus::RightLeg_Head},
        {true, false, true, false, false, ModelStatus::LeftLeg_Head},
        {true, true, true, false, false, ModelStatus::Legs_Head},
        {true, false, false, true, false, ModelStatus::RightHand_Head},
        {true, true, false, true, false, ModelStatus::RightLeg_RightHand_Head},
        {true, false, true, true, false, ModelStatus::LeftLeg_RightHand_Head},
        {true, false, false, false, true, ModelStatus::LeftHand_Head},
        {true, true, false, false, true, ModelStatus::RightLeg_LeftHand_Head},
        {true, false, true, false, true, ModelStatus::LeftLeg_LeftHand_Head},
        {true, false, false, true, true, ModelStatus::Hands_Head},
        {false, false, false, true, true, ModelStatus::Hands},
    };
    // A mask of 17 (head and LeftArmBelow) sets h and lh and finds LeftHand_Head. The rows go up
    // to three limbs with the head on, but only two with it gone; larger sets fall through to End.
    for (const Row& r : kRows)
        if (r.h == headLost && r.rf == (rl == 1) && r.lf == (ll == 1) && r.rh == (ra == 1) && r.lh == (la == 1))
            return r.status;
    return ModelStatus::End;
}

void ZombiePartDetectOnHit::CalReloadModel(std::int32_t misspart, dg::GameObject* zombieRoot) {
    const ModelStatus variant = VariantFor(misspart);
    // End leaves the body shown so far untouched.
    if (variant == ModelStatus::End || !zombieRoot) return;
    ZombieBase* z = zombieRoot->GetComponent<ZombieBase>();
    if (!z) return;
    const auto v = static_cast<std::int32_t>(variant);
    // The test depends on the order of ModelStatus: a headless variant placed outside Head to
    // Hands_Head would keep its eyes on.
    if (v >= static_cast<std::int32_t>(ModelStatus::Head) && v <= static_cast<std::int32_t>(ModelStatus::Hands_Head))
        z->setEyes(false);
    ZombieModelData::ActivateModel(z->zombieType(), variant, z);
}

} // namespace KelProject
