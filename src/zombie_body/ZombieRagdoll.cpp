/*
 * Builds a physics ragdoll on a zombie's own skeleton and takes it off again. The constructor
 * finds the bones by path and lays them out as a tree of bone records with limits, sizes and
 * densities; one missing path stops all building. CreateRagdoll then adds colliders, bodies and
 * joints from those records and scales the masses, in that order, because joints need the bodies
 * of their parents. ApplyRagdollEffect pushes the root body, and Cleanup removes the components
 * and puts the bones back in the pose recorded before building.
 */
#include "zombie_body/ZombieRagdoll.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

using dg::Vector3;

// ---- the push ----------------------------------------------------------------------------------------------

void RagdollEffect::SetForceEffect(Vector3 f, Vector3 point) {
    type = RagdollEffectType::Force;
    // The force is reduced here, so (10, 0, 0) is stored as (7, 0, 0); SetMixEffect stores its
    // force in full.
    force = f * 0.7f;
    forcePoint = point;
}

void RagdollEffect::SetExplosionEffect(float exForce, Vector3 point, float exRadius) {
    type = RagdollEffectType::Explosion;
    explosionForce = exForce;
    // The height of the given point is dropped: with the centre at y = -1, a body above that
    // height is pushed upward as well as away.
    explosionPoint = Vector3(point.x, -1.f, point.z);
    explosionRadius = exRadius;
}

void RagdollEffect::SetMixEffect(Vector3 f, Vector3 point, float exForce, Vector3 exPoint, float exRadius) {
    type = RagdollEffectType::Mix;
    force = f;
    forcePoint = point;
    explosionForce = exForce;
    explosionPoint = Vector3(exPoint.x, -1.f, exPoint.z);
    explosionRadius = exRadius;
}

namespace {

// The axis of the component with the greatest magnitude (ties go to the earlier axis) and its signed value.
int Largest(Vector3 p) {
    int i = 0;
    if (std::fabs(p.y) > std::fabs(p.x)) i = 1;
    // The third axis is compared with the winner so far, not with x: (1, -3, 2) gives 1, the y
    // axis.
    if (std::fabs(p.z) > std::fabs(p[i])) i = 2;
    return i;
}

int Smallest(Vector3 p) {
    int i = 0;
    if (std::fabs(p.y) < std::fabs(p.x)) i = 1;
    if (std::fabs(p.z) < std::fabs(p[i])) i = 2;
    return i;
}

Vector3 DirectionAxis(Vector3 p) {
    const int i = Largest(p);
    Vector3 out;
    // Snaps a direction to the nearest local axis and keeps its sign: (0.2, -0.9, 0.3) becomes (0,
    // -1, 0). A zero vector has no positive component and yields (-1, 0, 0).
    out[i] = p[i] > 0.f ? 1.f : -1.f;
    return out;
}

void SetLayer(dg::Transform* t, int layer) {
    if (t) t->gameObject()->set_layer(layer);
}

// Components go at once rather than at the end of the frame, since CreateRagdoll adds new ones of
// the same kinds right after Cleanup.
template <class T>
void DestroyAll(dg::Transform* t) {
    if (!t) return;
    for (T* c : t->gameObject()->GetComponents<T>()) dg::DestroyImmediate(c);
}

// The smallest side of the box becomes half the largest, around the same centre: a flat set of four points
// still gives the chest some depth.
void Thicken(dg::Bounds& b) {
    Vector3 size = b.size();
    // A size of (0.4, 0.1, 0.3) becomes (0.4, 0.2, 0.3). The side is replaced whatever it was, so
    // a smallest side above half the largest shrinks.
    size[Smallest(size)] = size[Largest(size)] * 0.5f;
    b = dg::Bounds(b.center, size);
}

} // namespace

// ---- construction ------------------------------------------------------------------------------------------

