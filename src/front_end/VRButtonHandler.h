#pragma once
// A lighter pointer button for 3D objects that only the engine's pointer events reach: hover tints its
// renderer, and clicks closer together than `delayAfter` seconds of game time count once.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace dg {
class EventTrigger;
class MeshRenderer;
} // namespace dg

namespace KelProject {

class VRButtonHandler : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    // Adds the event-trigger entries: pointer enter, exit and down call the three operations below.
    void Start() override;
    void OnGazeEnter();
    void OnGazeExit();
    void OnGazeTrigger();

    float delayAfter = 0.f;    // seconds between two clicks
    float lastClicked = 0.f;   // game time of the last click
    dg::Ref<dg::MeshRenderer> renderer;
    dg::Color colorOver = dg::Color::white();
    dg::Ref<dg::EventTrigger> eventTrigger;
    dg::MaterialPropertyBlock block;
};

} // namespace KelProject
