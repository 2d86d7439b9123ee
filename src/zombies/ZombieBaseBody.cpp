// The zombie's body: its mesh variants and detail levels, and the ragdoll it falls as.
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/DeviceInfo.h"
#include "zombie_body/MeshDynamicCutting.h"
#include "zombie_body/ZombiePartDetectOnHit.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

namespace {

// Looks at direct children only, in order, and returns the first with that name. A missing name
// gives nullptr, so callers test the result before using it.
dg::Transform* Child(dg::Transform& root, const std::string& name) {
    for (int i = 0; i < root.childCount(); ++i)
        if (root.GetChild(i)->gameObject()->name() == name) return root.GetChild(i);
    return nullptr;
}

} // namespace

void ZombieBase::InitMeshes() {
    // Init calls this on every hand-out from the pool, but the variants belong to the object and
    // outlive each life, so the work is done once. The flag is set before the loop, and nothing
    // here clears it.
    if (meshesReady) return;
    meshesReady = true;
    ZombieModelData::LODs(model); // records the model's levels if no loading step did
    for (ModelLOD level : {ModelLOD::Hi, ModelLOD::Med, ModelLOD::Lo}) {
        dg::Transform* full = Child(*transform(), ZombieModelData::GetMeshName(model, level, ModelStatus::Full));
        if (!full) continue;
        dg::GameObject* g = full->gameObject();
        if (!ZombieModelData::SupportLOD(model, level)) {
            dg::DestroyImmediate(g);
            continue;
        }
        // A mesh with a cutter builds its own variants and leaves the loop step here, so neither
        // the material swap nor the hiding below applies to it.
        if (MeshDynamicCutting* cutter = g->GetComponent<MeshDynamicCutting>()) {
            cutter->GenerateMeshes();
            continue;
        }
        if (DeviceInfo::instance().isDeviceLowPerformance()) {
            if (auto* r = g->GetComponent<dg::SkinnedMeshRenderer>(); r && r->sharedMaterial()) {
                // The swap works on a copy of the material. Changing the shader on the shared one
                // would change it for every other renderer that uses it.
                auto simple = std::make_shared<dg::Material>(*r->sharedMaterial());
                simple->set_shader("Mobile/Diffuse");
                r->set_sharedMaterial(std::move(simple));
            }
        }
        // Plain variants start hidden; Init calls ActivateModel right after this method to show
        // the ones in use.
        g->SetActive(false);
    }
}

// Tries the levels from Hi to Lo and lets the first supported one with a cutter build the mesh. It
// searches for the full mesh's name with "_Unused" added, so a source without that suffix is not
// found. Returns nullptr when no level qualifies.
dg::Transform* ZombieBase::GenerateMissingMesh(ModelStatus status) {
    ZombieModelData::LODs(model);
    for (ModelLOD level : {ModelLOD::Hi, ModelLOD::Med, ModelLOD::Lo}) {
        dg::Transform* source =
            Child(*transform(), ZombieModelData::GetMeshName(model, level, ModelStatus::Full) + "_Unused");
        if (!source || !ZombieModelData::SupportLOD(model, level)) continue;
        if (MeshDynamicCutting* cutter = source->gameObject()->GetComponent<MeshDynamicCutting>())
            return cutter->GenerateMissingMesh(static_cast<std::int32_t>(status));
    }
    return nullptr;
}

// Replaces the whole mask instead of adding to it. A caller that wants to keep earlier losses must
// pass them too, as SeverLimb does with misspart | bit.
void ZombieBase::SetMissPart(std::int32_t parts) {
    misspart = parts;
    for (ZombiePartDetectOnHit* box : GetComponentsInChildren<ZombiePartDetectOnHit>(true)) box->OnMissPartChange();
    ZombiePartDetectOnHit::CalReloadModel(parts, gameObject());
}

