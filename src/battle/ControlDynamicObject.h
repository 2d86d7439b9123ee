#pragma once
// A shootable scene object with a few hit points (a fuel tank, a liquid-nitrogen tank, a gift box). It grows in
// when its life starts, may vanish by itself after a while, and breaks after its hit points: every hit costs
// one point whatever the gun's damage. An environment object's breaking fires its skill through the
// environment (KelEnvironment): the fuel tank's blast, the nitrogen tank's freeze.
#include <cstdint>
#include <string>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "foundation/KelEnums.h"
#include "foundation/config/ConfigUpgradeWeapon.h"

namespace KelProject {

class ControlDynamicObject : public dg::Component {
public:
    enum class eState : std::int32_t { New = 0, Created, BeDestroy, Destroying, Destroy, Destroyed };

    static void Describe(dg::Fields& f);
    void Awake() override;
    void Update() override;

    // Starts a life as a gift or an environment object: full hit points, growing in from a speck.
    void Init(eDynamicObject typeObject);
    // A bullet, a pellet, a bolt, a flame or a wave meets the object at the point: an impact there and one hit
    // point off; the last one starts the breaking (a blow while it breaks only costs the point).
    void BeHit(dg::Vector3 pointHit, GunType typeGun);
    // No hit points left.
    bool Destroyed() const { return currentHeath <= 0; }

    // Turns an impact effect to face out of the box face (of the given size, centred on its parent's origin)
    // that its local position lies on; no face leaves it unturned.
    static void DirectionEff(dg::Transform& effect, dg::Vector3 localPos, float xSize, float ySize, float zSize,
                             const std::string& dirEff);
    // The face ("-z", "+z", "-y", "+y", "-x", "+x", tried in that order) a local point lies on, "" for none.
    static std::string FaceOf(dg::Vector3 localPos, float xSize, float ySize, float zSize);
    // Euler angles in degrees that turn an effect made along dirFrom to face dirTo.
    static dg::Vector3 GetTran(const std::string& dirFrom, const std::string& dirTo);
    // a and b differ by less than 1/k (k times the difference, truncated toward zero, is 0 and finite).
    static bool CompareFloat(float a, float b, std::int32_t k);
    void LogNe(std::int32_t, std::int32_t, std::int32_t) {}

    eTypeDynamicObject typeDynamicObject = eTypeDynamicObject::FuelTank; // authored
    EffectType effectType = EffectType::Wall;                            // not read
    std::string strCreateEffect;  // authored effect paths; empty means none
    std::string strDestroyEffect;
    std::int32_t heath = 1;       // authored hit points
    std::int32_t currentHeath = 0;
    eState currentState = eState::Destroyed;
    float timeScale = 0.5f;       // authored seconds of growing in and shrinking out
    dg::AnimationCurve DienAnim = dg::AnimationCurve::Linear(0, 0, 1, 1); // a gift's growth over time
    float timeAutoDestroy = 0.f;  // authored seconds before vanishing by itself; 0 never
    bool autoDes = true;          // it vanished by itself (or never started)
    float t = 0.f;                // the state's timer
    dg::Vector3 lastLocalScale = dg::Vector3::one(); // full size
    eDynamicObject type = eDynamicObject::Gift;
    dg::Ref<dg::GameObject> goEffCreate;
    std::int32_t k = 1000;        // the precision of the face test
    std::int32_t impactsShown = 0; // impacts placed
    std::int32_t breaks = 0;       // times it broke

private:
    void SetScale(dg::Vector3 s) { transform()->set_localScale(s); }
};

} // namespace KelProject

DG_ENUM_NAMES(KelProject::eTypeDynamicObject, {"Gift", KelProject::eTypeDynamicObject::Gift},
              {"FuelTank", KelProject::eTypeDynamicObject::FuelTank},
              {"LiquidNitrogen", KelProject::eTypeDynamicObject::LiquidNitrogen});
DG_ENUM_NAMES(KelProject::eDynamicObject, {"Gift", KelProject::eDynamicObject::Gift},
              {"Environment", KelProject::eDynamicObject::Environment});
