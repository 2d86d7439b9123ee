#pragma once
// The decoration of a won battle's result screen: a blue rain of sparks, a burst and a glow behind the stars.
// Each of the three systems is switched on for one play and goes off by itself once its particles are gone, so
// a second play waits until the first has ended.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace dg {
class ParticleSystem;
} // namespace dg

namespace KelProject {

class EndGameEffect : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;

    // Plays the three systems once, unless one of them is still playing.
    void PlayEffect();
    // Hides the effect's own object, the burst and the glow.
    void hide();
    // Whether any of the three systems is switched on.
    bool isPlaying() const;

    dg::Ref<dg::ParticleSystem> blueRain, explosion, glow;

private:
    bool started_ = false;
};

} // namespace KelProject
