#pragma once
// A window or tube of the battle scene that swings back and forth along its direction until a walking zombie
// breaks through it (or a bullet shatters it): the glass bursts from the next effect of the shared list, the
// window-broken sound plays and the window is gone. A tube also spills poison water and shows its broken form.
// Both carry the scene tag "window", by which walkers know them.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace KelProject {

class ZombieBase;

class ObjWindow : public dg::Component {
public:
    static constexpr const char* kTag = "window";

    static void Describe(dg::Fields& f);
    void Start() override;
    void Update() override;

    // A zombie breaks through (its facing turns the glass burst); null for a bullet.
    virtual void Broken(ZombieBase* zombie);
    // A bullet meets the glass.
    void BeHit(dg::Vector3 pointHit);
    bool IsBroken() const { return broken; }

    dg::Ref<dg::GameObject> Obj;        // the visible window
    dg::Ref<dg::Transform> EffectRoot;  // parent of the glass-break effects
    dg::Vector3 moveDirection;          // in its own axes
    float speed = 0.f;                  // units a second; 0 becomes 0.25
    float distance = 0.f;               // the swing's length
    float movedistance = 0.f;
    bool broken = false;
    static inline std::int32_t curEffectIndex = 0; // shared by every window

protected:
    virtual std::int32_t& EffectIndex() { return curEffectIndex; }
    virtual const char* BrokenLine() const { return "window was broken"; }
    // The next effect of the list under root, woken at the point (turned like the zombie when given).
    static void PlayNext(dg::Transform* root, std::int32_t& index, dg::Vector3 at, const ZombieBase* turnLike);
    void BreakWindow(ZombieBase* zombie);
};

class ObjTube : public ObjWindow {
public:
    static void Describe(dg::Fields& f);
    void Update() override;

    void Broken(ZombieBase* zombie) override;
    // Breaks after `delay` seconds of game time.
    void Broken(ZombieBase* zombie, float delay);

    dg::Ref<dg::GameObject> ShowObj;          // the broken tube
    dg::Ref<dg::Transform> PoisonWaterEffect; // parent of the poison-water effects
    static inline std::int32_t curEffectIndexTube = 0;
    static inline std::int32_t curWaterEffectIndex = 0;
    float breakAt = -1.f;                     // game time of a delayed break
    dg::Ref<ZombieBase> breaker;

protected:
    std::int32_t& EffectIndex() override { return curEffectIndexTube; }
    const char* BrokenLine() const override { return "tube was broken"; }
};

} // namespace KelProject
