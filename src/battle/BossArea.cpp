#include "battle/BossArea.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/util/SystemRandom.h"
#include "foundation/CDebug.h"
#include "foundation/VorFramework/SinCosTable.h"
#include "game/KelSystem.h"

namespace KelProject {

void BossArea::Describe(dg::Fields& f) {
    f.Field("radius", &BossArea::radius).Field("target", &BossArea::target);
}

DG_REGISTER_COMPONENT(BossArea);

void BossArea::Awake() {
    if (!_tf) _tf = transform();
}

dg::Transform* BossArea::getTarget() {
    if (!_tf) {
        // Asked before the area woke up (an inactive object): its own transform is the same point.
        CDebug::Log("_tf null");
        _tf = transform();
    }
    if (!target) {
        dg::Debug::LogError("BossArea " + gameObject()->path() + " has no target to move");
        return nullptr;
    }
    // The draw is in degrees but read by the table as radians; the point still lands on the circle.
    const float a = 360.f * static_cast<float>(KelSystem::SharedRandom().NextDouble());
    const float s = VorFramework::SinCosTable::Sin(a);
    const float c = VorFramework::SinCosTable::Cos(a);
    const dg::Vector3 centre = _tf->position();
    target->set_position(dg::Vector3{centre.x + radius * c, centre.y, centre.z + radius * s});
    return target.get();
}

} // namespace KelProject
