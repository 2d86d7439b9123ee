/*
 * Hands out effect instances by resource path and takes them back, keeping one template per path
 * and drawing instances from a shared SpawnPool. A spawn goes through HeldPool, then the template
 * cache, then the pool; prewarming repeats that route and returns what it made. Returns end in
 * DeSpawnEff, called directly or by a routine waiting on the manager. Awake provides the pool
 * before Start looks it up and subscribes to the loading event, which OnDestroy undoes.
 */
#include "battle_view/EffectPoolManager.h"

#include <cmath>
#include <exception>

#include "battle_view/HoleBulletEff.h"
#include "battle_view/SpawnPool.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Template.h"
#include "foundation/CDebug.h"
#include "foundation/config/ConfigEff.h"
#include "foundation/config/ConfigManager.h"
#include "foundation/config/ConfigSkillSpAbEff.h"
#include "front_end/LoadingManager.h"
#include "game/KelSystem.h"

namespace KelProject {

void EffectPoolManager::Describe(dg::Fields& f) {
    f.Message("LoadingSceneEnd", &EffectPoolManager::LoadingSceneEnd);
}

DG_REGISTER_COMPONENT(EffectPoolManager);

namespace {
// The template at the path, or null without a line: a missing effect is the content's gap, reported by
// config_check, and the game goes on without it.
std::shared_ptr<dg::Template> LoadQuietly(const std::string& path) {
    if (!dg::Resources::IsSafePath(path) || !dg::Resources::FindFile(path, {".json"})) return nullptr;
    return dg::Template::Load(path);
}

// Waits t seconds of game time on the manager, then gives the instance back if it is still out and active, and
// still out from the same spawn: an instance returned early and spawned again meanwhile belongs to its new
// user, whose own timer returns it.
dg::Routine DespawnLater(EffectPoolManager* manager, dg::Ref<dg::Transform> instance, float t,
                         dg::Ref<SpawnPool> pool, std::uint64_t serial) {
    co_await dg::WaitForSeconds(t);
    if (!instance || !instance->gameObject()->activeInHierarchy()) co_return;
    if (pool && serial != 0 && pool->SpawnSerial(instance.get()) != serial) co_return;
    manager->DeSpawnEff(instance.get());
}

dg::Routine ShowHoleLater(dg::Ref<HoleBulletEff> hole, float wait, dg::Vector3 p, float r, float life) {
    co_await dg::WaitForSeconds(wait);
    if (hole) hole->ShowMe(p, r, life);
}
} // namespace

void EffectPoolManager::Awake() {
    ManualSingletonMono::Awake();
    // The pool is a service of its own; the scene gives none, so the manager's object carries it.
    if (!SpawnPool::Find(POOL_NAME)) gameObject()->AddComponent<SpawnPool>()->poolName = POOL_NAME;
}

void EffectPoolManager::Start() {
    dg::DontDestroyOnLoad(gameObject());
    if (SpawnPool* p = SpawnPool::Find(POOL_NAME)) pool = dg::Ref<SpawnPool>(p);
    if (LoadingManager* loading = LoadingManager::instance()) {
        // The handler's reference reads as null once the manager is destroyed, so a late event
        // does nothing instead of touching a dead object.
        dg::Ref<EffectPoolManager> self(this);
        loadingSubscription_ = loading->LoadingSceneEnd.Add([self] {
            if (self) self->LoadingSceneEnd();
        });
    }
}

void EffectPoolManager::OnDestroy() {
    if (loadingSubscription_ != 0 && LoadingManager::IsInstanceValid())
        LoadingManager::instance()->LoadingSceneEnd.Remove(loadingSubscription_);
    ManualSingletonMono::OnDestroy();
}

SpawnPool* EffectPoolManager::HeldPool() {
    if (!pool) {
        if (SpawnPool* p = SpawnPool::Find(POOL_NAME)) pool = dg::Ref<SpawnPool>(p);
    }
    return pool.get();
}

dg::GameObject* EffectPoolManager::SpawnEff(const std::string& path) {
    // A pool held once and since destroyed reads as null here, and the lookup finds nothing either.
    SpawnPool* p = HeldPool();
    if (!p) {
        CDebug::LogWarning("EffectPoolManager not found");
        return nullptr;
    }
    // A failed load is not cached, so each later call for that path warns and looks for the file
    // again.
    auto it = poolPathResource.find(path);
    if (it == poolPathResource.end()) {
        // Marks each path that was not prewarmed.
        CDebug::LogWarning("EffectPoolManager load resource " + path);
        std::shared_ptr<dg::Template> t = LoadQuietly(path);
        if (!t) return nullptr;
        it = poolPathResource.emplace(path, std::move(t)).first;
    }
    return p->Spawn(it->second);
}

void EffectPoolManager::InitEff(const std::string& path, std::int32_t n) {
    try {
        // Caching here first keeps the spawns below from logging the path as not prewarmed.
        if (!IsCached(path)) {
            if (std::shared_ptr<dg::Template> t = LoadQuietly(path)) poolPathResource.emplace(path, std::move(t));
        }
    } catch (const std::exception&) {
        CDebug::Log("Cannot init eff :" + path);
    }
    if (!IsCached(path)) return;
    try {
        std::vector<dg::Ref<dg::GameObject>> made;
        // A negative n would become a huge unsigned size and make reserve throw, so it counts as
        // 0.
        made.reserve(static_cast<std::size_t>(std::max(0, n)));
        // All n are taken out before any goes back. Returned inside the loop, the same instance
        // could be handed out again, and n = 5 would leave one ready instead of five.
        for (std::int32_t i = 0; i < n; ++i) {
            dg::GameObject* go = SpawnEff(path);
            if (!go) throw std::runtime_error("no instance");
            made.emplace_back(go);
        }
        for (auto& r : made)
            if (r) DeSpawnEff(r->transform());
    } catch (const std::exception&) {
        CDebug::Log("Init SpawnEff " + path + " exception");
    }
}

// Once a path is cached, later calls do nothing, even with a larger n; InitEff would run its spawn
// round again.
void EffectPoolManager::InitOneTime(const std::string& path, std::int32_t n) {
    if (!IsCached(path)) InitEff(path, n);
}

void EffectPoolManager::InitsEff(const std::vector<EffConfig>& rows) {
    for (const EffConfig& row : rows)
        if (row.type == "eff") InitEff(row.path, row.num);
}

void EffectPoolManager::InitsEff(const std::vector<SkillSpAbEffConfig>& rows) {
    for (const SkillSpAbEffConfig& row : rows) {
        // Folder and step are joined without a separator, so Folder has to end in its own slash:
        // "A/" and "b" give "A/b".
        for (const std::string* step : {&row.Step1, &row.Step2, &row.Step3, &row.Step4, &row.Step5, &row.Step6})
            InitEff(row.Folder + *step, 5);
    }
}

void EffectPoolManager::InitAllResource() {
    ++resourceLoads;
    CDebug::Log("<color=yellow>EffectPoolManager InitAllResource InitAllResource</color>");
    for (const char* path : {"Effects/sacredGround", "Effects/FX Explosion Fireball Upward Small Ver 2",
                             "Effects/EF_ExplosionStone_01", "Effects/acidBallBase"})
        InitEff(path, 1);
    ConfigManager& config = ConfigManager::instance();
    if (!config.configEff) config.Init();
    if (config.configEff) {
        std::vector<EffConfig> rows;
        for (const auto& r : config.configEff->records())
            if (r) rows.push_back(*r);
        InitsEff(rows);
    }
    if (!config.configSkillSpAbEff) config.Init();
    if (config.configSkillSpAbEff) {
        std::vector<SkillSpAbEffConfig> rows;
        for (const auto& r : config.configSkillSpAbEff->records())
            if (r) rows.push_back(*r);
        InitsEff(rows);
    }
    // Takes back whatever is still out, whoever spawned it, so the prewarm belongs before effects
    // are in use.
    if (SpawnPool* p = pool.get()) p->DespawnAll();
}

void EffectPoolManager::DeSpawnEff(dg::Transform* instance) {
    // Uses the held reference without a new lookup: until Start or a spawn has found the pool,
    // this call leaves the instance alone.
    SpawnPool* p = pool.get();
    if (!p) return;
    if (p->IsSpawned(instance)) {
        p->Despawn(instance);
        return;
    }
    if (instance) {
        CDebug::LogWarning("DestroyImmediate " + instance->gameObject()->name());
        dg::DestroyImmediate(instance->gameObject());
    }
}

void EffectPoolManager::DeSpawnEffByTime(dg::Transform* instance, float t) {
    if (!instance) return;
    SpawnPool* p = pool.get();
    // Serial 0 means the pool does not have this instance out, and DespawnLater then skips its
    // comparison. Otherwise an instance timed at serial 7, returned early and spawned again as 8,
    // no longer matches and stays with its new user.
    const std::uint64_t serial = p && p->IsSpawned(instance) ? p->SpawnSerial(instance) : 0;
    StartCoroutine(DespawnLater(this, dg::Ref<dg::Transform>(instance), t, dg::Ref<SpawnPool>(p), serial));
}

dg::GameObject* EffectPoolManager::ShowHoldBullet(dg::Vector3 position, float radius, float lifeTime, float delay) {
    dg::GameObject* go = SpawnEff(HOLE_BULLET);
    if (!go) return nullptr;
    // Only whole seconds of delay wait: the one caller passes 0, and a fraction shows at once.
    const float whole = std::isfinite(delay) ? std::trunc(delay) : 0.f;
    // A delay of 2.7 waits 2 s, while 0.9 or a non-finite value takes the immediate branch. Either
    // way the object is returned at once, possibly before ShowMe has run.
    if (whole != 0.f) {
        StartCoroutine(ShowHoleLater(dg::Ref<HoleBulletEff>(go->GetComponent<HoleBulletEff>()), whole, position,
                                     radius, lifeTime));
    } else {
        ShowHoldBullet(position, radius, lifeTime, go);
    }
    return go;
}

void EffectPoolManager::ShowHoldBullet(dg::Vector3 position, float radius, float lifeTime, dg::GameObject* hole) {
    if (!hole) return;
    if (auto* h = hole->GetComponent<HoleBulletEff>()) h->ShowMe(position, radius, lifeTime);
}

dg::GameObject* EffectPoolManager::GetHPBarFree(dg::GameObject* zombie) {
    if (!zombie) return nullptr;
    // A new id gets a pair of empty references, which the test below reads as no bar. If the spawn
    // fails, the entry stays with a null bar and the next call tries again.
    auto& kept = diczbGO[zombie->GetInstanceID()];
    if (!kept.second || !kept.second->activeInHierarchy()) {
        kept.first = dg::Ref<dg::GameObject>(zombie);
        kept.second = dg::Ref<dg::GameObject>(SpawnEff(HP_BAR_ZB));
    }
    return kept.second.get();
}

void EffectPoolManager::LoadingSceneEnd() {
    KelSystem* system = KelSystem::instance.get();
    // Loads into other scenes keep the entries. The references are dropped here without despawning
    // the bars.
    if (system && system->curSceneID == SceneID::Map) diczbGO.clear();
}

} // namespace KelProject
