#pragma once
// A full-screen radial blur on a camera (the shock of a blast): the image is drawn through the
// "IE/RadialBlurFilter" program, which averages samples towards the centre; SampleDist spreads them and
// SampleStrength sets how much of the blur shows away from the centre. A filter authored on a camera blurs for as
// long as it is on; a pulse (an explosion's) switches the main camera's filter on at full spread and eases it off.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/ImageEffect.h"

namespace KelProject {

class RadialBlurFilter : public dg::ImageEffect {
public:
    static void Describe(dg::Fields& f);
    RadialBlurFilter();
    void Update() override;
    void OnRenderImage(dg::Material& material) override;

    // Blurs the main camera's view for `seconds` of real time (slow motion does not hold it), starting at the
    // spread `sampleDist` and easing to none; the camera gets a filter when it has none. Returns the filter, or
    // none without a main camera. A pulse during a pulse restarts it at the larger spread.
    static RadialBlurFilter* Pulse(float seconds, float sampleDist);
    // Seconds left of the running pulse (0: none).
    float pulseLeft() const { return pulseLeft_; }

    static constexpr const char* SHADER = "IE/RadialBlurFilter";

    float SampleDist = 1.f;
    float SampleStrength = 2.2f;

private:
    float pulseLeft_ = 0.f, pulseTime_ = 0.f, pulseDist_ = 0.f;
};

// On an effect template: the blast it shows shakes the view with a radial blur pulse when it goes off within
// `range` metres of the main camera. It fires on the first frame the effect is out, so the pool's prewarm (which
// hands instances out and back within one frame) blurs nothing.
class CameraRadialBlur : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void OnEnable() override;
    void Update() override;

    float duration = 0.5f;   // seconds of real time
    float SampleDist = 0.6f; // the spread at the blast's first frame
    float range = 40.f;      // metres

private:
    bool armed_ = false;
};

} // namespace KelProject