RagdollBoneType ZombieBase::ragdollLayout() const {
    switch (model) {
    case ZombieModel::Dog: return RagdollBoneType::Dog;
    case ZombieModel::Desmodus: return RagdollBoneType::Desmodus;
    case ZombieModel::FlyHead: return RagdollBoneType::FlyHead;
    default: return RagdollBoneType::HumanBone;
    }
}

// Needs myRagdollEff, which the damage code sets before the death is played; without it the zombie
// keeps its animated death. A second call while a ragdoll exists does nothing.
void ZombieBase::ApplyRagdoll(RagdollBoneType boneType) {
    if (!myRagdollEff || ragdoll_) return;
    auto built = std::make_unique<ZombieRagdoll>(*this, boneType);
    if (!built->missingBone().empty()) {
        // A template without the layout's skeleton (or with a bone renamed) keeps its death pose: a ragdoll
        // made of half a skeleton would fly apart.
        dg::Debug::LogWarning("Zombie " + gameObject()->name() + ": no bone \"" + built->missingBone() +
                              "\" for its ragdoll; it dies without one");
        return;
    }
    ragdoll_ = std::move(built);
    ragdoll_->CreateRagdoll();
    ragdoll_->ApplyRagdollEffect(myRagdollEff.get());
    // The clips and the ragdoll would both move the same bones, so the clips stop here.
    // RemoveRagdoll turns them on again.
    if (auto* clips = GetComponent<dg::Animation>()) clips->set_enabled(false);
}

void ZombieBase::RemoveRagdoll() {
    if (ragdoll_) {
        ragdoll_->Cleanup();
        ragdoll_.reset();
        if (auto* clips = GetComponent<dg::Animation>()) clips->set_enabled(true);
    }
    // The stored push is dropped even when no ragdoll was built, so one life's push cannot reach
    // the next through the pool.
    myRagdollEff.reset();
}

void ZombieBase::SeverLimb(ZombiePart part, std::int64_t amount, dg::Vector3 point, dg::Vector3 direction) {
    const auto bit = static_cast<std::int32_t>(part);
    constexpr auto left = static_cast<std::int32_t>(ZombiePart::LeftArmUpper) | static_cast<std::int32_t>(ZombiePart::LeftArmBelow);
    constexpr auto right = static_cast<std::int32_t>(ZombiePart::RightArmUpper) | static_cast<std::int32_t>(ZombiePart::RightArmBelow);
    // Widens the hit piece to the mask of its whole arm. A hit on any other part gives 0 and ends
    // the call.
    const std::int32_t arm = (bit & left) ? left : (bit & right) ? right : 0;
    // One missing piece, upper or below, counts as the whole arm lost, so each arm comes off at
    // most once per life.
    if (arm == 0 || (misspart & arm) != 0) return;
    // The hit must take at least a quarter of the full hit points, whatever is left of them. With
    // totalHP 200, a hit of 50 passes (200 < 200 is false) and 49 does not (196 < 200). The
    // product is 64-bit, so large damage cannot overflow.
    if (amount * 4 < std::int64_t{totalHP}) return;
    SetMissPart(misspart | bit);
    dg::Debug::Log("Zombie " + gameObject()->name() + " loses its " + (arm == left ? "left" : "right") + " arm");
    dg::GameObject* loose =
        ZombiePartModelData::LoadModel(model, arm == left ? Zombie5Part::HandL : Zombie5Part::HandR, this);
    // The arm is already marked as missing by now; without a loose model it just disappears from
    // the body.
    if (!loose) return;
    auto* body = loose->AddComponent<dg::Rigidbody>();
    body->AddForceAtPosition(Equipment::KnockOffForce(dg::Vector3::Normalize(direction) * 300.f,
                                                      point - direction, point), point);
    dg::Destroy(loose, Equipment::kBrokenLifetime);
}

// Both outputs are written in every case, as zero vectors when no push is stored.
void ZombieBase::getForceEffect(dg::Vector3& point, dg::Vector3& force) const {
    point = myRagdollEff ? myRagdollEff->forcePoint : dg::Vector3();
    force = myRagdollEff ? myRagdollEff->force : dg::Vector3();
}

} // namespace KelProject