ZombieRagdoll::ZombieRagdoll(ZombieBase& owner, RagdollBoneType boneType)
    : owner_(&owner), boneType_(boneType), totalMass_(owner.zombieType() == ZombieModel::Venom ? 30.f : 20.f) {
    FindBones(*owner.transform());
    // PrepareBones uses root without a test, so it may run only when every path was found.
    if (missing_.empty()) PrepareBones();
}

ZombieRagdoll::~ZombieRagdoll() = default;

void ZombieRagdoll::FindBones(dg::Transform& zombie) {
    auto find = [this](dg::Transform* under, const char* path) -> dg::Transform* {
        // After the first failure the remaining lookups return null at once, so missing_ keeps the
        // first path that failed and not a later one that failed because of it.
        if (!missing_.empty()) return nullptr;
        dg::Transform* t = under ? under->Find(path) : nullptr;
        if (!t) missing_ = path;
        return t;
    };
    const bool dog = boneType_ == RagdollBoneType::Dog;
    switch (boneType_) {
    case RagdollBoneType::HumanBone:
    case RagdollBoneType::Dog:
        root = find(&zombie, "Bip001");
        leftHips = find(root.get(), "Bip001 Pelvis/Bip001 Spine/Bip001 L Thigh");
        leftKnee = find(leftHips.get(), "Bip001 L Calf");
        // The dog's leg has an extra link, so its foot anchor lies further down the chain, at the
        // toe.
        leftFoot = find(leftKnee.get(), dog ? "Bip001 L HorseLink/Bip001 L Foot/Bip001 L Toe0" : "Bip001 L Foot");
        rightHips = find(root.get(), "Bip001 Pelvis/Bip001 Spine/Bip001 R Thigh");
        rightKnee = find(rightHips.get(), "Bip001 R Calf");
        rightFoot = find(rightKnee.get(), dog ? "Bip001 R HorseLink/Bip001 R Foot/Bip001 R Toe0" : "Bip001 R Foot");
        middleSpine = find(root.get(), "Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2");
        head = find(middleSpine.get(), dog ? "Bip001 Neck/Bip001 Neck1/Bip001 Head" : "Bip001 Neck/Bip001 Head");
        leftArm = find(middleSpine.get(), "Bip001 Neck/Bip001 L Clavicle/Bip001 L UpperArm");
        leftElbow = find(leftArm.get(), "Bip001 L Forearm");
        // The hand anchor is the end of a finger rather than the wrist. The elbow's capsule runs
        // to this anchor, so it covers the hand as well as the forearm.
        leftHand = find(leftElbow.get(), dog ? "Bip001 L Hand/Bip001 L Finger0/Bip001 L Finger01/Bip001 L Finger0Nub"
                                             : "Bip001 L Hand/Bip001 L Finger1/Bip001 L Finger11/Bip001 L Finger12/"
                                               "Bip001 L Finger1Nub");
        rightArm = find(middleSpine.get(), "Bip001 Neck/Bip001 R Clavicle/Bip001 R UpperArm");
        rightElbow = find(rightArm.get(), "Bip001 R Forearm");
        rightHand = find(rightElbow.get(), dog ? "Bip001 R Hand/Bip001 R Finger0/Bip001 R Finger01/Bip001 R Finger0Nub"
                                               : "Bip001 R Hand/Bip001 R Finger1/Bip001 R Finger11/Bip001 R Finger12/"
                                                 "Bip001 R Finger1Nub");
        break;
    case RagdollBoneType::FlyHead:
        root = find(&zombie, "ZM_0003_BoneRoot");
        leftHips = find(root.get(), "Bone008/Bone017");
        rightHips = find(root.get(), "Bone008/Bone017(mirrored)");
        middleSpine = find(root.get(), "Bone008/Bone029");
        head = find(root.get(), "Bone008/Bone001/Bone002");
        leftArm = find(root.get(), "Bone008/Bone001/Bone002/Bone035");
        rightArm = find(root.get(), "Bone008/Bone001/Bone002/Bone035(mirrored)");
        break;
    case RagdollBoneType::Desmodus:
        root = find(&zombie, "Bone001");
        leftHips = find(root.get(), "Bone002/Bone003/Bone004/Bone016/Bone017/Bone018/Bone019");
        rightHips = find(root.get(), "Bone002/Bone003/Bone004/Bone029/Bone030/Bone031/Bone032");
        middleSpine = find(root.get(), "Bone002/Bone003/Bone004");
        head = find(middleSpine.get(), "Bone005/Bone006/Bone007_delete");
        // In this skeleton the arm bones lie below the hip bones, so the search starts from those
        // and not from the spine.
        leftArm = find(leftHips.get(), "Bone020/Bone021");
        rightArm = find(rightHips.get(), "Bone033/Bone034");
        break;
    }
}

