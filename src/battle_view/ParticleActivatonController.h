#pragma once
// Switches particle systems on for a burst and off again once their particles have died, so that idle bursts
// cost nothing. Each frame it walks its list from the last entry to the first.
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/ManualSingletonMono.h"

namespace KelProject {

class ParticleActivatonController : public ManualSingletonMono<ParticleActivatonController> {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    void Update() override;

    // The scene's controller; one is made when the scene has none, so a switched-on burst always goes off again.
    static ParticleActivatonController* Get();
    // Switches the system's object on and lists the system (a system may be listed twice).
    void Active(dg::ParticleSystem* system);
    // Whether any of up to 100 of its particles has lifetime left.
    bool IsAlive(dg::ParticleSystem* system);

    std::vector<dg::Ref<dg::ParticleSystem>> particleSystem;
    std::vector<dg::Particle> particleHelper = std::vector<dg::Particle>(100);
};

} // namespace KelProject
