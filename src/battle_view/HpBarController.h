#pragma once
// A simple HP bar over each tough zombie (one a full clip of the gun in hand cannot kill, and 400 hit points or
// more), from the end of its entrance until it dies; the bars go with the next load or the battle's end.
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "foundation/bus/EventBus.h"
#include "game/GameEvents.h"

namespace dg {
class MeshRenderer;
class Transform;
} // namespace dg

namespace KelProject {

class MyPoolManager;
class ZombieBase;
class ZombieEvent;

class HpBarView : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;

    dg::Ref<ZombieBase> zombie;
    dg::Ref<dg::MeshRenderer> barValue; // its local z scale is the HP fraction
    dg::Ref<dg::Transform> pivot;
};

class HpBarController : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void OnZombieEvent(ZombieEvent& e);
    void OnGameEvent(EventBus::GameEvent& e);
    // Whether a zombie of this many hit points gets a bar while a full clip does clipDamage.
    static bool IsTough(std::int64_t totalHP, std::int64_t clipDamage);
    static constexpr std::int32_t kMinHP = 400;

    float pivotY = 0.5f;
    dg::Ref<MyPoolManager> pool;                       // its first pool holds the bar
    std::map<std::int64_t, dg::Ref<HpBarView>> zombies; // by the zombie's object id

private:
    void Clear();
    std::weak_ptr<EventBus::EventBus> bus_;
    bool hidden_ = false; // hidden while the pause menu is open
};

} // namespace KelProject