void ZombieRagdoll::PrepareBones() {
    // The root's axes are kept in world space; BuildJoints later turns them into each bone's local
    // space.
    worldRight = root->TransformDirection(Vector3(1, 0, 0));
    worldUp = root->TransformDirection(Vector3(0, 1, 0));
    worldForward = root->TransformDirection(Vector3(0, 0, 1));
    bones_.clear();
    auto rootBone = std::make_unique<BoneInfo>();
    rootBone->name = "Root";
    rootBone->anchor = root;
    rootBone->density = 2.5f;
    // Root must be the first record: the other bones look for their parents in this list, and
    // CalculateMass sums the tree from its front.
    bones_.push_back(std::move(rootBone));

    const Vector3 r = worldRight, u = worldUp, f = worldForward;
    if (boneType_ == RagdollBoneType::HumanBone || boneType_ == RagdollBoneType::Dog) {
        const bool dog = boneType_ == RagdollBoneType::Dog;
        // After the two axes come the lowest and highest twist in degrees, the swing limit,
        // whether a capsule is wanted, its radius as a share of the bone's length, and the
        // density. Parents have to be added before their children, because AddJoint searches only
        // the bones already listed.
        AddMirroredJoint("Hips", leftHips.get(), rightHips.get(), "Root", r, f, -20, 70, 30, true, 0.3f, 1.5f);
        AddMirroredJoint("Knee", leftKnee.get(), rightKnee.get(), "Hips", r, f, dog ? -80.f : -40.f, dog ? 0.f : 40.f,
                         0, true, 0.25f, 1.5f);
        // A foot has no child bone, so it gets a body and a joint but no capsule; the knee's
        // capsule reaches down to it. The hands end the arms in the same way.
        AddMirroredJoint("Foot", leftFoot.get(), rightFoot.get(), "Knee", r, f, -90, 0, 0, true, 0.25f, 1.5f);
        // The chest asks for no capsule because AddBreastColliders gives it a box; the head gets
        // its sphere from AddHeadCollider.
        AddJoint("Middle Spine", middleSpine.get(), "Root", r, f, -20, 20, 10, false, 1.f, 2.5f);
        // A dog's front legs hang under its chest as a man's legs do, and fold the same way: with a man's arm axes
        // (twisting about the up axis, the elbow about the forward axis) they cannot fold forward or back, and the
        // fallen dog sits propped up on two straight front legs with its head held high.
        AddMirroredJoint("Arm", leftArm.get(), rightArm.get(), "Middle Spine", dog ? r : u, f, -70, 10, 50, true, 0.25f,
                         1.f);
        AddMirroredJoint("Elbow", leftElbow.get(), rightElbow.get(), "Arm", dog ? r : f, dog ? f : u, -90, 0, 0, true,
                         0.2f, 1.f);
        AddMirroredJoint("Hand", leftHand.get(), rightHand.get(), "Elbow", r, f, -90, 0, 10, true, 0.25f, 1.5f);
        AddJoint("Head", head.get(), "Middle Spine", r, f, -40, 25, 25, false, 1.f, 1.f);
    } else {
        // These bones hang straight from Root and have no children, so BuildCapsules finds no
        // direction to run a capsule in. The boxes and the head sphere give this body its shape.
        AddMirroredJoint("Hips", leftHips.get(), rightHips.get(), "Root", r, f, -20, 70, 30, true, 0.1f, 1.5f);
        AddJoint("Middle Spine", middleSpine.get(), "Root", r, f, -20, 20, 10, true, 0.15f, 0.5f);
        AddJoint("Head", head.get(), "Root", r, f, -40, 25, 25, false, 1.f, 1.f);
    }
}

