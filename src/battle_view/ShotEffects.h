#pragma once
// What a player sees of the shots the battle resolves: the tracer of each bullet, the blood of each zombie hit,
// the lightning bolts and the grenade blasts. The shot code hands them over as it decides them; they show on the
// next frame (a shot is resolved before it is drawn). Tracers and blood go through the scene's shared hit effects
// (ParticleEffects, made from its template when the scene has none); without a usable registry they fall back
// to pooled effects of the effect table, so a battle never shows its shots bare.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace dg {
class GameObject;
}

namespace KelProject {

class GunController;
class ParticleEffects;

class ShotEffects : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Update() override;

    // The scene's shot effects, made when the scene has none.
    static ShotEffects* Get();

    static constexpr const char* REGISTRY_TEMPLATE = "Effects/Env/ParticleEffects";
    static constexpr const char* LIGHTNING_TEMPLATE = "Effects/Guns/Lightning";
    static constexpr const char* TRACER_FALLBACK = "Effects/MyTrail";
    static constexpr float TRACER_SPEED = 300.f;   // units a second a tracer flies
    static constexpr float NEAR_BLOOD = 15.f;      // closer hits get the near blood burst (with its splash)
    static constexpr float FALLBACK_SECONDS = 2.f; // pooled effects without a timer of their own go back then
    static constexpr float BLOOD_LIFT = 0.15f;     // metres a blood burst sits in front of the wound
    static constexpr float IMPACT_LIFT = 0.05f;    // metres an impact sits off its surface (camera-facing
                                                   // sprites at the surface would be half inside it)

    // At once: the shot code draws its trails on the frame after the shot already.
    void Tracer(dg::Vector3 from, dg::Vector3 to, float trailSize, bool minigun);
    // Queued for the next frame.
    void Blood(dg::Vector3 point, dg::Vector3 from);
    void Bolt(dg::Vector3 from, dg::Vector3 to, bool fromGun = true);
    // A pooled blast (a grenade's) at a point, on the next frame.
    void Blast(const std::string& path, dg::Vector3 point);
    // At once: a bullet's impact on a surface, the effect of the table path at the point, its sprays opening
    // along the surface's normal. A path ending with a shared emitter's name ("BulletHitWall_Far", ...) uses
    // that emitter of the scene's registry; any other path spawns its pooled effect.
    void Impact(const std::string& path, dg::Vector3 point, dg::Vector3 normal);
    // The scene's hit-effect registry, made from its template when the scene has none (none without either).
    ParticleEffects* Registry();

    // Shown so far (tests and the developer panel).
    std::int32_t tracersShown = 0, bloodShown = 0, boltsShown = 0, blastsShown = 0, impactsShown = 0;

private:
    enum class Kind { Tracer, Blood, Bolt, Blast };
    struct Pending {
        Kind kind;
        dg::Vector3 a, b;
        float size = 0.f;
        bool minigun = false;
        std::string path;
        std::int64_t frame = 0;
    };
    void Show(const Pending& p);
    void ShowTracer(const Pending& p);
    void ShowBlood(const Pending& p);
    void ShowBolt(const Pending& p);
    void ShowBlast(const Pending& p);
    // A pooled instance of the path at a point; handed back after FALLBACK_SECONDS unless it times itself.
    dg::GameObject* SpawnTimed(const std::string& path, dg::Vector3 at);
    void EnsureRegistry();
    // Where tracers and bolts leave the gun: the muzzle of the gun in hand, else the point the shot code gave.
    dg::Vector3 Muzzle(dg::Vector3 fallback);
    // The gun rig in hand (found once), or none.
    GunController* Rig();

    static inline dg::Ref<ShotEffects> instance_; // found once: a search walks every object
    std::vector<Pending> pending_, showing_;
    dg::Ref<dg::GameObject> registry_;
    dg::Ref<GunController> gun_;
    bool registryTried_ = false;
};

} // namespace KelProject
