/*
 * Runs a timed blur on the main camera: a pulse enables a filter component there, each update
 * shrinks its spread, and the end of the time disables it again. An effect instance asks for such
 * a pulse at most once per enabling, on its next update, if it is near enough. Spread and strength
 * reach the shader through the material at render time.
 */
#include "battle_view/RadialBlurFilter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/time/Time.h"

namespace KelProject {

void RadialBlurFilter::Describe(dg::Fields& f) {
    f.Field("SampleDist",     &RadialBlurFilter::SampleDist)
     .Field("SampleStrength", &RadialBlurFilter::SampleStrength);
}

DG_REGISTER_COMPONENT(RadialBlurFilter);

void CameraRadialBlur::Describe(dg::Fields& f) {
    f.Field("duration",   &CameraRadialBlur::duration)
     .Field("SampleDist", &CameraRadialBlur::SampleDist)
     .Field("range",      &CameraRadialBlur::range);
}

DG_REGISTER_COMPONENT(CameraRadialBlur);

RadialBlurFilter::RadialBlurFilter() { shaderName_ = SHADER; }

RadialBlurFilter* RadialBlurFilter::Pulse(float seconds, float sampleDist) {
    dg::Camera* cam = dg::Camera::main();
    // The negated comparison refuses NaN as well as zero and negative times, which keeps the
    // division by pulseTime_ in Update valid.
    if (!cam || !(seconds > 0.f) || !std::isfinite(seconds) || !std::isfinite(sampleDist)) return nullptr;
    dg::GameObject* go = cam->gameObject();
    RadialBlurFilter* blur = go->GetComponent<RadialBlurFilter>();
    if (!blur) {
        blur = go->AddComponent<RadialBlurFilter>();
        blur->set_enabled(false);
    } else if (blur->enabled() && blur->pulseLeft_ <= 0.f) {
        return blur; // an authored, standing blur: a pulse would switch it off at its end
    }
    // Only a running pulse competes with the new one: 0.6 already faded to 0.15 gives way to a new
    // 0.3, but a new 0.1 restarts from 0.15.
    const float current = blur->pulseLeft_ > 0.f ? blur->SampleDist : 0.f;
    blur->pulseDist_ = std::fmax(sampleDist, current);
    blur->pulseTime_ = blur->pulseLeft_ = seconds;
    blur->SampleDist = blur->pulseDist_;
    blur->set_enabled(true);
    return blur;
}

void RadialBlurFilter::Update() {
    if (pulseLeft_ <= 0.f) return;
    pulseLeft_ -= dg::Time::unscaledDeltaTime();
    if (pulseLeft_ <= 0.f) {
        pulseLeft_ = 0.f;
        set_enabled(false);
        return;
    }
    // Eases out: most of the spread goes in the first third, the way a shock fades.
    const float k = pulseLeft_ / pulseTime_;
    // Halfway through a pulse of 0.6, k is 0.5 and the spread is 0.15.
    SampleDist = pulseDist_ * k * k;
}

void RadialBlurFilter::OnRenderImage(dg::Material& material) {
    material.SetFloat("_SampleDist", SampleDist);
    material.SetFloat("_SampleStrength", SampleStrength);
}

void CameraRadialBlur::OnEnable() { armed_ = true; }

void CameraRadialBlur::Update() {
    if (!armed_) return;
    // Disarmed before the camera and range checks, so a blast too far away is not tried again when
    // the player comes closer.
    armed_ = false;
    const dg::Camera* cam = dg::Camera::main();
    if (!cam) return;
    const float d = dg::Vector3::Distance(cam->transform()->position(), transform()->position());
    if (d <= range) RadialBlurFilter::Pulse(duration, SampleDist);
}

} // namespace KelProject