void ZombieRagdoll::AddJoint(const std::string& name, dg::Transform* anchor, const std::string& parent, Vector3 twist,
                             Vector3 swing, float min, float max, float swingLimit, bool capsule, float radiusScale,
                             float density) {
    auto bone = std::make_unique<BoneInfo>();
    bone->name = name;
    bone->anchor = anchor;
    bone->axis = twist;
    bone->normalAxis = swing;
    bone->minLimit = min;
    bone->maxLimit = max;
    bone->swingLimit = swingLimit;
    bone->capsule = capsule;
    bone->radiusScale = radiusScale;
    bone->density = density;
    auto named = [this](const std::string& n) -> BoneInfo* {
        for (const auto& b : bones_)
            if (b->name == n) return b.get();
        return nullptr;
    };
    // An exact name wins, then the name on the same side. "Left Knee" asks for "Hips", finds none,
    // and takes "Left Hips"; "Left Arm" finds "Middle Spine" directly. A bone whose parent is not
    // found gets no joint and is left out of the mass sum.
    BoneInfo* p = named(parent);
    if (!p && name.starts_with("Left")) p = named("Left " + parent);
    if (!p && name.starts_with("Right")) p = named("Right " + parent);
    bone->parent = p;
    // The raw pointer stays valid when bones_ grows, because the vector moves its unique_ptrs and
    // not the records they own.
    if (p) p->children.push_back(bone.get());
    bones_.push_back(std::move(bone));
}

void ZombieRagdoll::AddMirroredJoint(const std::string& name, dg::Transform* left, dg::Transform* right,
                                     const std::string& parent, Vector3 twist, Vector3 swing, float min, float max,
                                     float swingLimit, bool capsule, float radiusScale, float density) {
    // Both sides share axes and limits. The "Left " and "Right " prefixes are more than labels:
    // AddJoint uses them to find the parent and BuildCapsules to spot the knees.
    AddJoint("Left " + name, left, parent, twist, swing, min, max, swingLimit, capsule, radiusScale, density);
    AddJoint("Right " + name, right, parent, twist, swing, min, max, swingLimit, capsule, radiusScale, density);
}

// ---- building ----------------------------------------------------------------------------------------------

void ZombieRagdoll::CreateRagdoll() {
    if (!missing_.empty()) return;
    // Removes an earlier ragdoll first, so that a second call does not stack components, and
    // returns the bones to their old pose before the new one is recorded.
    Cleanup();
    // The pose is recorded before any body exists, since physics moves the bones from then on and
    // Cleanup needs the values from before.
    for (const auto& bone : bones_)
        if (dg::Transform* t = bone->anchor.get()) rest_.push_back({t, t->localPosition(), t->localRotation()});
    BuildCapsules();
    AddBreastColliders();
    AddHeadCollider();
    // Bodies come before joints, which connect to the parent's body, and the masses come last
    // because they are read from the bodies.
    BuildBodies();
    BuildJoints();
    CalculateMass();
}

