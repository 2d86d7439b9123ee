/*
 * Aims a tracer and releases it, and keeps the colour of two particle systems in step. Emit turns
 * the object to the target, writes speed, lifetime and size into the trail system and then emits
 * one particle with them. SetColor passes its text through ParseByteColor and falls back to the
 * default colour when that refuses it.
 */
#include "battle_view/Eff_BulletTrail.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/util/Numbers.h"

namespace KelProject {

void Eff_BulletTrail::Describe(dg::Fields& f) {
    f.Field("trail",        &Eff_BulletTrail::trail)
     .Field("minigunTrail", &Eff_BulletTrail::minigunTrail);
}

DG_REGISTER_COMPONENT(Eff_BulletTrail);

// Needs exactly four pieces: a fifth, even the empty one after a trailing ':', returns at the n ==
// 4 test before it could be written past the end of parts. out is assigned last, so a refused text
// leaves it untouched. "255:51:0:255" gives (1, 0.2, 0, 1).
bool ParseByteColor(const std::string& text, dg::Color& out) {
    if (text.empty()) return false;
    float parts[4];
    std::size_t begin = 0;
    int n = 0;
    for (;;) {
        const std::size_t end = text.find(':', begin);
        const std::string_view piece(text.data() + begin, (end == std::string::npos ? text.size() : end) - begin);
        if (n == 4) return false;
        const std::optional<float> v = dg::ParseFloat(piece);
        if (!v) return false;
        parts[n++] = *v / 255.f;
        if (end == std::string::npos) break;
        begin = end + 1;
    }
    if (n != 4) return false;
    out = dg::Color(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

void Eff_BulletTrail::Start() {
    if (dg::ParticleSystem* ps = trail.get())
        trailRenderer = dg::Ref<dg::ParticleSystemRenderer>(ps->GetComponent<dg::ParticleSystemRenderer>());
}

void Eff_BulletTrail::Emit(dg::Vector3 target, float routeLength, float bulletSpeed, float trailSize, bool isMinigun) {
    transform()->LookAt(target);
    if (dg::ParticleSystem* ps = trail.get()) {
        ps->main.startSpeed = bulletSpeed;
        // The particle dies as it reaches the end of the route; a gun of no speed shows no tracer.
        ps->main.startLifetime = bulletSpeed > 0.f ? routeLength / bulletSpeed : 0.f;
        ps->main.startSize = trailSize;
        // Covers a shot that comes before Start has found the renderer.
        if (!trailRenderer) trailRenderer = dg::Ref<dg::ParticleSystemRenderer>(ps->GetComponent<dg::ParticleSystemRenderer>());
        // The stretch grows with the size: 0.01 gives 4, and 0 still gives 1.
        if (dg::ParticleSystemRenderer* r = trailRenderer.get()) r->lengthScale = trailSize * 300.f + 1.f;
        if (bulletSpeed > 0.f) ps->Emit(1);
    }
    if (isMinigun)
        if (dg::ParticleSystem* mini = minigunTrail.get()) mini->Play();
}

void Eff_BulletTrail::SetDefaultColor() {
    for (dg::ParticleSystem* ps : {trail.get(), minigunTrail.get()})
        if (ps) ps->main.startColor = DEFAULT_COLOR;
}

void Eff_BulletTrail::SetColor(const std::string& colorData) {
    dg::Color c;
    if (!ParseByteColor(colorData, c)) {
        SetDefaultColor();
        return;
    }
    for (dg::ParticleSystem* ps : {trail.get(), minigunTrail.get()})
        if (ps) ps->main.startColor = c;
}

} // namespace KelProject
