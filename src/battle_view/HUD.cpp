/*
 * Drives the battle panel from two sides. Bus events redraw the hit point bar, reset the cash or
 * start a cash count-up, while the per-frame Update moves the panel, redraws the clock and, from
 * there, advances the count-up. The two sides meet in a few fields: an event sets the start,
 * target and timer of the count, and later frames run the timer down to zero. The endless-wave
 * component stands apart and changes only when UpdateWave is called.
 */
#include "battle_view/HUD.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "battle/MapZombieGenerator.h"
#include "battle/MapZombieLocation.h"
#include "battle/PlayerController.h"
#include "battle_view/IngameGUIController.h"
#include "battle_view/VRSoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "engine/xr/XRSettings.h"
#include "foundation/CDebug.h"
#include "foundation/KelUtil.h"
#include "foundation/config/ConfigEndlessReward.h"
#include "foundation/config/ConfigLuckyMissionGift.h"
#include "foundation/config/ConfigManager.h"
#include "game/KelSystem.h"

namespace KelProject {

void HUD::Describe(dg::Fields& f) {
    f.Field("ingameCash", &HUD::ingameCash)
     .Field("timeText",   &HUD::timeText)
     .Field("ImgFillHp",  &HUD::ImgFillHp);
}

void EndlessProcessUI::Describe(dg::Fields& f) {
    f.Field("lbWave",       &EndlessProcessUI::lbWave)
     .Field("lbNumOfGold",  &EndlessProcessUI::lbNumOfGold)
     .Field("goRewardGold", &EndlessProcessUI::goRewardGold)
     .Field("goRewardBox",  &EndlessProcessUI::goRewardBox)
     .Message("UpdateWave", &EndlessProcessUI::UpdateWave);
}

DG_REGISTER_COMPONENT(HUD);
DG_REGISTER_COMPONENT(EndlessProcessUI);

// The bus is kept as a weak pointer, so the panel doesn't keep it alive. The bar is drawn once
// here, as otherwise it would wait for the first player event that touches hit points.
void HUD::Start() {
    if (KelSystem* system = KelSystem::instance.get(); system && system->eventBus) {
        bus_ = system->eventBus;
        system->eventBus->Register(this, &HUD::OnGameEvent);
        system->eventBus->Register(this, &HUD::OnGameStateEvent);
        system->eventBus->Register(this, &HUD::OnPlayerEvent);
    }
    ShowHitPoints();
}

void HUD::OnDestroy() {
    // The lock fails once the bus is gone, and then there is nothing left to unregister from.
    if (auto bus = bus_.lock()) {
        bus->Unregister(this, &HUD::OnGameEvent);
        bus->Unregister(this, &HUD::OnGameStateEvent);
        bus->Unregister(this, &HUD::OnPlayerEvent);
    }
}

void HUD::Update() {
    Place();
    ShowClock();
}

// Without a main camera the panel stays where it was. The turn comes after the move because the
// direction to the eye depends on the new position.
void HUD::Place() {
    const dg::Camera* camera = dg::Camera::main();
    if (!camera) return;
    const dg::Transform* eye = camera->transform();
    transform()->set_position(eye->position() + eye->forward() * 0.5f);
    const float s = dg::XRSettings::enabled() ? 1.f : 0.5f;
    transform()->set_localScale(dg::Vector3(s, s, s));
    KelUtil::LookAtObject(*transform(), *eye);
}

// The count-up is advanced at the end, so it stands still while there is no defend location or no
// KelSystem. The casts drop the fraction: 61.9 seconds left is passed on as 61.
void HUD::ShowClock() {
    MapZombieGenerator* generator = MapZombieGenerator::instance.get();
    const MapZombieLocation* location = generator ? generator->defendLocation.get() : nullptr;
    KelSystem* system = KelSystem::instance.get();
    if (!location || !system) return;
    dg::UILabel* label = timeText.get();
    if (location->isEndless()) {
        if (label) label->text = KelUtil::TimeToStringOp(static_cast<std::int64_t>(system->mapPlayingTime));
    } else {
        const float remaining = system->getRemainMapDuration();
        if (remaining > 0.f) {
            if (label) label->text = KelUtil::TimeToStringOp(static_cast<std::int64_t>(remaining));
            // The flag lets the sound start once per battle; without it each frame of the last two
            // seconds would start another. PlayerNew clears it.
            if (remaining < kClosingSeconds && !playingClosing) {
                if (VRSoundManager* sound = VRSoundManager::instance()) sound->playClosing(dg::Vector3());
                playingClosing = true;
            }
        } else if (label) {
            label->text.clear();
        }
    }
    CashUpdate();
}

void HUD::ShowHitPoints() {
    KelSystem* system = KelSystem::instance.get();
    const PlayerController* player = system ? system->player.get() : nullptr;
    if (!player) return;
    const float fraction = player->GetHpPercent();
    // A NaN fraction empties the bar, and it also disables the medkit button, since NaN < 1 is
    // false. At full hit points the button is disabled as well.
    if (dg::UISprite* bar = ImgFillHp.get()) bar->fillAmount = std::isfinite(fraction) ? fraction : 0.f;
    if (IngameGUIController* gui = IngameGUIController::Instance.get())
        if (dg::UIButton* medkit = gui->BtnMedkit.get()) medkit->set_isEnabled(fraction < 1.f);
}

void HUD::OnGameEvent(EventBus::GameEvent& e) {
    if (e.state != EventBus::GameEvent::State::StopLoading) return;
    cash = 0;
    // A zero timer stops a count still running, which would otherwise write the old amount back
    // over the cleared label. The start and target can stay as they are, since the next gift
    // overwrites both.
    blinkTimer = 0.f;
    if (dg::UILabel* label = ingameCash.get()) {
        label->text.clear();
        label->color = dg::Color(1.f, 1.f, 1.f, 0.25f);
    }
}

void HUD::OnGameStateEvent(EventBus::GameStateEvent&) {}

void HUD::OnPlayerEvent(EventBus::PlayerEvent& e) {
    using R = EventBus::PlayerEvent::Reason;
    switch (e.reason) {
    case R::PlayerReady:
    case R::BeHit:
    case R::UseAidMedkit:
        ShowHitPoints();
        break;
    case R::GiftGot: {
        // The payload may hold a shared or a raw pointer. The pointer form of any_cast gives null
        // on a type mismatch instead of throwing, so another payload, or a null record, leaves the
        // count untouched.
        const ConfigLuckyMissionGiftRecord* gift = nullptr;
        if (auto p = std::any_cast<std::shared_ptr<ConfigLuckyMissionGiftRecord>>(&e.val)) gift = p->get();
        else if (auto q = std::any_cast<ConfigLuckyMissionGiftRecord*>(&e.val)) gift = *q;
        if (!gift) return;
        // Starting from the amount on show lets a gift that arrives during a count go on from
        // there without a jump. The gift's number is the total the count ends at, not an amount to
        // add.
        prevCash = cash;
        currentCash = gift->number;
        blinkTimer = DURATION;
        break;
    }
    case R::PlayerNew:
        playingClosing = false;
        break;
    default: break;
    }
}

// The timer runs down from DURATION to 0 while f rises to 1. Going from 100 to 300, f = 0.5 shows
// 200.
void HUD::CashUpdate() {
    if (blinkTimer <= 0.f) return;
    blinkTimer = std::max(0.f, blinkTimer - dg::Time::deltaTime());
    const float f = dg::Mathf::Clamp01(1.f - KelUtil::SineEaseOut(blinkTimer / DURATION));
    // The difference is taken in 64 bits, as two 32-bit amounts of opposite sign can lie further
    // apart than 32 bits hold. The clamp keeps the cast back in range.
    const double counted = static_cast<double>(prevCash) + static_cast<double>(currentCash - std::int64_t{prevCash}) * f;
    cash = static_cast<std::int32_t>(std::clamp(counted, -2147483648.0, 2147483647.0));
    dg::Color base = dg::Color::white();
    float endAlpha = 0.25f;
    KelSystem* system = KelSystem::instance.get();
    if (KelSystem::cashToReach > 0 && cash >= KelSystem::cashToReach && system) {
        base = system->getColor(static_cast<std::int32_t>(KelSystem::ColorIndex::CASH_REACH));
        endAlpha = base.a;
    }
    if (dg::UILabel* label = ingameCash.get()) {
        // Alpha starts at 1 and fades to endAlpha: with 0.25 as the end, f = 0.5 gives 0.625.
        label->color = dg::Color(base.r, base.g, base.b, 1.f + (endAlpha - 1.f) * f);
        std::string text(1, '$');
        text += KelUtil::GetStringFormatNum(cash);
        label->text = std::move(text);
    }
}

void EndlessProcessUI::UpdateWave(std::int32_t wave) {
    if (dg::UILabel* l = lbWave.get()) l->text = "WAVE: " + std::to_string(wave);
    // The smallest multiple of 5 not below the wave, computed wide so the largest waves do not overflow.
    const std::int64_t next64 = (std::int64_t{std::max(wave, 0)} + 4) / 5 * 5;
    const auto next = static_cast<std::int32_t>(std::min<std::int64_t>(next64, INT32_MAX));
    std::int32_t gold = 0, cashReward = 0;
    const auto& table = ConfigManager::instance().configEndlessReward;
    // With no table or no reward for that wave, the wave label is already new but the bonus
    // widgets keep their last state.
    if (!table || !table->GetRewardByWave(next, gold, cashReward)) return;
    CDebug::Log("ShowWaveBonus 2");
    const UserData* profile = KelSystem::Profile();
    // Without a profile the bonus counts as not pending, so the box is shown. The two conditions
    // below are exact opposites, so they never ask for both widgets or neither: a pending bonus at
    // 45 shows gold, while 50 shows the box in any case.
    const bool bonusPending = profile && profile->CurrentBonusEndlessWave < next;
    if (dg::GameObject* g = goRewardGold.get()) g->SetActive(next < 46 && bonusPending);
    if (dg::GameObject* b = goRewardBox.get()) b->SetActive(next > 45 || !bonusPending);
    if (dg::UILabel* l = lbNumOfGold.get()) l->text = std::to_string(gold);
}

} // namespace KelProject
