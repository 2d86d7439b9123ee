#pragma once
// Halves the drawing of a stereo camera: each physics step flips which eye draws, and the other eye's view
// culls everything. A camera drawing without stereo is left alone.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/render/Graphics.h"

namespace dg {
class Camera;
}

namespace KelProject {

class DrawAnEyePerFrame : public dg::Component, public dg::CameraEvents {
public:
    static void Describe(dg::Fields& f);

    void Start() override;
    void FixedUpdate() override { draw_left = !draw_left; }
    void OnPreCull() override;
    void OnPostRender() override;

    dg::Ref<dg::Camera> draw_camera; // the camera of this object
    bool draw_left = true;           // this step draws the left eye
    int flag = -1;                   // the culling mask saved before culling
};

} // namespace KelProject
