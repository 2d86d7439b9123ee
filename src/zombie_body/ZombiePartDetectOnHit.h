#pragma once
// The body-part hit boxes: each sits beside a capsule hit shape on the zombie's skeleton, names the part the
// capsule stands for, finds its zombie, and turns a bullet that reached the capsule into a hit on the zombie
// (with a chance that a body or limb hit counts as a head hit). Also the part flags of the whole game.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "foundation/KelEnums.h"
#include "zombie_body/ZombieModelData.h"

namespace KelProject {

class FastCollider;
class ZombieBase;

// Body parts and other shootable pieces, one bit each so that a zombie's missing parts fit in one mask.
enum class ZombiePart : std::int32_t {
    None = 0,
    Head = 1,
    BodyUpper = 2,
    BodyBelow = 4,
    LeftArmUpper = 8,
    LeftArmBelow = 16,
    RightArmUpper = 32,
    RightArmBelow = 64,
    LeftLegUpper = 128,
    LeftLegBelow = 256,
    RightLegUpper = 512,
    RightLegBelow = 1024,
    Shield = 2048,
    Stone = 4096,
    Enviroment = 8192,
    Hat = 16384,
    Pumpkin = 32768,
};

// The hit box of one body part (or of a shield, hat, thrown stone or shootable scene object): names the part and
// the zombie it belongs to, and switches its shape's detection.
class ZombiePartDetectOnHit : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // Finds the zombie root upward when it is not set, takes the shape on this object and registers itself on
    // its zombie as the head or upper-body detector.
    void Start() override;
    void Init(); // takes the shape on this object again
    void EnableDetect();
    void DisableDetect();
    // A bullet of the held gun meets this part: the damage and the shotgun flag are the gun's (the gun rig's
    // GetDamage and isShotGun). A body or limb hit becomes a head hit on the gun's extra head-shot chance, or for
    // a shotgun or a toad while the zombie is in the air. False only while the zombie is protected and alive;
    // true, doing nothing, for a part of no zombie.
    bool BeHit(dg::Vector3 point, dg::Vector3 direction, std::int32_t damage, bool isShotGun);
    // The zombie this part belongs to (the ZombieBase on zombieRoot); null for a part of no zombie.
    ZombieBase* zombie() const;
    // The zombie's missing parts changed: a box of a lost part (or of a limb that lost its other half) stops
    // taking shots until the zombie's next set-up.
    void OnMissPartChange();
    // Whether this box still takes hits while the zombie lacks the parts in `misspart`.
    bool NeedDetectWithMissPart(std::int32_t misspart) const;
    // The ten body and limb parts: the only ones a head-shot roll can turn into a head hit.
    static bool IsModifHeadshotPart(ZombiePart part);
    // Whether a hit on `part` counts as a head hit: never for the head box itself or a part that is not body or
    // limb; else when the roll r falls below the chance p, or the zombie is airborne and the gun is a shotgun
    // or the zombie a toad.
    static bool RollsToHead(ZombiePart part, float r, float p, bool onAir, bool isShotGun, ZombieModel model);
    // The variant for a set of missing parts (a limb counts as lost when exactly one of its halves is);
    // End when the set names no variant (nothing, the body, a whole limb, or too many limbs).
    static ModelStatus VariantFor(std::int32_t misspart);
    // Shows that variant on the zombie under `zombieRoot`, eyes off when it lacks the head.
    static void CalReloadModel(std::int32_t misspart, dg::GameObject* zombieRoot);

    ZombiePart part = ZombiePart::None;
    dg::Ref<dg::GameObject> zombieRoot;  // the object carrying the ZombieBase
    dg::Ref<FastCollider> fastCollider;  // the shape on this object

private:
    // zombie()'s last answer: kept while it lives on the object zombieRoot names now.
    mutable dg::Ref<ZombieBase> zombie_;
};

} // namespace KelProject

DG_ENUM_NAMES(KelProject::ZombiePart, {"None", KelProject::ZombiePart::None}, {"Head", KelProject::ZombiePart::Head},
              {"BodyUpper", KelProject::ZombiePart::BodyUpper}, {"BodyBelow", KelProject::ZombiePart::BodyBelow},
              {"LeftArmUpper", KelProject::ZombiePart::LeftArmUpper},
              {"LeftArmBelow", KelProject::ZombiePart::LeftArmBelow},
              {"RightArmUpper", KelProject::ZombiePart::RightArmUpper},
              {"RightArmBelow", KelProject::ZombiePart::RightArmBelow},
              {"LeftLegUpper", KelProject::ZombiePart::LeftLegUpper},
              {"LeftLegBelow", KelProject::ZombiePart::LeftLegBelow},
              {"RightLegUpper", KelProject::ZombiePart::RightLegUpper},
              {"RightLegBelow", KelProject::ZombiePart::RightLegBelow}, {"Shield", KelProject::ZombiePart::Shield},
              {"Stone", KelProject::ZombiePart::Stone}, {"Enviroment", KelProject::ZombiePart::Enviroment},
              {"Hat", KelProject::ZombiePart::Hat},
              {"Pumpkin", KelProject::ZombiePart::Pumpkin});
