/*
 * Makes loose body-part objects from templates, poses them like the zombie they came from, and
 * runs the dissolve on a zombie's shown meshes. LoadModel asks GetMesh for the template, which
 * loads a model's parts on the first request, and then copies bone poses by matching paths. The
 * dissolve is separate: Dissolve saves the materials and starts the ramp, Update advances it, and
 * Restore must put the materials back before the zombie is despawned.
 */
#include "zombie_body/ZombieParts.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "foundation/CDebug.h"
#include "zombie_body/ZombieModelData.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

void DropPart::Describe(dg::Fields& f) {
    f.Field("meshRender", &DropPart::meshRender)
     .Field("root",       &DropPart::root);
}
DG_REGISTER_COMPONENT(DropPart);

void ZombieDissolve::Describe(dg::Fields& f) {
    f.Field("zombieRoot",          &ZombieDissolve::zombieRoot)
     .Field("m_fDestruktionSpeed", &ZombieDissolve::m_fDestruktionSpeed);
}
DG_REGISTER_COMPONENT(ZombieDissolve);

namespace {

const char* PartName(Zombie5Part part) {
    switch (part) {
    case Zombie5Part::Head: return "Head";
    case Zombie5Part::HandL: return "HandL";
    case Zombie5Part::HandR: return "HandR";
    case Zombie5Part::LegL: return "LegL";
    case Zombie5Part::LegR: return "LegR";
    // The empty name makes PartPath return an empty path as well.
    default: return "";
    }
}

// The path of `t` below `top`, "" for top itself.
std::string PathUnder(const dg::Transform* t, const dg::Transform* top) {
    std::string path;
    // The path grows from the bone upward: for a bone C under B under top it is "C", then "B/C".
    // The names must match the zombie's own hierarchy for the pose copy to find anything.
    for (; t && t != top; t = t->parent()) path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
    return path;
}

void Pose(dg::Transform* t, dg::Transform* top, dg::Transform& parent) {
    // An inactive transform ends the walk for everything below it too.
    if (!t->gameObject()->activeSelf()) return;
    const std::string path = PathUnder(t, top);
    // The top object has an empty path and is skipped, so it keeps the place and scale it was
    // given. A bone without a counterpart keeps its template pose, but its children are still
    // tried.
    if (dg::Transform* from = path.empty() ? nullptr : parent.Find(path)) {
        t->set_localPosition(from->localPosition());
        t->set_localRotation(from->localRotation());
        t->set_localScale(from->localScale());
    }
    for (int i = 0; i < t->childCount(); ++i) Pose(t->GetChild(i), top, parent);
}

} // namespace

// ---- loose parts -------------------------------------------------------------------------------------------

void DropPart::MapToParentBones(dg::GameObject* parent) {
    if (!parent) return;
    dg::Transform* top = root ? root.get() : transform();
    // Paths are measured from this component's object, not from root, so a root set to a bone
    // below it has a path of its own and takes a pose as well.
    Pose(top, transform(), *parent->transform());
}

std::string ZombiePartModelData::PartPath(ZombieModel model, Zombie5Part part) {
    const std::string name = PartName(part);
    if (name.empty()) return "";
    switch (model) {
    // For HandL this gives "Zombies/ZombiePartAsset/Homeless/Zombie_0001_HandL_Mesh_01"; Load adds
    // ".json" only for its existence check.
    case ZombieModel::Homeless: return "Zombies/ZombiePartAsset/Homeless/Zombie_0001_" + name + "_Mesh_01";
    case ZombieModel::Machinist: return "Zombies/ZombiePartAsset/Machinist/Zombie_0002_" + name + "_Mesh_01";
    case ZombieModel::Policeman: return "Zombies/ZombiePartAsset/Policeman/Zombie_0002_" + name + "_Mesh_01";
    default: return "";
    }
}

void ZombiePartModelData::Load(ZombieModel model) {
    // Indexing creates the model's entry even if no part is found, so GetMesh sees it as loaded
    // and does not go back to the disk.
    auto& parts = instance().modelData_[model];
    for (Zombie5Part p : {Zombie5Part::Head, Zombie5Part::HandL, Zombie5Part::HandR, Zombie5Part::LegL,
                          Zombie5Part::LegR}) {
        const std::string path = PartPath(model, p);
        std::error_code ec;
        // A build without the loose parts records none without an error line for each.
        const bool present = std::filesystem::exists(dg::Resources::AssetRoot() / (path + ".json"), ec);
        parts[p] = present ? dg::Template::Load(path) : nullptr;
    }
}

