#pragma once
// Pooled visual effects by resource path: every explosion, impact, skill step and bullet hole the battle shows
// is a template spawned from the one shared pool named "EffectPoolManager". The manager caches each template by
// its path on first use, prewarms the pool in the first loading sequence from the effect tables, and returns
// instances at once or after a time in scaled game time (the wait runs here, so it outlives its caller).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "foundation/ManualSingletonMono.h"

namespace dg {
class GameObject;
class Template;
class Transform;
} // namespace dg

namespace KelProject {

class SpawnPool;
struct EffConfig;
struct SkillSpAbEffConfig;

class EffectPoolManager : public ManualSingletonMono<EffectPoolManager> {
public:
    static void Describe(dg::Fields& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static constexpr const char* POOL_NAME = "EffectPoolManager";
    static constexpr const char* HOLE_BULLET = "Prefab/UI/HoleBulletEff";
    static constexpr const char* HP_BAR_ZB = "Prefab/UI/HPBarZB";

    // One instance of the template at the path, or null (no pool, no such template). The caller places it and
    // gives it back with DeSpawnEff/DeSpawnEffByTime, or a timed-destroy component on the template does.
    dg::GameObject* SpawnEff(const std::string& path);
    // Loads and caches the template, then spawns and despawns n instances so the pool holds n ready ones.
    void InitEff(const std::string& path, std::int32_t n = 1);
    // InitEff only for a path not cached yet.
    void InitOneTime(const std::string& path, std::int32_t n);
    // Each "eff" row's path, num instances; sound rows are skipped.
    void InitsEff(const std::vector<EffConfig>& rows);
    // Each row's six step effects (Folder + StepN), 5 instances each.
    void InitsEff(const std::vector<SkillSpAbEffConfig>& rows);
    // The start-up prewarm of the first loading sequence.
    void InitAllResource();
    // Back to the pool when the pool spawned it; any other object is destroyed at once.
    void DeSpawnEff(dg::Transform* instance);
    // DeSpawnEff after t seconds of game time, if the instance still exists and is active then.
    void DeSpawnEffByTime(dg::Transform* instance, float t);
    // A pooled bullet hole shown at the position (after the whole seconds of delay); null when none spawns.
    dg::GameObject* ShowHoldBullet(dg::Vector3 position, float radius, float lifeTime, float delay);
    // Shows a hole on an already spawned hole object.
    void ShowHoldBullet(dg::Vector3 position, float radius, float lifeTime, dg::GameObject* hole);
    // The HP-bar object kept for a zombie (spawned when there is none or it is off).
    dg::GameObject* GetHPBarFree(dg::GameObject* zombie);
    // Scene-load-finished handler: the map forgets the kept HP bars.
    void LoadingSceneEnd();

    // Whether the template at the path is cached.
    bool IsCached(const std::string& path) const { return poolPathResource.count(path) != 0; }

    dg::Ref<SpawnPool> pool;
    std::map<std::string, std::shared_ptr<dg::Template>> poolPathResource;
    std::map<std::int64_t, std::pair<dg::Ref<dg::GameObject>, dg::Ref<dg::GameObject>>> diczbGO; // by zombie id

    int resourceLoads = 0; // start-up prewarms run (the loading sequence runs it once)

private:
    SpawnPool* HeldPool();
    std::int64_t loadingSubscription_ = 0;
};

} // namespace KelProject
