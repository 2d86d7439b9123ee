/*
 * Works out which detail levels a zombie model has on disk and switches a zombie to the meshes for
 * a given model and status. The folders are checked once per model, and the answer stays in a
 * shared table until Init clears it. ActivateModel takes its levels from that table, builds a mesh
 * name for each, finds or generates the objects, shows them and sets up the LOD group. The
 * dissolve material is cached in the same instance and loaded on demand.
 */
#include "zombie_body/ZombieModelData.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"
#include "foundation/CDebug.h"
#include "zombie_body/MeshDynamicCutting.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

namespace {

struct ModelNames {
    ZombieModel model;
    const char* prefix;
    std::array<const char*, 3> folders; // Hi, Med, Lo
};

// The prefix starts the names of the mesh objects, and folders is indexed by the value of
// ModelLOD. A model without a row gets empty names, which leads CheckAvailableLODs to the default
// levels.
constexpr ModelNames kNames[] = {
    {ZombieModel::Homeless, "ZM_Cutoff", {"Homeless", "Homeless_M", "Homeless_L"}},
    {ZombieModel::CrawlCeiling, "Zombie_0006_Mesh", {"Spider", "Spider_M", "Spider_L"}},
    {ZombieModel::Rocky, "Z_Boss", {"Rocky", "Rocky_M", "Rocky_L"}},
    {ZombieModel::Dog, "Z_Dog00_00_Idle", {"Dog", "Dog_Unused", "Dog_Unused"}},
    {ZombieModel::Machinist, "ZM002_Cutoff", {"Machinist", "Machinist_M", "Machinist_L"}},
    {ZombieModel::Desmodus, "ZBat_Fly_Mesh", {"Desmodus", "Desmodus_M0", "Desmodus_L0"}},
    {ZombieModel::Venom, "ZM003_Cutoff", {"FatDaddy", "FatDaddy_M", "FatDaddy_L"}},
    {ZombieModel::Policeman, "Z_M_04_Cutoff", {"Policeman", "Policeman_M", "Policeman_L"}},
    {ZombieModel::Boomer, "Z_Bombmer", {"Boomer", "Boomer_M0", "Boomer_L0"}},
    {ZombieModel::Troll, "Z_Troll", {"Troll", "Troll_M", "Troll_L"}},
    {ZombieModel::Toad, "ZToad_Mesh", {"Toad", "Toad_M", "Toad_L"}},
    {ZombieModel::Butcher, "Z_Butcher", {"Butcher", "Butcher_M", "Butcher_L"}},
    {ZombieModel::Scientist, "Z_Scientist", {"Scientist", "Scientist_M", "Scientist_L"}},
};

const ModelNames* NamesOf(ZombieModel model) {
    for (const ModelNames& n : kNames)
        if (n.model == model) return &n;
    return nullptr;
}

std::string ModelName(ZombieModel model) {
    for (const auto& [name, value] : dg::EnumNames<ZombieModel>::values)
        if (value == model) return name;
    // A value without a name is logged as its number, so it can still be identified.
    return std::to_string(static_cast<std::int32_t>(model));
}

// The variant's object under the zombie: a direct child first, else anywhere below (a template may group its
// meshes under a node of their own).
dg::Transform* FindMesh(dg::Transform& root, const std::string& name) {
    for (int i = 0; i < root.childCount(); ++i) {
        dg::Transform* c = root.GetChild(i);
        if (c->gameObject()->name() == name) return c;
    }
    for (int i = 0; i < root.childCount(); ++i) {
        dg::Transform* c = root.GetChild(i);
        if (c->gameObject()->GetComponent<ZombieBase>()) continue; // never into another zombie
        if (dg::Transform* found = FindMesh(*c, name)) return found;
    }
    return nullptr;
}

} // namespace

const std::vector<ModelLOD>& ZombieModelData::supportedLODs() {
    // Med is the one level looked for on disk; a model without that folder falls back to Hi. The
    // list is static, so the returned reference stays valid.
    static const std::vector<ModelLOD> levels{ModelLOD::Med};
    return levels;
}

const std::vector<ModelLOD>& ZombieModelData::defaultLODs() {
    static const std::vector<ModelLOD> levels{ModelLOD::Hi};
    return levels;
}

const char* ZombieModelData::Prefix(ZombieModel model) {
    const ModelNames* n = NamesOf(model);
    return n ? n->prefix : "";
}

const char* ZombieModelData::FolderName(ZombieModel model, ModelLOD lod) {
    const ModelNames* n = NamesOf(model);
    // A negative value becomes a huge index in this cast, so the single upper bound below rejects
    // it too.
    const auto i = static_cast<std::size_t>(lod);
    return n && i < n->folders.size() ? n->folders[i] : "";
}

void ZombieModelData::Init() {
    // Folders are checked and the material is loaded again on the next request. References
    // obtained from LODs must not be used past this point.
    instance().availableLODs_.clear();
    instance().matDissolve_.reset();
}

// Fills the cache ahead of time, so the first dissolve need not wait for the load.
void ZombieModelData::InitMaterial() { materialDissolve(); }

void ZombieModelData::InitZombieModel(ZombieModel model) {
    CDebug::Log("InitZombieModel " + ModelName(model));
    Record(model);
}

void ZombieModelData::Record(ZombieModel model) {
    auto& table = instance().availableLODs_;
    // The test comes first because the arguments of emplace are evaluated even when the key
    // exists, which would search the disk on every call.
    if (!table.contains(model)) table.emplace(model, CheckAvailableLODs(model));
}

