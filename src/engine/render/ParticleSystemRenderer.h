#pragma once
// Draws the particles of the ParticleSystem on the same object as camera-facing quads (or quads stretched
// along their velocity), batched with every other dynamic geometry of the same material.
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

namespace dg {

class ParticleSystem;

enum class ParticleSystemRenderMode { Billboard, Stretch, HorizontalBillboard, VerticalBillboard };
enum class ParticleSystemSortMode { None, Distance };

class ParticleSystemRenderer : public Renderer {
public:
    static void Describe(Fields& f);

    ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;
    ParticleSystemSortMode sortMode = ParticleSystemSortMode::None;
    float lengthScale = 2.f;   // stretch: length in sizes
    float velocityScale = 0.f; // stretch: extra length per unit of speed

    Bounds bounds() const override;
    void Collect(DrawContext& ctx) override;

private:
    ParticleSystem* System() const;
    mutable Ref<ParticleSystem> system_;
    std::vector<std::uint32_t> order_;
};

} // namespace dg

DG_ENUM_NAMES(dg::ParticleSystemRenderMode, {"Billboard", dg::ParticleSystemRenderMode::Billboard},
              {"Stretch", dg::ParticleSystemRenderMode::Stretch},
              {"HorizontalBillboard", dg::ParticleSystemRenderMode::HorizontalBillboard},
              {"VerticalBillboard", dg::ParticleSystemRenderMode::VerticalBillboard});
DG_ENUM_NAMES(dg::ParticleSystemSortMode, {"None", dg::ParticleSystemSortMode::None},
              {"Distance", dg::ParticleSystemSortMode::Distance});
