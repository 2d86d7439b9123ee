/*
 * Looks up the object's ColorTarget once in Start, then adds up frame times in Update and sets a
 * new opaque colour when they pass a tenth of a second.
 */
#include "foundation/dev/RandomizeColor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"
#include "foundation/dev/DevelopmentOnly.h"

namespace KelProject {

void RandomizeColor::Describe(dg::Fields& f) {
    f.Field("count", &RandomizeColor::count);
}
DG_REGISTER_COMPONENT(RandomizeColor);

void RandomizeColor::Awake() { KeepInDevelopmentBuild(this); }

void RandomizeColor::Start() {
    if (ColorTarget* target = GetComponent<ColorTarget>()) me = dg::Ref<ColorTarget>(gameObject(), target);
}

void RandomizeColor::Update() {
    if (!me) return;
    count += dg::Time::deltaTime();
    if (count > 0.1f) {
        // Drops the excess over 0.1: with frames of 0.03 s the repaint comes on the fourth, at
        // 0.12.
        count = 0.f;
        const float r = dg::Random::Range(0.1f, 0.9f);
        const float g = dg::Random::Range(0.1f, 0.9f);
        const float b = dg::Random::Range(0.1f, 0.9f);
        me->set_color(dg::Color(r, g, b, 1.f));
    }
}

} // namespace KelProject