void ZombieRagdoll::BuildCapsules() {
    for (const auto& bone : bones_) {
        dg::Transform* t = bone->anchor.get();
        // A capsule runs from a bone to its child, so it needs exactly one child. Root and Middle
        // Spine of a walker branch and are covered by boxes instead.
        if (!bone->capsule || bone->children.size() != 1 || !t) continue;
        dg::Transform* child = bone->children.front()->anchor.get();
        if (!child) continue;
        const Vector3 end = t->InverseTransformPoint(child->position());
        // The capsule lies along the local axis that points most toward the child. For a child at
        // (0.02, -0.4, 0.05) and a scale of 0.25 the axis is y, the centre y = -0.2, the height
        // 0.4 and the radius 0.1.
        const int direction = Largest(end);
        float distance = end[direction];
        if (distance == 0.f) continue;
        // The lower leg reaches past its foot anchor: -0.4 becomes -0.52. The radius grows with
        // it, as it is taken from the same length.
        if (bone->name == "Left Knee" || bone->name == "Right Knee") distance *= 1.3f;
        auto* capsule = t->gameObject()->AddComponent<dg::CapsuleCollider>();
        capsule->set_direction(direction);
        Vector3 centre;
        centre[direction] = distance * 0.5f;
        capsule->set_center(centre);
        capsule->set_height(std::fabs(distance));
        // The distance is signed, because the child may lie on the negative side; the centre needs
        // that sign, the height and radius must not have it.
        capsule->set_radius(std::fabs(distance * bone->radiusScale));
        // Cleanup resets the layer only of bones with a recorded collider, so this has to go with
        // the layer change below.
        bone->collider = capsule;
        SetLayer(t, kBipLayer);
    }
}

void ZombieRagdoll::AddBreastColliders() {
    auto breast = [this](dg::Transform& relativeTo) {
        // The box starts as a point at the bone's own origin, so it encloses that origin as well
        // as the hip and arm points, all in the bone's local space.
        dg::Bounds b{Vector3(), Vector3()};
        for (dg::Transform* t : {leftHips.get(), rightHips.get(), leftArm.get(), rightArm.get()})
            if (t) b.Encapsulate(relativeTo.InverseTransformPoint(t->position()));
        Thicken(b);
        return b;
    };
    auto clip = [this](dg::Bounds b, dg::Transform& relativeTo, dg::Transform& by, bool below) {
        // Cuts the box at the height of `by` along its longest side, so that the hip box and the
        // chest box meet there instead of overlapping. `below` names the part cut away: true keeps
        // what lies above the cut, false what lies below.
        const int axis = Largest(b.size());
        const Vector3 c = relativeTo.InverseTransformPoint(by.position());
        Vector3 lo = b.min(), hi = b.max();
        // A bone's local axis may point down in the world, in which case the box's maximum is its
        // lower end. Comparing both corners along worldUp tells which end the cut has to move.
        const bool upward = Vector3::Dot(worldUp, relativeTo.TransformPoint(hi)) >
                            Vector3::Dot(worldUp, relativeTo.TransformPoint(lo));
        if (upward == below) lo[axis] = c[axis];
        else hi[axis] = c[axis];
        b.SetMinMax(lo, hi);
        return b;
    };
    auto box = [](dg::Transform& on, const dg::Bounds& b) {
        auto* c = on.gameObject()->AddComponent<dg::BoxCollider>();
        c->set_center(b.center);
        c->set_size(b.size());
    };
    if (middleSpine && root) {
        box(*root, clip(breast(*root), *root, *middleSpine, false));
        // The flying head keeps the root box alone, so its spine gets neither a box nor the
        // ragdoll layer.
        if (boneType_ == RagdollBoneType::FlyHead) return;
        // The spine cuts its own box, so the cut passes through its local origin.
        box(*middleSpine, clip(breast(*middleSpine), *middleSpine, *middleSpine, true));
        SetLayer(middleSpine.get(), kBipLayer);
    } else if (root) {
        box(*root, breast(*root));
    }
}

