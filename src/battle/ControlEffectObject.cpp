#include "battle/ControlEffectObject.h"

#include "engine/core/Registry.h"
#include "engine/time/Time.h"

namespace KelProject {

void ControlEffectObject::Describe(dg::Fields& f) {
    f.Field("effectType", &ControlEffectObject::effectType)
     .Field("llong",      &ControlEffectObject::llong);
}
DG_REGISTER_COMPONENT(ControlEffectObject);

namespace {
constexpr std::int32_t kImpactsPerFrame = 5;
} // namespace

void ControlEffectObject::BeHit(dg::Vector3, GunType, float ll) {
    const std::int64_t frame = dg::Time::frameCount();
    if (frame != curFrameCount) {
        curFrameCount = frame;
        numTrail = 0;
    }
    if (++numTrail > kImpactsPerFrame) return;
    if (ll <= llong) ++nearImpacts;
    else ++farImpacts;
}

} // namespace KelProject
