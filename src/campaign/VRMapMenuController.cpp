#include "campaign/VRMapMenuController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/time/Time.h"
#include "game/KelSystem.h"

namespace KelProject {

void VRMapMenuController::Describe(dg::Fields& f) { f.Field("speedMapScroll", &VRMapMenuController::speedMapScroll); }

DG_REGISTER_COMPONENT(VRMapMenuController);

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