std::shared_ptr<dg::Template> ZombiePartModelData::GetMesh(ZombieModel model, Zombie5Part part) {
    auto& data = instance().modelData_;
    auto it = data.find(model);
    if (it == data.end()) {
        Load(model);
        // Load has inserted the entry by now, so this second lookup cannot fail.
        it = data.find(model);
    }
    auto p = it->second.find(part);
    return p == it->second.end() ? nullptr : p->second;
}

dg::GameObject* ZombiePartModelData::LoadModel(ZombieModel model, Zombie5Part part, ZombieBase* zombie) {
    auto t = GetMesh(model, part);
    if (!t) {
        CDebug::Log("Mesh null");
        return nullptr;
    }
    if (!zombie) return nullptr;
    dg::GameObject* made = dg::Instantiate(t, zombie->transform()->position(), zombie->transform()->rotation());
    if (!made) return nullptr;
    made->set_layer(17);
    made->transform()->set_localScale(zombie->transform()->localScale());
    // A template without a DropPart is posed from its own top object instead, with the same path
    // matching.
    if (DropPart* drop = made->GetComponent<DropPart>()) drop->MapToParentBones(zombie->gameObject());
    else Pose(made->transform(), made->transform(), *zombie->transform());
    return made;
}

// ---- dissolve ----------------------------------------------------------------------------------------------

void ZombieDissolve::Dissolve() {
    // Ends an earlier ramp first; otherwise a second call would save the dissolve material as the
    // mesh's own.
    Restore();
    if (!zombieRoot) zombieRoot = GetComponent<ZombieBase>();
    ZombieBase* z = zombieRoot.get();
    if (!z) return;
    const std::shared_ptr<dg::Material> dissolve = ZombieModelData::materialDissolve();
    for (const dg::Ref<dg::GameObject>& shown : z->skinnedMesh) {
        dg::GameObject* g = shown.get();
        dg::Renderer* r = g ? g->GetComponent<dg::Renderer>() : nullptr;
        if (!r) continue;
        // The materials must be saved before the next line replaces them. Every slot gets the
        // dissolve material; if it failed to load, the meshes keep their look and the ramp still
        // runs to the despawn.
        m_Mat.push_back({r, r->sharedMaterials()});
        if (dissolve) r->set_sharedMaterials(std::vector<std::shared_ptr<dg::Material>>(r->sharedMaterials().size(), dissolve));
    }
    m_fTime = 0.f;
    isNeedUpdate = true;
}

void ZombieDissolve::Update() {
    if (!isNeedUpdate) return;
    m_fTime += dg::Time::deltaTime() * m_fDestruktionSpeed;
    // At the default speed of 0.4 the ramp passes 0.7 after about 1.75 seconds. The
    // self-comparison is false only for NaN, which would otherwise never exceed kEnd and keep the
    // ramp running forever.
    if (m_fTime > kEnd || !(m_fTime == m_fTime)) {
        m_fTime = 0.f;
        isNeedUpdate = false;
        // The materials go back before Despawn, while the body is still this zombie's.
        Restore();
        if (ZombieBase* z = zombieRoot.get()) z->Despawn();
        return;
    }
    for (const Shown& s : m_Mat) {
        if (dg::Renderer* r = s.renderer.get()) {
            dg::MaterialPropertyBlock block;
            // Reading the current block first keeps its other properties when _Amount is written.
            r->GetPropertyBlock(block);
            block.SetFloat("_Amount", m_fTime);
            r->SetPropertyBlock(block);
        }
    }
}

void ZombieDissolve::Restore() {
    for (const Shown& s : m_Mat) {
        if (dg::Renderer* r = s.renderer.get()) {
            r->set_sharedMaterials(s.materials);
            // An empty block takes the place of the one holding _Amount. Renderers that died
            // meanwhile are skipped.
            r->SetPropertyBlock(dg::MaterialPropertyBlock());
        }
    }
    // With the list empty, another Restore changes nothing.
    m_Mat.clear();
}

} // namespace KelProject
