#pragma once
// The butcher's arena: the authored positions the butcher boss enters at and fights from. A scene singleton: the
// first one registers itself, a second removes its own object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace KelProject {

class ButcherPositionManager : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Awake() override;
    void OnDestroy() override;

    // The registered arena, else the first one in the loaded scenes; null in a scene without one.
    static ButcherPositionManager* instance();
    // True when the point lies less than 1 unit from the attack position of that index.
    bool IsAtPos(dg::Vector3 point, int index) const;

    dg::Ref<dg::Transform> AppearPos;                    // where the butcher enters the battle
    std::vector<dg::Ref<dg::Transform>> GunAttackPos;    // the attack positions it moves between
    std::vector<dg::Ref<dg::Transform>> MovingCheckPoint; // way points on its way to the middle
    dg::Ref<dg::Transform> DrewBackDir;                  // its forward is the push-back direction
    dg::Ref<dg::Transform> Target;                       // aim frame of its poison flasks
    int PlayerPositionIndex = 0;                         // authored, not read

private:
    static inline dg::Ref<ButcherPositionManager> instance_;
};

} // namespace KelProject