void ZombieRagdoll::AddHeadCollider() {
    if (!head) return;
    // Whatever colliders the head carried are removed first, so the sphere is the only one left.
    DestroyAll<dg::Collider>(head.get());
    // The radius follows the distance between the upper arms: 0.4 apart gives 0.1 for a walker,
    // while the flying head uses 1.2 times the distance.
    const float factor = boneType_ == RagdollBoneType::FlyHead ? 1.2f : 0.25f;
    const float radius = leftArm && rightArm ? Vector3::Distance(leftArm->position(), rightArm->position()) * factor : 0.f;
    auto* sphere = head->gameObject()->AddComponent<dg::SphereCollider>();
    sphere->set_radius(radius);
    SetLayer(head.get(), kBipLayer);
    const Vector3 toRoot = head->InverseTransformPoint(root->position());
    const int axis = Largest(toRoot);
    Vector3 centre;
    // The centre moves one radius away from the body, so the sphere starts at the head bone and
    // does not sink into the neck. With the root at (0.1, -0.6, 0) in head space, the centre is
    // (0, radius, 0).
    centre[axis] = toRoot[axis] > 0.f ? -radius : radius;
    sphere->set_center(centre);
}

void ZombieRagdoll::BuildBodies() {
    for (const auto& bone : bones_) {
        dg::Transform* t = bone->anchor.get();
        if (!t) continue;
        auto* body = t->gameObject()->AddComponent<dg::Rigidbody>();
        // The density serves as a provisional mass; only the proportions between bones matter
        // until CalculateMass scales them.
        body->set_mass(bone->density);
        bone->body = body;
    }
}

void ZombieRagdoll::BuildJoints() {
    for (const auto& bone : bones_) {
        dg::Transform* t = bone->anchor.get();
        // Root has no parent and so no joint: it moves freely and the other bones hang from it.
        if (!bone->parent || !t) continue;
        auto* joint = t->gameObject()->AddComponent<dg::CharacterJoint>();
        // The world axis is turned into the bone's space and snapped to one of its axes, as
        // imported bones rarely line up with the root.
        joint->axis = DirectionAxis(t->InverseTransformDirection(bone->axis));
        joint->swingAxis = DirectionAxis(t->InverseTransformDirection(bone->normalAxis));
        joint->anchor = Vector3();
        // The parent's body exists already, because BuildBodies has gone through all bones.
        joint->connectedBody = bone->parent->body;
        joint->lowTwistLimit = {bone->minLimit, 0.f, 0.f};
        joint->highTwistLimit = {bone->maxLimit, 0.f, 0.f};
        joint->swing1Limit = {bone->swingLimit, 0.f, 0.f};
        // The second swing stays locked. Where the first swing limit is 0 too, as at the feet, the
        // joint can only twist about its axis and works as a hinge.
        joint->swing2Limit = {0.f, 0.f, 0.f};
        joint->enableProjection = true;
        joint->Rebuild();
        bone->joint = joint;
    }
}

float ZombieRagdoll::Sum(BoneInfo& bone) {
    float sum = bone.body ? bone.body->mass() : 0.f;
    // Children are summed before the bone itself is stored, so summedMass holds the mass of the
    // bone and everything below it.
    for (BoneInfo* c : bone.children) sum += Sum(*c);
    bone.summedMass = sum;
    return sum;
}

void ZombieRagdoll::CalculateMass() {
    if (bones_.empty()) return;
    const float sum = Sum(*bones_.front());
    if (!(sum > 0.f)) return;
    // A walker's densities add up to 22, so with a total of 20 each mass is multiplied by about
    // 0.909 and the root goes from 2.5 to about 2.27. The test above also stops a NaN sum.
    const float scale = totalMass_ / sum;
    for (const auto& bone : bones_)
        if (dg::Rigidbody* b = bone->body.get()) b->set_mass(b->mass() * scale);
    // The stored sums still hold the unscaled masses, so they are worked out again.
    Sum(*bones_.front());
}

// ---- use -------------------------------------------------------------------------------------------------

