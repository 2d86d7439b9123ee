#pragma once
// Which detail levels and variants each zombie model has, recorded once per model by the loaders. The meshes
// come with the zombie body; for now the record is the set of models that have been prepared.
#include <set>

#include "foundation/KelEnums.h"

namespace KelProject {

class ZombieModelData {
public:
    // Empties the table of prepared models.
    static void Init();
    static void InitMaterial() { materialReady() = true; }
    // Records a model once; later calls change nothing.
    static void InitZombieModel(ZombieModel model) { models().insert(model); }
    static void InitZombie_Spider() { InitZombieModel(ZombieModel::CrawlCeiling); } // the ceiling crawler
    static void InitZombie_Desmodus() { InitZombieModel(ZombieModel::Desmodus); }
    static void InitZombie_Rocky() { InitZombieModel(ZombieModel::Rocky); }
    static void InitZombie_Dog() { InitZombieModel(ZombieModel::Dog); }
    static void InitZombie_Boomer() { InitZombieModel(ZombieModel::Boomer); }
    static void InitZombie_Toad() { InitZombieModel(ZombieModel::Toad); }
    static void InitZombie_Troll() { InitZombieModel(ZombieModel::Troll); }
    static void InitZombie_Butcher() { InitZombieModel(ZombieModel::Butcher); }
    static void InitZombieScientist() { InitZombieModel(ZombieModel::Scientist); }

    static bool IsPrepared(ZombieModel model) { return models().contains(model); }
    static bool IsMaterialReady() { return materialReady(); }
    static std::size_t PreparedCount() { return models().size(); }

private:
    static std::set<ZombieModel>& models();
    static bool& materialReady();
};

// The loose part meshes of the three human walkers.
class ZombiePartModelData {
public:
    static void InitHomeless() { ++loads(); }
    static void InitMachinist() { ++loads(); }
    static void InitPoliceman() { ++loads(); }
    static int LoadCount() { return loads(); }
    static void ResetCount() { loads() = 0; }

private:
    static int& loads();
};

} // namespace KelProject
