/*
 * Blanks the current camera's culling mask for the eye whose turn it is not and restores it after
 * the render.
 */
#include "front_end/DrawAnEyePerFrame.h"

#include "engine/core/Registry.h"
#include "engine/render/Camera.h"

namespace KelProject {

void DrawAnEyePerFrame::Describe(dg::Fields&) {}

DG_REGISTER_COMPONENT(DrawAnEyePerFrame);

void DrawAnEyePerFrame::Start() {
    draw_camera = GetComponent<dg::Camera>();
    draw_left = true;
}

void DrawAnEyePerFrame::OnPreCull() {
    dg::Camera* cam = dg::Camera::current();
    if (!cam) return;
    // Saved even when the mask is left as it is, because OnPostRender writes flag back whichever
    // eye was drawn.
    flag = cam->cullingMask;
    auto eye = cam->stereoActiveEye();
    if ((eye == dg::MonoOrStereoscopicEye::Right && draw_left) || (eye == dg::MonoOrStereoscopicEye::Left && !draw_left))
        cam->cullingMask = 0;
}

void DrawAnEyePerFrame::OnPostRender() {
    if (dg::Camera* cam = dg::Camera::current()) cam->cullingMask = flag;
}

} // namespace KelProject
