#pragma once
// Bullet impacts on walls, ground, metal, shields and zombies: a fixed set of particle effects that live once in
// the battle scene and are reused for every hit. The caller moves the shared effect object to the impact point,
// turns it, and calls Emit (a burst of a fixed size per system) or Play. ParticleEffects is the scene's registry
// of them. Their systems are expected to simulate in world space, so bursts already out stay where they were.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace dg {
class ParticleSystem;
}

namespace KelProject {

class Eff_BulletTrail;

// The common base: both operations do nothing here.
class EnvHitEff : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    virtual void Emit() {}
    virtual void Play() {}
};

using ParticleRef = dg::Ref<dg::ParticleSystem>;

// Blood on a zombie near the player (closer than 15): all three systems play.
class Eff_BeShot_01 : public EnvHitEff {
public:
    static void Describe(dg::Fields& f);
    void Emit() override;
    void Play() override;
    ParticleRef bloodSplatPlacer, splashyBloodDrops, splash; // each optional
    std::int32_t bl01 = 1, bl02 = 5, bl03 = 1;
};

// Blood on a far zombie: Play leaves the splash out.
class Eff_BeShot_02 : public Eff_BeShot_01 {
public:
    static void Describe(dg::Fields& f);
    void Play() override;
};

class Eff_BulletHitGround_01 : public EnvHitEff {
public:
    static void Describe(dg::Fields& f);
    void Emit() override;
    ParticleRef bulletHole, sflash, smoke, smoke1, smoke2, smoke3, smoke_v, spawn, spawn_b, spawn_b2;
};

class Eff_BulletHitGround_02 : public EnvHitEff {
public:
    static void Describe(dg::Fields& f);
    void Emit() override;
    ParticleRef bulletHole, smoke, smoke1, smoke2, spawn;
};

class Eff_BulletHitShield : public EnvHitEff {
public:
    static void Describe(dg::Fields& f);
    void Emit() override;
    ParticleRef sflash, smoke, spawm, spawm_b;
};

class Eff_BulletHitWall : public EnvHitEff {
public:
    static void Describe(dg::Fields& f);
    void Emit() override;
    ParticleRef bulletHole, sflash, smoke, spawn, spawn_b;
};

class Eff_BulletHitWall_01 : public EnvHitEff {
public:
    static void Describe(dg::Fields& f);
    void Emit() override;
    ParticleRef sflash, smoke, spawn, spawn_b;
};

class Eff_BulletHitWall_02 : public EnvHitEff {
public:
    static void Describe(dg::Fields& f);
    void Emit() override;
    ParticleRef sflash, smoke, spawn, spawn_wall;
};

class Eff_BulletHitWall_Far : public EnvHitEff {
public:
    static void Describe(dg::Fields& f);
    void Emit() override;
    ParticleRef bulletHole, sflash, smoke, spawm, spawm_b, spawm_c;
};

class Eff_BulletHitWall_Metal_Far : public EnvHitEff {
public:
    static void Describe(dg::Fields& f);
    void Emit() override;
    ParticleRef sflash, smoke, spawm, spawm_wall;
};

// The shards of a window: each present system is switched on through the activation controller (so it goes off
// again once its shards have fallen), then emits (Emit) or plays (Play).
class Eff_WindowBroken : public EnvHitEff {
public:
    static void Describe(dg::Fields& f);
    void Emit() override;
    void Play() override;
    ParticleRef WindowBroken1, WindowBroken2, WindowBroken3, WindowBroken4;
    std::int32_t wb1 = 1, wb2 = 1, wb3 = 1, wb4 = 1;
};

// The scene's registry of the shared hit effects; the first one made is the instance, a second destroys itself.
class ParticleEffects : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Awake() override;
    void OnDestroy() override;

    // The registry in use; on first use it finds the scene's component.
    static ParticleEffects* instance();

    dg::Ref<Eff_BulletTrail> effBulletTrail;
    dg::Ref<EnvHitEff> effBulletHitWall, effBulletHitWall_Far, effBulletHitWall_Metal_Far, effBulletHitWall_01,
        effBulletHitWall_02, effBulletHitGround_01, effBulletHitGround_02, effBeShot_01, effBeShot_02,
        effBulletHitShield, effBulletHitZombieProtected, effBossTrollAttack, effBossTrollPowAttack,
        effZombieServantDead, effTrollHowl, effBeShot_Pumpkin_01;
    dg::Ref<EnvHitEff> effWindowBroken; // the window glass, reached through the registry like the others

private:
    static inline dg::Ref<ParticleEffects> instance_;
};

// Recolours splash particles by an index into each entry's colours, or from a "r:g:b:a" byte text.
class EnviromenSplashSetColor : public dg::Component {
public:
    struct particleColor {
        ParticleRef SplashParticle;
        std::vector<dg::Color> Color1;
        static void Describe(dg::Fields& f);
    };
    static void Describe(dg::Fields& f);
    void SetColor(std::int32_t colorIndex);
    void SetColor(const std::string& colorData, std::int32_t colorIndex);

    std::vector<particleColor> ParticlesColor;
};

} // namespace KelProject
