#include "zombies/ZombiePoolManager.h"

#include <algorithm>
#include <string>

#include "battle/Gameplay.h"
#include "battle/ZombieSpawned.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombieModelNames.h"

namespace KelProject {

void ZombiePoolManager::Describe(dg::Fields&) {}

DG_REGISTER_COMPONENT(ZombiePoolManager);

namespace {

// More zombies of one model than this are made when a spawn asks, not ahead: a timetable of hundreds of one
// kind must not stall the loading screen or hold hundreds of idle objects.
constexpr std::size_t kMostPreMade = 256;

// The models the battle controller knows how to start.
constexpr ZombieModel kPlayable[] = {
    ZombieModel::Homeless, ZombieModel::CrawlCeiling, ZombieModel::Rocky,  ZombieModel::Dog,
    ZombieModel::Machinist, ZombieModel::Desmodus,    ZombieModel::Venom,  ZombieModel::Policeman,
    ZombieModel::Boomer,   ZombieModel::Troll,        ZombieModel::Toad,   ZombieModel::Butcher,
    ZombieModel::Scientist,
};

// An endless battle draws its waves as it goes, so these are always ready whatever the timetable holds now.
constexpr ZombieModel kEndlessCommon[] = {
    ZombieModel::Homeless, ZombieModel::Dog,    ZombieModel::Machinist, ZombieModel::Venom,
    ZombieModel::Policeman, ZombieModel::Boomer, ZombieModel::Desmodus, ZombieModel::Toad,
};

bool IsModel(ZombieModel model) {
    const auto i = static_cast<std::int32_t>(model);
    return i > 0 && i < static_cast<std::int32_t>(ZombieModel::Count);
}

std::string ModelText(ZombieModel model) {
    const std::string_view name = ZombieModelName(model);
    return name.empty() ? std::to_string(static_cast<std::int32_t>(model)) : std::string(name);
}

// The last zombie of a free list that still exists; destroyed ones (a scene change) are dropped on the way.
ZombieBase* TakeFree(std::vector<dg::Ref<ZombieBase>>& list) {
    while (!list.empty()) {
        ZombieBase* z = list.back().get();
        list.pop_back();
        if (z) return z;
    }
    return nullptr;
}

std::size_t LiveCount(const std::vector<dg::Ref<ZombieBase>>& list) {
    return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [](const auto& r) { return r.get(); }));
}

void DestroyAll(std::vector<dg::Ref<ZombieBase>>& list) {
    for (const dg::Ref<ZombieBase>& r : list)
        if (ZombieBase* z = r.get()) dg::Destroy(z->gameObject());
    list.clear();
}

// A new zombie of the model under the pool; inactive and marked pooled when `pooled`. Null, with a log line,
// when the template does not make a zombie.
ZombieBase* MakeZombie(const dg::Template& t, ZombieModel model, dg::Transform* parent, bool pooled) {
    dg::GameObject* made = dg::Instantiate(t, parent);
    if (!made) return nullptr;
    ZombieBase* z = made->GetComponent<ZombieBase>();
    if (!z) {
        dg::Debug::LogError("Zombie template " + t.path() + " has no ZombieBase on its root; " + ModelText(model) +
                            " zombies cannot spawn");
        dg::DestroyImmediate(made);
        return nullptr;
    }
    // The pool files zombies by the model it was asked for; a template naming another model is a copy-paste slip.
    if (z->model != model) {
        if (z->model != ZombieModel::None)
            dg::Debug::LogWarning("Zombie template " + t.path() + " names the model " + ModelText(z->model) +
                                  "; it is pooled as " + ModelText(model));
        z->model = model;
    }
    if (pooled) {
        z->livingState = ZombieLivingState::ZOMBIE_DESPAWNED;
        z->isDespawned = true;
        made->SetActive(false);
    }
    return z;
}

} // namespace

ZombiePoolManager* ZombiePoolManager::FindInScene() {
    dg::GameObject* system = dg::GameObject::Find("System");
    if (!system) return nullptr;
    dg::Transform* child = system->transform()->Find("ZombiePoolManager");
    return child ? child->gameObject()->GetComponent<ZombiePoolManager>() : nullptr;
}

std::string ZombiePoolManager::TemplatePath(ZombieModel model) { return "Prefab/Zombie/" + ModelText(model); }

dg::Transform* ZombiePoolManager::SpawnZombieType(ZombieModel model, std::shared_ptr<ZombieSpawned> record,
                                                  dg::Vector3 position, bool initialise, float healthBias) {
    if (!IsModel(model) || !HasTemplate(model)) return nullptr;
    const auto i = static_cast<std::size_t>(model);
    ZombieBase* z = TakeFree(free_[i]);
    if (!z) {
        z = MakeZombie(*templates_[i], model, transform(), false);
        if (!z) {
            templates_[i].reset(); // one error for a broken template, not one a spawn
            return nullptr;
        }
    }
    z->transform()->set_position(position);
    z->gameObject()->SetActive(true);
    if (initialise) {
        z->Init(std::move(record), healthBias);
        spawned_.emplace_back(z);
    }
    return z->transform();
}

