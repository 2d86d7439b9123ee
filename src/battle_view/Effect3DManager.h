#pragma once
// Floating cash texts over the zombies that paid: "$" and the amount (with " xN" for a multiplier) rise from the
// zombie (or sink, for a ceiling crawler), face the camera, grow with distance so they stay readable, fade out,
// and fly longer and larger for big amounts. The battle controller spawns one for every paid kill and every
// broken armour. The first three homeless zombies from the near spawn points of a battle carry a head-shot hint
// over their heads until they die; the map plays the end-game firework.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "foundation/bus/EventBus.h"
#include "game/GameEvents.h"

namespace dg {
class GameObject;
class TextMesh;
} // namespace dg

namespace KelProject {

class ZombieBase;
class ZombieEvent;

class Effect3DManager : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void OnGameEvent(EventBus::GameEvent& e);
    void OnZombieEvent(ZombieEvent& e);
    // The hint over a zombie's head, or null.
    dg::GameObject* headHintOf(const ZombieBase* zombie) const;

    // One text in flight.
    struct IngameCashEff {
        dg::Ref<dg::TextMesh> eff;
        dg::Ref<dg::TextMesh> sub;  // the multikill marker
        dg::Vector3 orginPos, targetPos;
        dg::Color c;
        float time = 0.f;
        float duration = 1.f;
    };

    // Colour by combo: none white, one or two yellow, more orange.
    void spawnIngameCash(dg::Vector3 position, std::int32_t value, std::int32_t times, std::int32_t combo,
                         bool movingUp, bool multikill);
    void spawnIngameCash(dg::Vector3 position, std::int32_t value, std::int32_t times, std::int32_t combo,
                         bool movingUp, bool multikill, dg::Color color);
    // Takes every text in flight away.
    void clear();
    // Plays the end-game firework (the template "Prefab/Effect/EndGameFireWork") at a position for a few
    // seconds. Static: the map has no manager of its own. The copy, or null when the template is missing.
    static dg::GameObject* SpawnEndGameFireWork(dg::Vector3 position);
    static constexpr const char* END_GAME_FIREWORK = "Prefab/Effect/EndGameFireWork";
    static constexpr float END_GAME_FIREWORK_SECONDS = 5.f;

    static inline dg::Ref<Effect3DManager> instance;

    float scaleRatio = 10.f; // distance scaling: (max(0, distance - 2))^powRatio / scaleRatio + 1
    float powRatio = 0.9f;
    std::vector<IngameCashEff> cashEffList;
    bool movingUp = true;
    dg::Vector3 vConst{0.f, 0.5f, 0.f};
    dg::Color color1{1.f, 1.f, 1.f, 1.f};
    dg::Color color2{1.f, 1.f, 0.24705882f, 1.f};
    dg::Color color3{1.f, 0.7529412f, 0.24705882f, 1.f};
    static constexpr std::int32_t MIN_MONEY = 100;
    static constexpr std::int32_t MAX_MONEY = 3000;
    static constexpr float MAX_HEIGHT = 3.f;
    std::string headHintTemplate = "Prefab/UI/HeadHint"; // resource path of the head-shot hint
    std::int32_t zombieHeadHint = 1000;                    // hints shown in this battle; 1000: none
    static constexpr const char* HEADNAME = "@HeadHint";
    static constexpr std::int32_t kMaxHints = 3;
    static constexpr std::int32_t kNearSpawnPoints = 10;   // hints only for zombies of spawn points up to this

private:
    struct HeadHint {
        dg::Ref<ZombieBase> zombie;
        dg::Ref<dg::GameObject> hint;
    };
    std::vector<HeadHint> headHints_;
    bool zombieHandler_ = false;
    std::weak_ptr<EventBus::EventBus> bus_;
};

} // namespace KelProject
