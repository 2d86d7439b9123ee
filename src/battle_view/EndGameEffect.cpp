/*
 * Plays three particle systems together as one decoration and uses their objects' active flags as
 * the record of whether a play is still running. PlayEffect switches them on through the shared
 * activation controller, and started_ keeps a Start that comes later from switching them off
 * again.
 */
#include "battle_view/EndGameEffect.h"

#include "battle_view/ParticleActivatonController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/ParticleSystem.h"

namespace KelProject {

void EndGameEffect::Describe(dg::Fields& f) {
    f.Field("blueRain",  &EndGameEffect::blueRain)
     .Field("explosion", &EndGameEffect::explosion)
     .Field("glow",      &EndGameEffect::glow);
}

DG_REGISTER_COMPONENT(EndGameEffect);

void EndGameEffect::Start() {
    // A play asked for in the frame the effect was made has already switched them on.
    if (started_) return;
    for (auto* ps : {blueRain.get(), explosion.get(), glow.get()})
        if (ps) ps->gameObject()->SetActive(false);
}

bool EndGameEffect::isPlaying() const {
    for (auto* ps : {blueRain.get(), explosion.get(), glow.get()})
        if (ps && ps->gameObject()->activeSelf()) return true;
    return false;
}

void EndGameEffect::PlayEffect() {
    if (isPlaying()) return;
    started_ = true;
    // An earlier hide() has switched this object off, so a replay has to switch it back on.
    // Systems that are not set are skipped below.
    gameObject()->SetActive(true);
    ParticleActivatonController* activation = ParticleActivatonController::Get();
    for (auto* ps : {blueRain.get(), explosion.get(), glow.get()}) {
        if (!ps) continue;
        activation->Active(ps);
        ps->Emit(1);
    }
}

void EndGameEffect::hide() {
    gameObject()->SetActive(false);
    for (auto* ps : {explosion.get(), glow.get()})
        if (ps) ps->gameObject()->SetActive(false);
}

} // namespace KelProject
