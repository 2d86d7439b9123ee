#pragma once
// The battle HUD: a small panel that floats half a unit in front of the main camera and shows the player's hit
// points as a fill bar, the battle clock (the time left, or the time survived in an endless battle, with the
// closing sound in the last two seconds) and the cash collected in this battle, counted up over 0.3 s and
// coloured once it reaches the battle's cash target. Also the endless-wave label.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "foundation/bus/BusMessages.h"
#include "foundation/bus/EventBus.h"
#include "game/GameEvents.h"

namespace dg {
class UILabel;
class UISprite;
class UIWidget;
}

namespace KelProject {

class HUD : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void OnGameEvent(EventBus::GameEvent& e);
    void OnGameStateEvent(EventBus::GameStateEvent& e);
    void OnPlayerEvent(EventBus::PlayerEvent& e);
    // Advances the cash count-up by this frame's time.
    void CashUpdate();

    dg::Ref<dg::UILabel> ingameCash;
    dg::Ref<dg::UILabel> timeText;
    dg::Ref<dg::UISprite> ImgFillHp;
    bool playingClosing = false;
    std::int32_t prevCash = 0;
    std::int32_t cash = 0;
    std::int32_t currentCash = 0;
    float blinkTimer = 0.f;
    static constexpr float DURATION = 0.3f;
    static constexpr float kClosingSeconds = 2.f; // the closing sound plays once less than this is left

private:
    void Place();
    void ShowClock();
    void ShowHitPoints();
    std::weak_ptr<EventBus::EventBus> bus_;
};

class EndlessProcessUI : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    // Shows the wave and the bonus of the next fifth wave (gold while it is still to be won, else the box).
    void UpdateWave(std::int32_t wave);

    dg::Ref<dg::UILabel> lbWave;
    dg::Ref<dg::UILabel> lbNumOfGold;
    dg::Ref<dg::GameObject> goRewardGold;
    dg::Ref<dg::GameObject> goRewardBox;
};

} // namespace KelProject