void ZombieRagdoll::ApplyRagdollEffect(const RagdollEffect* effect) {
    if (!effect || !root) return;
    dg::Rigidbody* body = root->gameObject()->GetComponent<dg::Rigidbody>();
    // The body is there only after CreateRagdoll, so an effect applied earlier does nothing. Only
    // the root is pushed; the joints pass the motion on to the limbs.
    if (!body) return;
    switch (effect->type) {
    case RagdollEffectType::Force:
    case RagdollEffectType::Mix: body->AddForceAtPosition(effect->force, effect->forcePoint); break;
    case RagdollEffectType::Explosion:
        body->AddExplosionForce(effect->explosionForce, effect->explosionPoint, effect->explosionRadius);
        break;
    case RagdollEffectType::None: break;
    }
}

void ZombieRagdoll::Cleanup() {
    // Joints first: a joint must never outlive the body it holds on to.
    for (const auto& bone : bones_) DestroyAll<dg::CharacterJoint>(bone->anchor.get());
    for (const auto& bone : bones_) {
        dg::Transform* t = bone->anchor.get();
        if (!t) continue;
        DestroyAll<dg::Rigidbody>(t);
        bone->joint = nullptr;
        bone->body = nullptr;
        if (dg::Collider* c = bone->collider.get()) {
            // The layer goes back only where BuildCapsules changed it.
            SetLayer(t, kZombieLayer);
            dg::DestroyImmediate(c);
        }
        bone->collider = nullptr;
    }
    // The head sphere and the chest box are not recorded in the bone records, so they are looked
    // up and removed separately.
    if (head && head->gameObject()->GetComponent<dg::Collider>()) {
        DestroyAll<dg::Collider>(head.get());
        SetLayer(head.get(), kZombieLayer);
    }
    if (middleSpine && middleSpine->gameObject()->GetComponent<dg::BoxCollider>()) {
        DestroyAll<dg::BoxCollider>(middleSpine.get());
        SetLayer(middleSpine.get(), kZombieLayer);
    }
    // The root's box goes without a layer change, because building the box left its layer alone.
    if (root) DestroyAll<dg::BoxCollider>(root.get());
    // The pose is restored after the bodies and joints are gone, so physics can no longer move the
    // bones away from it.
    for (const Pose& p : rest_) {
        if (dg::Transform* t = p.bone.get()) {
            t->set_localPosition(p.position);
            t->set_localRotation(p.rotation);
        }
    }
    // Emptying the list keeps a later Cleanup from forcing this old pose on an animated zombie.
    rest_.clear();
}

void ZombieRagdoll::BalanceGraviy(float fraction) {
    // The lift cancels all but `fraction` of gravity: at -9.81 and 0.25 it is about 7.36 upward,
    // leaving 2.45 downward. A fraction of 1 adds nothing and 0 makes the body weightless.
    const Vector3 lift = Vector3::up() * (-dg::Physics::gravity().y) * (1.f - fraction);
    for (const auto& bone : bones_)
        if (dg::Rigidbody* b = bone->body.get()) b->AddForce(lift, dg::ForceMode::Acceleration);
}

void ZombieRagdoll::EnableRagdoll() {
    // The search covers everything under each bone, inactive objects included, so it also reaches
    // colliders that were not built here. Nested bones are visited more than once, which only sets
    // the same value again.
    for (const auto& bone : bones_)
        if (dg::Transform* t = bone->anchor.get())
            for (dg::Collider* c : t->gameObject()->GetComponentsInChildren<dg::Collider>(true)) c->set_enabled(true);
}

void ZombieRagdoll::DisableRagdoll() {
    for (const auto& bone : bones_) {
        dg::Transform* t = bone->anchor.get();
        if (!t) continue;
        // Kinematic bodies ignore gravity and forces, so the bones do not fall through the ground
        // once the colliders are off.
        for (dg::Rigidbody* b : t->gameObject()->GetComponentsInChildren<dg::Rigidbody>(true)) b->set_isKinematic(true);
        for (dg::Collider* c : t->gameObject()->GetComponentsInChildren<dg::Collider>(true)) c->set_enabled(false);
    }
}

} // namespace KelProject
