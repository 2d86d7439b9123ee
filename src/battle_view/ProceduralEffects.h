#pragma once
// Effects whose shape or timing code computes: the shock-wave gun's energy rings, gusts of wind in falling snow,
// a light coloured from a list, a directional hit flash and a popup of particle digits.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace dg {
class GameObject;
class Light;
class ParticleSystem;
class Transform;
} // namespace dg

namespace KelProject {

// The shock-wave gun's rings: after `delay` idle steps, ParCount steps each drop one particle per ring point a
// little further along z while the glow of Enagy ("_EmisColor") brightens; then the glow turns white.
class EF_GunSoundRing_01 : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Update() override;
    void Play();

    dg::Ref<dg::ParticleSystem> MainPar;
    std::vector<dg::Ref<dg::Transform>> Poss;
    dg::Ref<dg::GameObject> Enagy;
    float speed = 0.1f;
    std::uint8_t ParCount = 20;
    float ParDistance = 0.01f;
    std::uint8_t delay = 5;
    float timeDelta = 0.f;
    bool playing = false;
    std::int32_t tempCount = 0;
    bool testPlay = false; // the trigger: clears the particles and plays on the next frame
    dg::Color TempEnagyColor{0.f, 0.f, 0.f, 1.f};

private:
    void SetGlow(dg::Color c);
};

// Gusts of wind in falling snow: a gust of Duration seconds in a random direction, then a calm.
class Enviroment_Snow : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void FixedUpdate() override;

    dg::Ref<dg::ParticleSystem> SnowParticles;
    dg::Vector2 sleepTime{5.f, 10.f};
    bool IsRandom = false;
    dg::AnimationCurve CurverParAnim;
    float Duration = 3.f;
    float StrengtWind = 5.f;
    bool StartNow = false;
    float timeCount = 0.f;
    float timeCountFrequence = 0.f;
    bool TurnFrequence = true;
    std::int32_t durationFrequence = 5;
    std::int32_t directionPar = 1;
};

// A light whose colour is picked from a list.
class FlashLightColor : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void SetColor(std::int32_t index);
    void SetColor(const std::string& colorData, std::int32_t index); // the text is ignored

    dg::Ref<dg::Light> FlashLight;
    std::vector<dg::Color> FlashColor;
};

// A hit flash from one of four directions.
class SEF_PlayerBehit_01 : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Update() override;
    void Play(std::int32_t typePar);
    void Play();

    dg::Ref<dg::ParticleSystem> MainPar;
    dg::Ref<dg::GameObject> MainParO;
    std::int32_t ParType = 0;
    float ParSize = 1.2f;
    dg::Vector3 pos1, pos2, pos3, pos4;
    float rot1 = 0.f, rot2 = -90.f, rot3 = 180.f, rot4 = 90.f; // degrees
    bool testPar = false;
};

enum class ePopup { HeadShort10 = 0, HeadShort20, Fatal, MultiKill, MegaKill, SubMoney, ShotOffHat, ShotOffShield, Count };

// A popup of particle digits (four, leading zeros shown) with an optional label.
class ParNumControler : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    void Play(ePopup type, std::int32_t value);

    dg::Ref<dg::ParticleSystem> megaKill, multiKill, subMoney, shotoffhat, shotoffshield;
    std::vector<dg::Ref<dg::ParticleSystem>> numParticles = std::vector<dg::Ref<dg::ParticleSystem>>(11);
    float Duration = 1.f;
    float Space = 1.f;
    float ParSize = 1.f;
    dg::Color ParColor = dg::Color::white();
    dg::Vector3 Velocity{0.f, 5.f, 0.f};
    float TextOffset = 0.f;
    dg::Vector3 charPos1, charPos2, charPos3, charPos4;

private:
    void EmitOne(dg::ParticleSystem* system, dg::Vector3 at, float size, float lifetime, dg::Color color);
};

} // namespace KelProject

DG_ENUM_NAMES(KelProject::ePopup, {"HeadShort10", KelProject::ePopup::HeadShort10},
              {"HeadShort20", KelProject::ePopup::HeadShort20}, {"Fatal", KelProject::ePopup::Fatal},
              {"MultiKill", KelProject::ePopup::MultiKill}, {"MegaKill", KelProject::ePopup::MegaKill},
              {"SubMoney", KelProject::ePopup::SubMoney}, {"ShotOffHat", KelProject::ePopup::ShotOffHat},
              {"ShotOffShield", KelProject::ePopup::ShotOffShield}, {"Count", KelProject::ePopup::Count});
