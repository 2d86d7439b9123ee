#pragma once
// A bullet hole of the widget kit: placed at a random offset around the hit, turned to a random angle, sounded,
// and returned to the effect pool after its life time; its authored tweens are timed to end exactly then. An
// object with autoShow only marks where holes appear: each time it becomes active it asks for a pooled hole.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"

namespace dg {
class UISprite;
}

namespace KelProject {

class HoleBulletEff : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void OnEnable() override;

    static constexpr const char* HIT_SOUND = "Sound/GunSounds/Guns_AK47_Shoot_0001";

    void ShowMe(dg::Vector3 p, float r, float lifeTime);
    void ShowMeAuto(dg::Vector3 p, float r, float lifeTime);
    dg::Routine AutoShowMe(float wait);
    void ReAddParent();

    dg::Ref<dg::UISprite> hole1;
    bool autoShow = false;
    float delay = 0.f;
    float alive = 1.f;
    float radius = 0.f;
};

} // namespace KelProject
