/*
 * Answers sphere and swept-shot tests for a list of capsules, and builds the capsule set of a
 * whole zombie. The tests stop at the first capsule that answers true, so for a swept shot the
 * list order decides which hit is reported. The sphere test follows each bone's current pose,
 * while the swept test reads a cache filled once a frame, which the simulate call renews on
 * demand. AddColliderFast clears the skeleton, then adds capsules bone by bone and labels each
 * bone's detector.
 */
#include "battle/FastCollider.h"

#include <algorithm>
#include <string>

#include "battle/ZombieBone.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "zombie_body/ZombiePartDetectOnHit.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

using dg::Vector3;

void FastCollider::Describe(dg::Fields& f) {
    f.Field("colliderNodes", &FastCollider::colliderNodes)
     .Field("isActive",      &FastCollider::isActive)
     .Field("isWall",        &FastCollider::isWall)
     .Field("isPart",        &FastCollider::isPart)
     .Field("radiusLeg",     &FastCollider::radiusLeg)
     .Field("radiusArm",     &FastCollider::radiusArm)
     .Field("radiusHead",    &FastCollider::radiusHead)
     .Field("radiusBody",    &FastCollider::radiusBody)
     .Field("zombieRoot",    &FastCollider::zombieRoot)
     .Field("countNode",     &FastCollider::countNode);
}
DG_REGISTER_COMPONENT(FastCollider);

// ---- tests -------------------------------------------------------------------------------------------------

// The thin tests (IsLineSegmentIntersect, ThinHits) stand in FastColliderNode.cpp, with the zombie's flat list of
// capsules they walk.

bool FastCollider::IsSphereOverlapped(Vector3 origin, float radius) const {
    if (!isActive) return false;
    return std::any_of(colliderNodes.begin(), colliderNodes.end(),
                       [&](const FastColliderNode& n) { return n.IsSphereOverlapped(origin, radius); });
}

bool FastCollider::IsCylindricalIntersect(const ShotSegment& shot, float radius, Vector3& intersectPt,
                                          Vector3& ptCollider) {
    if (isActive) {
        const float sweep = isWall ? 0.f : radius;
        for (FastColliderNode& node : colliderNodes) {
            if (node.IsCylindricalIntersectScreened(shot, sweep, intersectPt, ptCollider)) return true;
        }
    }
    // A capsule that passes the coarse screen but misses still writes its nearest points, so both
    // are cleared before a miss is answered.
    intersectPt = ptCollider = Vector3();
    return false;
}

bool FastCollider::SimulateIsCylindricalIntersect(Vector3 lineStart, Vector3 lineEnd, float radius,
                                                  Vector3& intersectPt, Vector3& ptCollider) {
    intersectPt = ptCollider = Vector3();
    Vector3 p, q;
    // p and q are thrown away; the call is made for its side effect. Each node recomputes its
    // cached ends and radius even if it already did so this frame, so later swept tests see bones
    // moved since.
    for (FastColliderNode& node : colliderNodes) node.SimulateIsCylindricalIntersect(lineStart, lineEnd, radius, p, q);
    return false;
}

// ---- builder -----------------------------------------------------------------------------------------------

namespace {

dg::Transform* FindBone(const dg::Transform* root, BonePartName bone) {
    return root ? root->Find(ZombieBone::GetNameByBonePartName(bone)) : nullptr;
}

FastCollider* ShapeOf(dg::Transform* bone) {
    FastCollider* shape = bone->GetComponent<FastCollider>();
    return shape ? shape : bone->gameObject()->AddComponent<FastCollider>();
}

} // namespace

ZombiePartDetectOnHit* FastCollider::detector() const {
    // A component stays on its object, and one added later comes after it: while the last answer lives it is
    // still the first live detector here.
    if (ZombiePartDetectOnHit* d = detector_.get()) return d;
    // Finding none is not remembered: the search runs again on the next call, so a detector added
    // later is found.
    ZombiePartDetectOnHit* d = GetComponent<ZombiePartDetectOnHit>();
    detector_ = d;
    return d;
}

float FastCollider::GetFloatDistance(BonePartName startBone, BonePartName endBone, const dg::Transform* root) {
    const dg::Transform* a = FindBone(root, startBone);
    const dg::Transform* b = FindBone(root, endBone);
    if (!a || !b) return 0.f;
    return Vector3::Distance(a->position(), b->position());
}

dg::Transform* FastCollider::AddColliderNodesP2P(BonePartName bone, dg::Transform* root, float radius, float length,
                                                 float offsetX) {
    dg::Transform* t = FindBone(root, bone);
    if (!t) return nullptr;
    FastColliderNode node;
    node.Init("Node " + std::to_string(countNode++), t);
    // Set after Init, which would overwrite the ends and the radius with its defaults. A length of
    // 0.24 puts the ends at z 0.12 and -0.12.
    node.firstPt = Vector3(offsetX, 0.f, length / 2.f);
    node.lastPt = Vector3(offsetX, 0.f, -length / 2.f);
    node.radius = radius;
    ShapeOf(t)->colliderNodes.push_back(std::move(node));
    return t;
}