std::vector<ModelLOD> ZombieModelData::CheckAvailableLODs(ZombieModel model) {
    const std::filesystem::path base = dg::Resources::AssetRoot() / "Zombies" / "ZombieAsset";
    for (ModelLOD lod : supportedLODs()) {
        // An empty folder name would name the asset folder itself, which always exists.
        const std::string folder = FolderName(model, lod);
        std::error_code ec;
        // All or nothing: one missing folder gives the default list. With the error code a failed
        // query counts as a missing folder instead of throwing.
        if (folder.empty() || !std::filesystem::is_directory(base / folder, ec)) return defaultLODs();
    }
    return supportedLODs();
}

bool ZombieModelData::IsPrepared(ZombieModel model) { return instance().availableLODs_.contains(model); }

bool ZombieModelData::SupportLOD(ZombieModel model, ModelLOD lod) {
    const auto& table = instance().availableLODs_;
    auto it = table.find(model);
    // Unlike LODs, this does not check the disk for a model not yet recorded; it answers false.
    if (it == table.end()) return false;
    for (ModelLOD l : it->second)
        if (l == lod) return true;
    return false;
}

const std::vector<ModelLOD>& ZombieModelData::LODs(ZombieModel model) {
    // Recording first guarantees that the lookup below finds an entry.
    Record(model);
    return instance().availableLODs_.at(model);
}

std::size_t ZombieModelData::PreparedCount() { return instance().availableLODs_.size(); }

std::string ZombieModelData::GetMeshName(ZombieModel model, ModelLOD lod, ModelStatus status) {
    char digits[16];
    // The status is padded to four digits: Homeless with status value 1 gives ZM_Cutoff_0001_
    // followed by the quality name.
    std::snprintf(digits, sizeof digits, "%04d", static_cast<int>(status));
    const auto i = static_cast<std::size_t>(lod);
    return std::string(Prefix(model)) + "_" + digits + "_" + (i < ZOMBIE_QUALITY.size() ? ZOMBIE_QUALITY[i] : "");
}

void ZombieModelData::ActivateModel(ZombieModel model, ModelStatus status, ZombieBase* zombie) {
    if (!zombie) return;
    ZombieModelData& self = instance();
    const std::vector<ModelLOD>& levels = LODs(model);
    std::vector<dg::LOD> lods;
    // Holds the meshes of the latest call only; each activation starts it afresh.
    self.skinnedMeshes_.clear();
    // Old meshes are hidden before the search, so one that serves the new status as well is simply
    // shown again in the loop.
    for (const dg::Ref<dg::GameObject>& shown : zombie->skinnedMesh)
        if (dg::GameObject* g = shown.get()) g->SetActive(false);
    zombie->skinnedMesh.clear();

    dg::Transform& root = *zombie->transform();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        dg::Transform* mesh = FindMesh(root, GetMeshName(model, levels[i], status));
        if (!mesh) mesh = zombie->GenerateMissingMesh(status);
        // A level that can be neither found nor generated is skipped, so lods can be shorter than
        // levels.
        if (!mesh) continue;
        dg::GameObject* g = mesh->gameObject();
        mesh->set_localPosition(dg::Vector3());
        if (SkinnedMeshPart* part = g->GetComponent<SkinnedMeshPart>()) part->MapMeshToParentBones(&root);
        self.skinnedMeshes_.push_back(g);
        auto* renderer = g->GetComponent<dg::SkinnedMeshRenderer>();
        // The index follows the level's place in the list, and levels beyond the size table share
        // its last entry.
        lods.emplace_back(LOD_SIZE[std::min(i, LOD_SIZE.size() - 1)],
                          std::vector<dg::Renderer*>{renderer});
        g->SetActive(true);
    }
    if (lods.empty()) return;
    for (dg::GameObject* g : self.skinnedMeshes_) {
        zombie->skinnedMesh.emplace_back(g);
        g->set_layer(12);
    }
    // The last mesh found takes the final size whatever its index was: a lone Med level ends with
    // the last entry of LOD_SIZE, not the first.
    lods.back().screenRelativeTransitionHeight = LOD_SIZE.back();
    dg::GameObject* owner = zombie->gameObject();
    dg::LODGroup* group = owner->GetComponent<dg::LODGroup>();
    // A group is needed only to choose between levels. With a single mesh, a group left by an
    // earlier activation is removed, since it would go on switching the renderers of that earlier
    // set.
    if (lods.size() > 1) {
        if (!group) group = owner->AddComponent<dg::LODGroup>();
        group->SetLODs(std::move(lods));
        group->RecalculateBounds();
    } else if (group) {
        dg::DestroyImmediate(group);
    }
}

std::shared_ptr<dg::Material> ZombieModelData::materialDissolve() {
    ZombieModelData& self = instance();
    if (!self.matDissolve_) {
        // Looked up again on the next request while missing; a build without it dissolves nothing, quietly.
        std::error_code ec;
        if (std::filesystem::exists(dg::Resources::AssetRoot() / (std::string(kDissolveMaterial) + ".json"), ec))
            self.matDissolve_ = dg::Material::Load(kDissolveMaterial);
    }
    return self.matDissolve_;
}

void ZombieModelData::ApplyDissolveMaterial(dg::GameObject* object) {
    if (!object) return;
    // The search includes inactive children and stops at the first skinned renderer. The material
    // is the cached one, shared by all dissolving objects, not a copy for this object.
    if (auto* r = object->GetComponentInChildren<dg::SkinnedMeshRenderer>(true)) r->set_sharedMaterial(materialDissolve());
}

} // namespace KelProject
