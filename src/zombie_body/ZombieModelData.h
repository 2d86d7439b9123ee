#pragma once
// Which detail levels each zombie model has, the names of its body meshes, and the switch of the body a zombie
// shows (full, headless, or missing limbs). A mesh object is named prefix + "_" + four-digit variant + "_" +
// detail letter ("ZM_Cutoff_0014_H"); a template carries the full body and the builder makes the rest.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "foundation/KelEnums.h"
#include "foundation/Singleton.h"
#include "zombie_body/ZombieParts.h" // the loading steps reach the loose parts through this header

namespace dg {
class Material;
}

namespace KelProject {

class ZombieBase;

// ModelLOD (detail level) and ModelStatus (body variant) live in foundation/KelEnums.h.

class ZombieModelData : public Singleton<ZombieModelData> {
public:
    static constexpr std::array<const char*, 3> ZOMBIE_QUALITY{"H", "M", "L"};
    // Screen heights by position in a model's level list; the last level always gets the last (0).
    static constexpr std::array<float, 3> LOD_SIZE{0.18f, 0.15f, 0.f};
    static constexpr const char* kDissolveMaterial = "Materials/Dissolve_TexturCoords";

    // The levels the game ships and the fallback when their folders are missing.
    static const std::vector<ModelLOD>& supportedLODs();
    static const std::vector<ModelLOD>& defaultLODs();

    static const char* Prefix(ZombieModel model);                     // "" for a model without meshes
    static const char* FolderName(ZombieModel model, ModelLOD lod);   // "" likewise

    // Forgets every recorded model (and the loaded dissolve material).
    static void Init();
    static void InitMaterial();
    // Records the model's detail levels once; later calls change nothing.
    static void InitZombieModel(ZombieModel model);
    static void InitZombie_Spider() { Record(ZombieModel::CrawlCeiling); } // the ceiling crawler
    static void InitZombie_Desmodus() { Record(ZombieModel::Desmodus); }
    static void InitZombie_Rocky() { Record(ZombieModel::Rocky); }
    static void InitZombie_Dog() { Record(ZombieModel::Dog); }
    static void InitZombie_Boomer() { Record(ZombieModel::Boomer); }
    static void InitZombie_Toad() { Record(ZombieModel::Toad); }
    static void InitZombie_Troll() { Record(ZombieModel::Troll); }
    static void InitZombie_Butcher() { Record(ZombieModel::Butcher); }
    static void InitZombieScientist() { Record(ZombieModel::Scientist); }

    // The supported levels when every one of their asset folders exists under the asset root's
    // "Zombies/ZombieAsset/", else the default ({Hi}) at the first missing folder.
    static std::vector<ModelLOD> CheckAvailableLODs(ZombieModel model);
    static bool IsPrepared(ZombieModel model);
    // Whether the level is among the model's recorded ones (false for a model never recorded).
    static bool SupportLOD(ZombieModel model, ModelLOD lod);
    // The recorded levels; a model never recorded is recorded now (so a zombie of it still shows its body).
    static const std::vector<ModelLOD>& LODs(ZombieModel model);
    static std::size_t PreparedCount();
    static std::string GetMeshName(ZombieModel model, ModelLOD lod, ModelStatus status);

    // Shows the variant on the zombie: hides what it showed, finds (or has the builder make) the variant's mesh
    // at each recorded level, binds it to the skeleton, and sets or removes the zombie's detail-level group.
    static void ActivateModel(ZombieModel model, ModelStatus status, ZombieBase* zombie);
    // The dissolve material, loaded on first need (null while the resource is missing).
    static std::shared_ptr<dg::Material> materialDissolve();
    static bool IsMaterialReady() { return instance().matDissolve_ != nullptr; }
    // Gives the first skinned mesh under the object the dissolve material.
    static void ApplyDissolveMaterial(dg::GameObject* object);

private:
    friend class Singleton<ZombieModelData>;
    static void Record(ZombieModel model);
    std::map<ZombieModel, std::vector<ModelLOD>> availableLODs_;
    std::shared_ptr<dg::Material> matDissolve_;
    std::vector<dg::GameObject*> skinnedMeshes_; // scratch of each switch
};

} // namespace KelProject