dg::Transform* FastCollider::AddColliderNodesT2T(BonePartName startBone, BonePartName endBone, dg::Transform* root,
                                                 float radius) {
    dg::Transform* start = FindBone(root, startBone);
    dg::Transform* end = FindBone(root, endBone);
    if (!start || !end) return nullptr;
    FastColliderNode node;
    node.Init("Node " + std::to_string(countNode++), start);
    node.firstPt = Vector3();
    // A local position is measured in the parent's space, so this is the end bone's place in the
    // start bone's space only when end is a direct child of start.
    node.lastPt = end->localPosition();
    node.radius = radius;
    ShapeOf(start)->colliderNodes.push_back(std::move(node));
    return start;
}

// isPart is read from the builder, not from the bone's shape. ZombiePart::None keeps the present
// label and a null root keeps the present zombieRoot. A null bone is ignored, so the results of
// the Add calls can be passed straight in.
void FastCollider::SetZombieDetectScript(dg::Transform* boneTransform, ZombiePart part, dg::GameObject* root) {
    if (!boneTransform) return;
    auto* detector = boneTransform->GetComponent<ZombiePartDetectOnHit>();
    if (!detector) detector = boneTransform->gameObject()->AddComponent<ZombiePartDetectOnHit>();
    if (part != ZombiePart::None) detector->part = isPart ? part : ZombiePart::BodyBelow;
    if (root) detector->zombieRoot = root;
}

void FastCollider::AddColliderFast() {
    if (!GetComponent<ZombieBase>()) return;
    zombieRoot = gameObject();
    dg::Transform* root = transform();
    dg::Transform* rootBone = FindBone(root, BonePartName::Root);
    if (!rootBone) return;

    // Clear the skeleton of every earlier shape, detector and coarse box, so the standard set stands alone.
    for (auto* c : rootBone->GetComponentsInChildren<FastCollider>(true)) dg::DestroyImmediate(c);
    // Removal has to be immediate: the steps below look for components already on each bone, and
    // an old one still in place would be reused, a shape with its old capsules included.
    for (auto* c : rootBone->GetComponentsInChildren<ZombiePartDetectOnHit>(true)) dg::DestroyImmediate(c);
    for (auto* c : rootBone->GetComponentsInChildren<dg::BoxCollider>(true)) dg::DestroyImmediate(c);
    countNode = 0;

    using B = BonePartName;
    using P = ZombiePart;
    dg::GameObject* zombie = gameObject();
    // Moves the nearly spherical head capsule halfway to HeadTop along negative x: a distance of
    // 0.2 gives -0.1. If either bone is missing, the offset is zero and the capsule sits on the
    // head bone.
    const float headOffset = -0.5f * GetFloatDistance(B::Head, B::HeadTop, root);
    SetZombieDetectScript(AddColliderNodesP2P(B::Head, root, radiusHead, 0.0001f, headOffset), P::Head, zombie);

    // Half the widest of the three spine gaps, unless the present radius is larger, plus a 0.01
    // margin. From 0.08, a widest gap of 0.2 gives 0.1 + 0.01 = 0.11, while gaps of 0.16 or less
    // give 0.09. A missing bone counts as a gap of 0.
    radiusBody = std::max({radiusBody, 0.5f * GetFloatDistance(B::Pelvis, B::AbdominalLowCenter, root),
                           0.5f * GetFloatDistance(B::AbdominalLowCenter, B::AbdominalCenter, root),
                           0.5f * GetFloatDistance(B::AbdominalCenter, B::BackCenter, root)}) +
                 0.01f;

    struct PointPair { B bone; float offsetX; P part; };
    // BackCenter appears twice on purpose of width: both capsules go into that bone's one shape,
    // 0.11 apart on x, and share its detector, so their part must agree.
    const PointPair body[] = {
        {B::Pelvis, 0.f, P::BodyBelow},       {B::AbdominalLowCenter, 0.f, P::BodyBelow},
        {B::AbdominalCenter, 0.01f, P::BodyBelow}, {B::BackCenter, 0.01f, P::BodyUpper},
        {B::BackCenter, -0.1f, P::BodyUpper},
    };
    for (const PointPair& r : body) {
        SetZombieDetectScript(AddColliderNodesP2P(r.bone, root, radiusBody, 0.24f, r.offsetX), r.part, zombie);
    }

    struct BoneToBone { B start, end; float radius; P part; };
    // Each capsule sits on the bone it starts from, so the hands and ankles serve only as end
    // points and get no shape or detector here.
    const BoneToBone limbs[] = {
        {B::UpperArmLeft, B::ForeArmLeft, radiusArm, P::LeftArmUpper},
        {B::ForeArmLeft, B::LeftHand, radiusArm, P::LeftArmBelow},
        {B::UpperArmRight, B::ForeArmRight, radiusArm, P::RightArmUpper},
        {B::ForeArmRight, B::RightHand, radiusArm, P::RightArmBelow},
        {B::ThighLeft, B::KneeLeft, radiusLeg, P::LeftLegUpper},
        {B::KneeLeft, B::AnkleLeft, radiusLeg, P::LeftLegBelow},
        {B::ThighRight, B::KneeRight, radiusLeg, P::RightLegUpper},
        {B::KneeRight, B::AnkleRight, radiusLeg, P::RightLegBelow},
    };
    for (const BoneToBone& r : limbs) {
        SetZombieDetectScript(AddColliderNodesT2T(r.start, r.end, root, r.radius), r.part, zombie);
    }
}

} // namespace KelProject
