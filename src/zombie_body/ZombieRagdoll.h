#pragma once
// The ragdoll a dead zombie falls as. Built on the dying body from a fixed set of bones found by path: capsules
// on the limbs, boxes on the hips and chest, a sphere on the head, a rigid body on every bone and a character
// joint to its parent with fixed limits; the masses are scaled to a total in the ratio of fixed densities. One
// push, left by the killing hit, goes to the root. Cleanup removes all of it before the body is reused.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace dg {
class CharacterJoint;
class Collider;
class Rigidbody;
class Transform;
} // namespace dg

namespace KelProject {

class ZombieBase;

enum class RagdollBoneType : std::int32_t { HumanBone = 0, FlyHead = 1, Dog = 2, Desmodus = 3 };
enum class RagdollEffectType : std::int32_t { None = 0, Force = 1, Explosion = 2, Mix = 3 };

// The push the killing hit leaves for the ragdoll.
struct RagdollEffect {
    RagdollEffectType type = RagdollEffectType::None;
    dg::Vector3 force;
    dg::Vector3 forcePoint;
    dg::Vector3 explosionPoint;
    float explosionForce = 0.f;
    float explosionRadius = 0.f;

    // A bullet's push: 0.7 of the hit's force, at the hit point.
    void SetForceEffect(dg::Vector3 f, dg::Vector3 point);
    // A blast under the body (at height -1 below the point).
    void SetExplosionEffect(float exForce, dg::Vector3 point, float exRadius);
    // A boss skill's push: the force unscaled; the blast is kept but not applied.
    void SetMixEffect(dg::Vector3 f, dg::Vector3 point, float exForce, dg::Vector3 exPoint, float exRadius);
};

class ZombieRagdoll {
public:
    struct BoneInfo {
        std::string name;
        dg::Ref<dg::Transform> anchor;
        dg::Ref<dg::CharacterJoint> joint;
        BoneInfo* parent = nullptr;
        dg::Ref<dg::Rigidbody> body;
        dg::Ref<dg::Collider> collider; // the capsule this ragdoll built on the bone
        float minLimit = 0.f, maxLimit = 0.f, swingLimit = 0.f; // degrees
        dg::Vector3 axis;       // world twist axis
        dg::Vector3 normalAxis; // world swing axis
        float radiusScale = 0.f;
        bool capsule = false;
        std::vector<BoneInfo*> children;
        float density = 0.f;
        float summedMass = 0.f;
    };

    // Finds the layout's bones under the owner and prepares the bone list.
    ZombieRagdoll(ZombieBase& owner, RagdollBoneType boneType);
    ~ZombieRagdoll();
    ZombieRagdoll(const ZombieRagdoll&) = delete;
    ZombieRagdoll& operator=(const ZombieRagdoll&) = delete;

    // The first bone path of the layout that the skeleton lacks; empty when every bone was found.
    const std::string& missingBone() const { return missing_; }
    // Builds everything: colliders, bodies, joints and masses (after a Cleanup of any earlier build).
    void CreateRagdoll();
    void ApplyRagdollEffect(const RagdollEffect* effect);
    // Removes the joints, bodies and colliders the ragdoll added and puts the bones back on the Zombie layer.
    void Cleanup();
    // Lets only `fraction` of gravity act on the ragdoll for this physics step.
    void BalanceGraviy(float fraction);
    void EnableRagdoll();
    void DisableRagdoll();

    const std::vector<std::unique_ptr<BoneInfo>>& bones() const { return bones_; }
    RagdollBoneType boneType() const { return boneType_; }
    float totalMass() const { return totalMass_; }
    dg::Transform* rootTransform() const { return root.get(); }

    static constexpr int kBipLayer = 16;
    static constexpr int kZombieLayer = 12;

private:
    void FindBones(dg::Transform& owner);
    void PrepareBones();
    void AddJoint(const std::string& name, dg::Transform* anchor, const std::string& parent, dg::Vector3 twist,
                  dg::Vector3 swing, float min, float max, float swingLimit, bool capsule, float radiusScale,
                  float density);
    void AddMirroredJoint(const std::string& name, dg::Transform* left, dg::Transform* right,
                          const std::string& parent, dg::Vector3 twist, dg::Vector3 swing, float min, float max,
                          float swingLimit, bool capsule, float radiusScale, float density);
    void BuildCapsules();
    void AddBreastColliders();
    void AddHeadCollider();
    void BuildBodies();
    void BuildJoints();
    void CalculateMass();
    float Sum(BoneInfo& bone);

    dg::Ref<ZombieBase> owner_;
    dg::Ref<dg::Transform> root, leftHips, leftKnee, leftFoot, rightHips, rightKnee, rightFoot, leftArm, leftElbow,
        leftHand, rightArm, rightElbow, rightHand, middleSpine, head;
    RagdollBoneType boneType_;
    float totalMass_;
    dg::Vector3 worldRight{1, 0, 0}, worldUp{0, 1, 0}, worldForward{0, 0, 1};
    std::vector<std::unique_ptr<BoneInfo>> bones_;
    std::string missing_;
    // The bones' own poses when the ragdoll was built: physics moves the bones that carry bodies, and a body
    // back from the pool must stand on the skeleton it was made with (its hit shapes hang on those bones).
    struct Pose {
        dg::Ref<dg::Transform> bone;
        dg::Vector3 position;
        dg::Quaternion rotation;
    };
    std::vector<Pose> rest_;
};

} // namespace KelProject
