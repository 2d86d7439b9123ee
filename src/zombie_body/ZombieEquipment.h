#pragma once
// Worn equipment: the hats and shields some zombies wear, each a breakable object with its own hit points.
// ZombieEquipment on the zombie's root puts them on (from the equipment templates, or the pieces a template
// carries), adds their bonuses to the zombie, routes hits to them and undoes everything when one breaks.
// A broken piece flies off under physics and is gone a little later: a piece from the equipment templates is
// destroyed, a piece the zombie template carries goes back onto its bone, hidden, for the zombie's next life.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace KelProject {

class FastCollider;
class ZombieBase;
class ZombieEquipment;

enum class EquipType : std::int32_t { Hat = 0, Shield = 1, Pumpkin = 2 };

// The clip set of a carried shield, which follows its bearer's graph.
enum class ShieldAnimation : std::int32_t { AnimIdle = 0, AnimMove = 1, AnimAttack = 2, AnimBehit = 3, AnimDead = 4 };

// One worn piece: hit points, the shapes that take shots for it, the bonuses it gives its wearer.
class Equipment : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Init(std::uint16_t id, std::int32_t hp);
    // A hit: a hit that brings the hit points to 0 or below breaks the piece (the wearer forgets it at once),
    // detaches it and knocks it off.
    virtual void BeHit(std::int32_t damage, dg::Vector3 point, dg::Vector3 force);
    // Plays the piece's clip for its bearer's state (only a shield has them).
    virtual void PlayShieldAnimation(ShieldAnimation, float) {}
    // Breaks the piece whatever its hit points.
    void Destroy(dg::Vector3 point, dg::Vector3 force) { BeHit(curHp, point, force); }
    // The hat's knock-off: a rigid body pushed by the hit (see KnockOffForce).
    virtual void OnBeHit(dg::Vector3 point, dg::Vector3 force);
    // The push a breaking hat gets: a strong hit's force turned a quarter upward and limited to 1000; a weak
    // one (below 100) becomes 400 away from the player and upward.
    static dg::Vector3 KnockOffForce(dg::Vector3 force, dg::Vector3 playerPosition, dg::Vector3 objectPosition);
    bool isBroken() const { return broken_; }
    // True while a broken piece of the zombie template flies free of its bone.
    bool isFlying() const { return flying_; }
    // A template's own piece back on its bone, hidden, its flight over (at once when a new life wears it).
    void Recall();
    void Update() override;

    std::uint16_t equipId = 0;
    std::int32_t damage = 0;        // damage bonus to the wearer
    std::int32_t totalHp = 0;       // full hit points: what breaking it pays
    std::int32_t attackSpeed = 0;   // authored bonuses
    std::int32_t moveSpeed = 0;
    std::vector<dg::Ref<FastCollider>> fastColliders;
    std::int32_t curHp = 0;         // hit points left; it breaks at 0
    dg::Ref<ZombieEquipment> wearer; // told when the piece breaks
    bool authored = false;          // a piece the zombie template carries: thrown on a break, then recalled
    static constexpr float kBrokenLifetime = 3.f; // seconds a broken piece stays in the world

protected:
    bool broken_ = false;

private:
    void Throw(dg::Vector3 point, dg::Vector3 force);
    // Where a template's own piece is worn, kept while it flies.
    dg::Ref<dg::Transform> home_;
    dg::Vector3 homePosition_, homeScale_;
    dg::Quaternion homeRotation_;
    bool flying_ = false;
    bool addedShape_ = false; // the box it landed with was made for the flight
    int wornLayer_ = 15;      // its layer while worn ("Equipment")
    float landsAt_ = 0.f;     // game time the flight ends
};

// A shield: spins off sideways when it breaks.
class ShieldEquipment : public Equipment {
public:
    static void Describe(dg::Fields& f);
    void OnBeHit(dg::Vector3 point, dg::Vector3 force) override;
    // Cross-fades to the clip of that state at the bearer's clip speed; the death stops them all. A shield
    // without a clip player or without that clip plays nothing.
    void PlayShieldAnimation(ShieldAnimation anim, float speed) override;
};

class ZombieEquipment : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // Removes what an earlier life left on (silently, bonuses undone), then puts on the hat and the shield of
    // these ids (0: none).
    void InitEquipment(std::uint16_t hatId, std::int32_t hatHP, std::uint16_t shieldId, std::int32_t shieldHP);
    void EquipHat(std::uint16_t id, std::int32_t hp);
    void EquipShield(std::uint16_t id, std::int32_t hp);
    // Wears a piece the template carries (the stand-in bodies); hp 0 or less takes it off.
    void WearAuthored(Equipment* piece, EquipType type, std::uint16_t id, std::int32_t hp);
    void BeHit(std::int32_t damage, EquipType type, dg::Vector3 point, dg::Vector3 force);
    // Forwards to the carried shield; nothing without one.
    void PlayShieldAnimation(ShieldAnimation anim, float speed);
    // Knocks the piece off with the zombie's pending ragdoll push.
    void Remove(EquipType type);
    // The piece broke: the break is announced, its bonuses undone and the piece forgotten.
    void OnBroken(Equipment& piece);
    bool hasHat() const { return HatEquip.get() != nullptr; }
    bool hasShield() const { return ShieldEquip.get() != nullptr; }

    dg::Ref<dg::Transform> Head;      // the bone a hat is fastened to
    dg::Ref<dg::Transform> RightHand; // the bone a shield is fastened to
    dg::Ref<ZombieBase> zombieRoot;
    dg::Ref<Equipment> ShieldEquip;
    dg::Ref<Equipment> HatEquip;
    float speedBeforeShield = 0.f;    // the zombie's speed before the shield capped it
    static constexpr float kShieldSpeedCap = 2.f;

private:
    ZombieBase* zombie();
    Equipment* Put(std::uint16_t id, std::int32_t hp, dg::Transform* bone);
    void AddBonus(const Equipment& piece, int sign);
    void TakeOff(dg::Ref<Equipment>& slot); // silently, for a reused zombie
};

} // namespace KelProject
