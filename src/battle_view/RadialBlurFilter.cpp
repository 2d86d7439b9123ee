#include "battle_view/RadialBlurFilter.h"

#include "engine/core/Registry.h"
#include "engine/render/Material.h"

namespace KelProject {

void RadialBlurFilter::Describe(dg::Fields& f) {
    f.Field("SampleDist",     &RadialBlurFilter::SampleDist)
     .Field("SampleStrength", &RadialBlurFilter::SampleStrength);
}

DG_REGISTER_COMPONENT(RadialBlurFilter);

RadialBlurFilter::RadialBlurFilter() { shaderName_ = SHADER; }

void RadialBlurFilter::OnRenderImage(dg::Material& material) {
    material.SetFloat("_SampleDist", SampleDist);
    material.SetFloat("_SampleStrength", SampleStrength);
}

} // namespace KelProject
