#include "campaign/VRMapMenuController.h"

#include <algorithm>
#include <cmath>

#include "campaign/CityMapView.h"
#include "engine/core/Registry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/time/Time.h"
#include "game/KelSystem.h"

namespace KelProject {

void VRMapMenuController::Describe(dg::Fields& f) {
    f.Field("cityMapView", &VRMapMenuController::cityMapView);
    f.Field("startTableAngle", &VRMapMenuController::startTableAngle);
    f.Field("bgClip", &VRMapMenuController::bgClip);
    f.Field("btnCheatWin", &VRMapMenuController::btnCheatWin);
    f.Field("btnPlay", &VRMapMenuController::btnPlay);
    f.Field("txtPlay", &VRMapMenuController::txtPlay);
    f.Field("txtReach", &VRMapMenuController::txtReach);
    f.Field("LanguageCheat", &VRMapMenuController::LanguageCheat);
    f.Field("ObjBtnNextMap", &VRMapMenuController::ObjBtnNextMap);
    f.Field("TxtNextMap", &VRMapMenuController::TxtNextMap);
    f.Field("ObjBtnPreMap", &VRMapMenuController::ObjBtnPreMap);
    f.Field("TxtPreMap", &VRMapMenuController::TxtPreMap);
    f.Field("ObjPanelClearPreCity", &VRMapMenuController::ObjPanelClearPreCity);
    f.Field("mapScrollLeft", &VRMapMenuController::mapScrollLeft);
    f.Field("speedMapScroll", &VRMapMenuController::speedMapScroll);
    f.Field("SwipeDuration", &VRMapMenuController::SwipeDuration);
    f.Field("SwipeSpeed", &VRMapMenuController::SwipeSpeed);
    f.Field("curve", &VRMapMenuController::curve);
    f.Field("uiQuit", &VRMapMenuController::uiQuit);
}

DG_REGISTER_COMPONENT(VRMapMenuController);

void VRMapMenuController::Awake() { ManualSingletonMono::Awake(); }
void VRMapMenuController::Start() {}
void VRMapMenuController::Update() {}

namespace {

void TurnTable(float degrees) {
    if (KelSystem* system = KelSystem::instance.get(); system && std::isfinite(degrees))
        system->userData->mapAngle += degrees;
}

} // namespace

void VRMapMenuController::SetMapScroll(float value, bool endScroll, bool autoScroll) {
    if (endScroll) {
        if (value == 0.f) return;
        valueScroll = value;
        StartCoroutine(InertiaScroll(autoScroll));
        return;
    }
    valueScroll = 0.f;
    // Eased half-way toward the full step.
    TurnTable(0.5f * speedMapScroll * value * dg::Time::deltaTime());
}

dg::Routine VRMapMenuController::InertiaScroll(bool autoScroll) {
    const bool positive = valueScroll > 0.f;
    valueScroll = std::fabs(valueScroll);
    const float k = autoScroll ? 50.f : 15.f, m = autoScroll ? 0.5f : 1.f, t = autoScroll ? 0.00005f : 0.5f;
    while (valueScroll > 0.f) {
        co_await dg::WaitForSeconds(dg::Time::deltaTime() * 0.5f);
        valueScroll = std::max(valueScroll - std::max(valueScroll / k, m), 0.f);
        TurnTable(t * dg::Time::deltaTime() * speedMapScroll * (positive ? valueScroll : -valueScroll));
    }
}

} // namespace KelProject
