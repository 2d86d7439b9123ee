/*
 * Steps a breakable object through its life as a state machine, one state per Update. Init starts
 * growth, which ends in Created; from there the object leaves by its own timer through Destroying
 * or by BeHit through BeDestroy. Both ways meet in Destroy, which shows the end effects and
 * settles in Destroyed, where Update does nothing. The timer t is shared and means something else
 * in each state, so a transition has to load it for the state that follows. The static helpers at
 * the end work out how an impact effect is turned.
 */
#include "battle/ControlDynamicObject.h"

#include <climits>
#include <cmath>

#include "battle/KelEnvironment.h"
#include "battle_view/EffectPoolManager.h"
#include "battle_view/ShotEffects.h"
#include "battle_view/SoundManager.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/time/Time.h"
#include "foundation/KelUtil.h"
#include "foundation/config/ConfigEff.h"

namespace KelProject {

void ControlDynamicObject::Describe(dg::Fields& f) {
    f.Field("typeDynamicObject", &ControlDynamicObject::typeDynamicObject)
     .Field("strCreateEffect",   &ControlDynamicObject::strCreateEffect)
     .Field("strDestroyEffect",  &ControlDynamicObject::strDestroyEffect)
     .Field("heath",             &ControlDynamicObject::heath)
     .Field("timeScale",         &ControlDynamicObject::timeScale)
     .Field("DienAnim",          &ControlDynamicObject::DienAnim)
     .Field("timeAutoDestroy",   &ControlDynamicObject::timeAutoDestroy);
}
DG_REGISTER_COMPONENT(ControlDynamicObject);

namespace {
void PlaySound(EffectID id) {
    if (SoundManager::IsInstanceValid()) SoundManager::instance()->PlayAudio2D(KelUtil::GetPathEffByID(id));
}
// An empty path stands for no effect and a missing pool gives null as well, so callers test the
// result before using it.
dg::GameObject* SpawnPooled(const std::string& path) {
    EffectPoolManager* pool = EffectPoolManager::instance();
    return pool && !path.empty() ? pool->SpawnEff(path) : nullptr;
}
} // namespace

// Until Init runs the object rests in Destroyed, so Update leaves it alone.
void ControlDynamicObject::Awake() {
    lastLocalScale = transform()->localScale();
    currentState = eState::Destroyed;
    autoDes = true;
}

void ControlDynamicObject::Init(eDynamicObject typeObject) {
    currentHeath = heath;
    currentState = eState::New;
    t = 0.001f;
    // Full size for this life is scale one, replacing the scale that Awake stored.
    lastLocalScale = dg::Vector3::one();
    SetScale(dg::Vector3(0.01f, 0.01f, 0.01f));
    autoDes = false;
    type = typeObject;
    if (dg::GameObject* eff = SpawnPooled(strCreateEffect)) {
        eff->transform()->set_position(transform()->position());
        goEffCreate = dg::Ref<dg::GameObject>(eff);
    }
    if (!strDestroyEffect.empty())
        if (EffectPoolManager* pool = EffectPoolManager::instance()) pool->InitEff(strDestroyEffect);
}

void ControlDynamicObject::Update() {
    const float frame = dg::Time::deltaTime();
    // Init's type decides between gift and environment behaviour. The authored typeDynamicObject
    // is only passed on to the environment at the end.
    const bool gift = type == eDynamicObject::Gift;
    switch (currentState) {
    case eState::New:
        t += frame;
        // A gift swells along its curve; an environment object stands at full size at once. A zero growing
        // time would divide by zero: the gift is then shown whole.
        if (gift) SetScale(timeScale > 0.f ? lastLocalScale * (DienAnim.Evaluate(t) / timeScale) : lastLocalScale);
        else SetScale(lastLocalScale);
        // From here t counts down instead of up. With the default curve and a timeScale of 0.5, a
        // gift at t = 0.25 stood at 0.25 / 0.5, half its full size.
        if (t >= timeScale) {
            currentState = eState::Created;
            t = timeAutoDestroy;
        }
        break;
    case eState::Created:
        if (timeAutoDestroy != 0.f) {
            t -= frame;
            if (t <= 0.f) {
                currentState = eState::Destroying;
                t = timeScale;
                // Marks the end as a timed one, which makes a gift skip its destroy effect in the
                // Destroy state.
                autoDes = true;
            }
        }
        break;
    // The object shrinks to a speck and sounds now; its effects follow on the next Update, in
    // Destroy.
    case eState::BeDestroy:
        SetScale(dg::Vector3(0.0001f, 0.0001f, 0.0001f));
        currentState = eState::Destroy;
        PlaySound(gift ? EffectID::GetGift : EffectID::Grenades_Explose);
        break;
    case eState::Destroying:
        // A gift shrinks linearly as t runs from timeScale to zero, while an environment object
        // moves on to Destroy at once.
        if (gift) {
            t -= frame;
            if (t <= 0.f) {
                t = 0.001f;
                currentState = eState::Destroy;
            }
            SetScale(timeScale > 0.f ? lastLocalScale * (t / timeScale) : dg::Vector3());
        } else {
            currentState = eState::Destroy;
        }
        break;
    // Runs for one frame per life, since both branches leave for Destroyed. A timed end also
    // counts in breaks.
    case eState::Destroy: {
        ++breaks;
        const dg::Vector3 at = transform()->position();
        if (gift) {
            // The creation effect goes back to the pool before the reference is dropped, because
            // the pool needs its transform.
            if (goEffCreate)
                if (EffectPoolManager* pool = EffectPoolManager::instance()) pool->DeSpawnEff(goEffCreate->transform());
            goEffCreate.reset();
            if (!autoDes && !strDestroyEffect.empty()) ShotEffects::Get()->Blast(strDestroyEffect, at);
            currentState = eState::Destroyed;
        } else {
            // An environment object does not look at autoDes: it blasts and calls the environment
            // after a timed end too.
            if (!strDestroyEffect.empty()) ShotEffects::Get()->Blast(strDestroyEffect, at);
            // Set before the call, so whatever the environment does to this object's state is not
            // overwritten afterwards.
            currentState = eState::Destroyed;
            if (KelEnvironment* environment = KelEnvironment::Find())
                environment->DestroyEnvironment(gameObject(), typeDynamicObject);
        }
        break;
    }
    case eState::Destroyed: break;
    }
}

void ControlDynamicObject::BeHit(dg::Vector3 pointHit, GunType typeGun) {
    ++impactsShown;
    if (dg::GameObject* eff = SpawnPooled(
            KelUtil::GetPathEffByID(typeGun == GunType::ShotGun ? EffectID::ShotGunHitWall : EffectID::GunHitWall))) {
        dg::Transform* e = eff->transform();
        dg::Transform* parent = e->parent();
        // Hanging the effect under this object makes localPosition relative to it, which the face
        // test needs. The old parent is restored below, so the effect does not shrink along with
        // the object.
        e->SetParent(transform(), true);
        e->set_position(pointHit);
        DirectionEff(*e, e->localPosition(), 0, 0, 0, "z");
        e->SetParent(parent, true);
    }
    // The guard keeps the decrement from overflowing. With 3 points the hits leave 2, 1 and 0, and
    // the third starts the breaking.
    if (currentHeath > INT32_MIN) --currentHeath;
    if (currentHeath > 0 || currentState == eState::BeDestroy || currentState == eState::Destroying) return;
    currentState = eState::BeDestroy;
    t = timeScale;
}

// ---- impact orientation ----

bool ControlDynamicObject::CompareFloat(float a, float b, std::int32_t k) {
    // With k = 1000 a difference of 0.0009 gives 0.9, truncated to 0, a match; 0.002 gives 2, no
    // match. Infinite and NaN results count as no match.
    const float v = static_cast<float>(k) * (a - b);
    return std::isfinite(v) && std::trunc(v) == 0.f;
}

// Compares with the planes of the faces, not their extents, and the first match wins: in a 2 by 2
// by 2 box the point (1, 0.3, 1) gives "+z", not "+x".
std::string ControlDynamicObject::FaceOf(dg::Vector3 p, float xSize, float ySize, float zSize) {
    constexpr std::int32_t kPrecision = 1000;
    struct Face {
        const char* name;
        float coord, half;
    };
    const Face faces[] = {{"-z", p.z, -zSize / 2}, {"+z", p.z, zSize / 2}, {"-y", p.y, -ySize / 2},
                          {"+y", p.y, ySize / 2},  {"-x", p.x, -xSize / 2}, {"+x", p.x, xSize / 2}};
    for (const Face& f : faces)
        if (CompareFloat(f.coord, f.half, kPrecision)) return f.name;
    return "";
}

// An axis named in either direction gets no turn, and a minus sign triples the rest, 270 degrees
// being a quarter turn the other way. From "z" to "+y" gives (-90, 0, 0); from "z" to "-x" gives
// (0, 270, 0). When one name contains the other, as "+z" contains "z", the result is zero.
dg::Vector3 ControlDynamicObject::GetTran(const std::string& dirFrom, const std::string& dirTo) {
    if (dirTo.empty() || dirFrom.find(dirTo) != std::string::npos || dirTo.find(dirFrom) != std::string::npos)
        return {};
    const std::string s = dirFrom + dirTo;
    const auto has = [&s](char c) { return s.find(c) != std::string::npos; };
    dg::Vector3 r(has('x') ? 0.f : -90.f, has('y') ? 0.f : 90.f, has('z') ? 0.f : 90.f);
    if (has('-')) r = r * 3.f;
    return r;
}

// The rotation is local, so the effect must still hang under the struck object when this is
// called.
void ControlDynamicObject::DirectionEff(dg::Transform& effect, dg::Vector3 localPos, float xSize, float ySize,
                                        float zSize, const std::string& dirEff) {
    effect.set_localRotation(dg::Quaternion::identity());
    const dg::Vector3 e = GetTran(dirEff, FaceOf(localPos, xSize, ySize, zSize));
    effect.set_localRotation(dg::Quaternion::Euler(e.x, e.y, e.z));
}

} // namespace KelProject
