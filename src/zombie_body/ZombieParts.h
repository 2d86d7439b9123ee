#pragma once
// What is left of a zombie's body: the loose part meshes (a head, two hands, two legs) of the three human
// walkers, dropped where a zombie stands in its current pose, and the dissolve that ramps a dead zombie's
// meshes away before it returns to the pool.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "foundation/KelEnums.h"
#include "foundation/Singleton.h"

namespace dg {
class Material;
class Renderer;
class Template;
class Transform;
} // namespace dg

namespace KelProject {

class ZombieBase;


// On a loose part mesh: poses its bones like the zombie it fell from.
class DropPart : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    // Every active transform under `root` (root included) takes the local pose of the transform at the same
    // path under `parent`, where there is one.
    void MapToParentBones(dg::GameObject* parent);

    dg::Ref<dg::Renderer> meshRender;
    dg::Ref<dg::Transform> root; // the top of its own bone hierarchy; the object itself when unset
};

class ZombiePartModelData : public Singleton<ZombiePartModelData> {
public:
    static void Init() {}
    // Loads the five loose meshes of the model; a missing one is recorded as none.
    static void InitHomeless() { Load(ZombieModel::Homeless); }
    static void InitMachinist() { Load(ZombieModel::Machinist); }
    static void InitPoliceman() { Load(ZombieModel::Policeman); }
    // The template path of a loose part; "" for a model without loose parts.
    static std::string PartPath(ZombieModel model, Zombie5Part part);
    static std::shared_ptr<dg::Template> GetMesh(ZombieModel model, Zombie5Part part);
    // Places the part where the zombie stands, on the ZombiePart layer, posed like the zombie; null (with
    // "Mesh null") when the part's mesh is missing.
    static dg::GameObject* LoadModel(ZombieModel model, Zombie5Part part, ZombieBase* zombie);

private:
    friend class Singleton<ZombiePartModelData>;
    static void Load(ZombieModel model);
    std::map<ZombieModel, std::map<Zombie5Part, std::shared_ptr<dg::Template>>> modelData_;
};

// Ramps the dissolve amount of the zombie's shown meshes and despawns it when the ramp ends. The meshes get
// their own materials back when the ramp ends (a body reused from the pool must not stay dissolved).
class ZombieDissolve : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Dissolve();
    void Update() override;
    bool running() const { return isNeedUpdate; }
    // Ends a running ramp without despawning and gives the meshes their materials back.
    void Stop() { isNeedUpdate = false; m_fTime = 0.f; Restore(); }

    dg::Ref<ZombieBase> zombieRoot;
    float m_fDestruktionSpeed = 0.4f; // ramp per second; the ramp ends past 0.7
    float m_fTime = 0.f;
    bool isNeedUpdate = false;
    static constexpr float kEnd = 0.7f;

private:
    void Restore();
    struct Shown {
        dg::Ref<dg::Renderer> renderer;
        std::vector<std::shared_ptr<dg::Material>> materials;
    };
    std::vector<Shown> m_Mat;
};

} // namespace KelProject
