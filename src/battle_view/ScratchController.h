#pragma once
// Claw scratches on the player's view: each hit a zombie lands puts one in front of the camera, in the direction
// of that zombie, rolled by a random angle; it fades over `fadeTime`. A blood overlay grows with the hit points
// lost (on a hit or on death; healing does not lower it).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "foundation/bus/BusMessages.h"
#include "foundation/bus/EventBus.h"

namespace dg {
class MeshRenderer;
class Transform;
} // namespace dg

namespace KelProject {

class MyPoolManager;

class ScratchController : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void OnPlayerEvent(EventBus::PlayerEvent& e);
    void updateBloodFade();

    struct ScratchItem {
        dg::Ref<dg::Transform> t;
        dg::Ref<dg::MeshRenderer> r;
        float time = 0.f;
    };

    std::vector<std::int32_t> pref{0, 1, 2, 3}; // pool indexes: 0 common, 1 and 2 alternatives, 3 the dog's
    dg::Ref<MyPoolManager> pool;
    dg::Ref<dg::MeshRenderer> bloodFade;
    float dist = 0.6f;
    float fadeTime = 1.2f;
    float angleMin = -40.f, angleMax = 40.f;
    std::vector<ScratchItem> scratches;
    dg::MaterialPropertyBlock blockProps;
    dg::Color saveBloodColor{0.6f, 0.f, 0.f, 1.f};
    float maxAlpha = 0.25f;

private:
    std::weak_ptr<EventBus::EventBus> bus_;
};

} // namespace KelProject
