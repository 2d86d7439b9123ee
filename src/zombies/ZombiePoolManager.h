#pragma once
// The zombie pool of a battle scene, on the child "ZombiePoolManager" of the scene's "System" object. It loads
// the template of each zombie model the battle can spawn ("Prefab/Zombie/<model name>"), keeps the zombies that
// are not in play inactive, and hands them out to the battle controller.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "foundation/KelEnums.h"

namespace dg {
class Template;
}

namespace KelProject {

class ZombieBase;
class ZombiePartDetectOnHit;
struct ZombieSpawned;

class ZombiePoolManager : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // The battle scene's pool: the child "ZombiePoolManager" of the object "System"; null when absent.
    static ZombiePoolManager* FindInScene();
    // The template path of a model: "Prefab/Zombie/<model name>".
    static std::string TemplatePath(ZombieModel model);

    // A zombie of the model from the pool (made from the template when none is free), active, at the position;
    // with `initialise` set up from the record and counted among the spawned zombies. Null when the model has
    // no template loaded.
    dg::Transform* SpawnZombieType(ZombieModel model, std::shared_ptr<ZombieSpawned> record, dg::Vector3 position,
                                   bool initialise, float healthBias);
    // The zombies handed out and not yet returned.
    const std::vector<dg::Ref<ZombieBase>>& Zombies() const { return spawned_; }
    // Takes a zombie back: inactive, forgotten by the spawned list.
    void Return(ZombieBase& zombie);

    // Forgets the spawned zombies and destroys every pooled one.
    void ClearPool();
    // Drops the template of every model the coming battle will not spawn.
    void ClearZombiePrefabs();
    // Loads the template of each playable model (with `checkAvailable` only those the battle spawns; endless
    // missions always load the common kinds) and pre-makes as many zombies as the battle needs of each.
    void LoadZombiePrefabs(bool checkAvailable);
    // Forgets the spawned zombies and returns every one of them to the pool.
    void DeSpawnAllZombie();
    // Whether the coming battle needs the model ready: its timetable holds one (`mostInBattle`, the battle's
    // MaxZombieSpawnInBattle of the model, is 1 or more), or the mission is endless and the model is one of the
    // common kinds endless waves draw on whatever the timetable holds now.
    static bool BattleNeedsModel(ZombieModel model, std::int32_t mostInBattle);

    // The links of a lightning chain from the first part struck: that part, then up to `count` - 1 spawned
    // zombies, each the nearest unlinked one closer than `distance` to the previous link (measured from the
    // first part, then from each linked zombie). A chain begun on a head, shield, hat, stone or scene object
    // links heads; one begun on a body or limb links bodies. The list is reused by the next call.
    const std::vector<dg::Ref<ZombiePartDetectOnHit>>& GetListColliderLightning(ZombiePartDetectOnHit* first,
                                                                                 std::int32_t count, float distance);

    // Installs or drops a model's template directly (tests; the loaders go through LoadZombiePrefabs).
    void SetTemplate(ZombieModel model, std::shared_ptr<dg::Template> t);
    bool HasTemplate(ZombieModel model) const;
    // Zombies of the model made and waiting in the pool.
    std::size_t PooledCount(ZombieModel model) const;

    int clears = 0; // ClearPool calls (the loaders' tests read it)

private:
    static constexpr std::size_t kModels = static_cast<std::size_t>(ZombieModel::Count);
    std::array<std::shared_ptr<dg::Template>, kModels> templates_{};
    std::array<std::vector<dg::Ref<ZombieBase>>, kModels> free_{};
    std::vector<dg::Ref<ZombieBase>> spawned_;
    std::vector<dg::Ref<ZombiePartDetectOnHit>> lightning_;
    std::vector<const ZombieBase*> linked_;
};

} // namespace KelProject
