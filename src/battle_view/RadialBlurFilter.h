#pragma once
// A full-screen radial blur on a camera (the last-hit slow motion's look): the image is drawn through the
// "IE/RadialBlurFilter" program, which averages samples towards the centre; SampleDist spreads them and
// SampleStrength sets how much of the blur shows away from the centre.
#include "engine/core/Fields.h"
#include "engine/render/ImageEffect.h"

namespace KelProject {

class RadialBlurFilter : public dg::ImageEffect {
public:
    static void Describe(dg::Fields& f);
    RadialBlurFilter();
    void OnRenderImage(dg::Material& material) override;

    static constexpr const char* SHADER = "IE/RadialBlurFilter";

    float SampleDist = 1.f;
    float SampleStrength = 2.2f;
};

} // namespace KelProject
