#pragma once
// The view shown while a scene loads: the VR root shows it on StartLoading with the scene being loaded and
// hides it on StopLoading. It turns its loading image and, with a hand controller, shows a hint: how to hold
// the remote while the first battle is not won, how to turn the city map on loads into the splash or map
// scene while the third zone is young, else how to recenter, played by the animated hand model when there is
// one.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "foundation/KelEnums.h"

namespace dg {
class Animation;
}

namespace KelProject {

class VRTextMesh;

class LoadingView : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Chooses the hint for this load and shows it (only with a hand controller).
    void updateHint();

    dg::Ref<dg::Transform> image; // the spinning loading image
    dg::Ref<VRTextMesh> text;     // the hint text
    // Clips of the hand model for the gun, rotate and recenter hints.
    std::vector<std::string> stringForAnims{"Tutorial_fire", "Tutorial_rotate_Map", "Tutorial_sync"};
    dg::Ref<dg::Animation> handHint; // the animated hand-controller model; may be absent
    SceneID sceneId = SceneID::Logo; // the scene being loaded
    bool checkHint = false;          // a hint must be chosen on the next frame
    std::string hintForGun = "Hold the remote like a gun\nand click to shoot/select.";
    std::string hintForRotate = "Swipe on the touchpad\nto rotate the city map.";
    std::string hintForRecenter = "Head and aim forward\nthen hold (O) to recenter.";

private:
    void PlayHint(std::size_t clip, const std::string& hint);
};

} // namespace KelProject
