#pragma once
// The end-of-battle card: when the battle ends it shows the result and the cash, then Home (Return, or a tap)
// stores the result on the map, writes the save and goes back to the map; Retry (R) drops the battle's rewards,
// writes the save and plays the mission again. It waits a second before it takes input, so the tap that won the
// battle does not also leave it.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/render/TextMesh.h"
#include "game/GameEvents.h"

namespace KelProject {

class BattleResultScreen : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnGameEvent(EventBus::GameEvent& e);
    void Home();
    void Retry();
    bool shown() const { return shown_; }

    dg::Ref<dg::GameObject> panel; // shown with the result
    dg::Ref<dg::TextMesh> title;
    dg::Ref<dg::TextMesh> detail;
    float inputDelay = 1.f;         // real seconds before the card takes input

private:
    bool shown_ = false;
    bool left_ = false;
    std::int32_t result_ = 0;
    float shownAt_ = 0.f;
};

} // namespace KelProject