void ZombiePoolManager::Return(ZombieBase& zombie) {
    std::erase_if(spawned_, [&](const dg::Ref<ZombieBase>& r) { return !r || r.get() == &zombie; });
    zombie.zombieInfo.reset();
    zombie.curWayPoint = nullptr;
    zombie.gameObject()->SetActive(false);
    if (!IsModel(zombie.model)) {
        dg::Debug::LogError("Zombie " + zombie.gameObject()->name() + " has no model to be pooled under; destroyed");
        dg::Destroy(zombie.gameObject());
        return;
    }
    auto& list = free_[static_cast<std::size_t>(zombie.model)];
    if (std::none_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == &zombie; }))
        list.emplace_back(&zombie);
}

void ZombiePoolManager::ClearPool() {
    ++clears;
    spawned_.clear();
    for (auto& list : free_) DestroyAll(list);
}

void ZombiePoolManager::ClearZombiePrefabs() {
    // Without a battle controller no battle is coming, so no model is needed.
    Gameplay* battle = Gameplay::Find();
    for (std::size_t i = 1; i < kModels; ++i) {
        if (!templates_[i]) continue;
        if (battle && battle->MaxZombieSpawnInBattle(static_cast<std::int32_t>(i)) > 0) continue;
        templates_[i].reset();
        DestroyAll(free_[i]);
    }
}

void ZombiePoolManager::LoadZombiePrefabs(bool checkAvailable) {
    Gameplay* battle = Gameplay::Find();
    for (ZombieModel model : kPlayable) {
        const auto i = static_cast<std::size_t>(model);
        const std::int32_t needed = battle ? std::max(0, battle->MaxZombieSpawnInBattle(static_cast<std::int32_t>(i)))
                                           : 0;
        if (checkAvailable && !BattleNeedsModel(model, needed)) continue;
        if (!templates_[i]) {
            const std::string path = TemplatePath(model);
            if (!dg::Resources::FindFile(path, {".json"})) {
                dg::Debug::LogError("Zombie pool: no template " + path + ".json; " + ModelText(model) +
                                    " zombies cannot spawn");
                continue;
            }
            templates_[i] = dg::Template::Load(path); // logs why when the file does not read
            if (!templates_[i]) continue;
        }
        const std::size_t target = std::min(static_cast<std::size_t>(needed), kMostPreMade);
        for (std::size_t live = LiveCount(free_[i]); live < target; ++live) {
            ZombieBase* z = MakeZombie(*templates_[i], model, transform(), true);
            if (!z) {
                templates_[i].reset();
                break;
            }
            free_[i].emplace_back(z);
        }
    }
}

bool ZombiePoolManager::BattleNeedsModel(ZombieModel model, std::int32_t mostInBattle) {
    if (mostInBattle >= 1) return true;
    const KelSystem* system = KelSystem::instance.get();
    return system && system->missiontype == MissionType::Endless &&
           std::find(std::begin(kEndlessCommon), std::end(kEndlessCommon), model) != std::end(kEndlessCommon);
}

void ZombiePoolManager::DeSpawnAllZombie() {
    std::vector<dg::Ref<ZombieBase>> out;
    out.swap(spawned_);
    for (const dg::Ref<ZombieBase>& r : out)
        if (ZombieBase* z = r.get()) Return(*z);
}

void ZombiePoolManager::SetTemplate(ZombieModel model, std::shared_ptr<dg::Template> t) {
    if (!IsModel(model)) return;
    templates_[static_cast<std::size_t>(model)] = std::move(t);
}

bool ZombiePoolManager::HasTemplate(ZombieModel model) const {
    return IsModel(model) && templates_[static_cast<std::size_t>(model)] != nullptr;
}

std::size_t ZombiePoolManager::PooledCount(ZombieModel model) const {
    return IsModel(model) ? LiveCount(free_[static_cast<std::size_t>(model)]) : 0;
}

// ---- lightning chain -----------------------------------------------------------------------------------

const std::vector<dg::Ref<ZombiePartDetectOnHit>>& ZombiePoolManager::GetListColliderLightning(
    ZombiePartDetectOnHit* first, std::int32_t count, float distance) {
    lightning_.clear();
    linked_.clear();
    if (!first) return lightning_;
    const ZombiePart part = first->part;
    const bool bodyChain = part != ZombiePart::Head && part != ZombiePart::Shield && part != ZombiePart::Hat &&
                           part != ZombiePart::Stone && part != ZombiePart::Enviroment;
    ZombieBase* own = first->zombie();
    if (part == ZombiePart::Head || bodyChain) {
        if (own) linked_.push_back(own);
        else if (bodyChain) return lightning_; // a body part of no zombie starts no chain
    }
    lightning_.emplace_back(first);
    dg::Vector3 from = first->transform()->position();
    while (static_cast<std::int32_t>(lightning_.size()) < count) {
        ZombieBase* nearest = nullptr;
        float best = distance;
        for (const dg::Ref<ZombieBase>& r : spawned_) {
            ZombieBase* z = r.get();
            if (!z || std::find(linked_.begin(), linked_.end(), z) != linked_.end()) continue;
            const float d = dg::Vector3::Distance(from, z->transform()->position());
            if (d < best) {
                best = d;
                nearest = z;
            }
        }
        if (!nearest) break;
        linked_.push_back(nearest);
        // A zombie without the hit box the chain strikes (a head blown off, a body without one) is passed over:
        // the chain goes on from where it was, and the strike never reaches a null box.
        const dg::Ref<ZombiePartDetectOnHit>& box = bodyChain ? nearest->bodyPart : nearest->headPart;
        if (!box) continue;
        lightning_.push_back(box);
        from = nearest->transform()->position();
    }
    return lightning_;
}

} // namespace KelProject
