/*
 * Puts the player's gun rig into the pose authored for the current gun, taken from the child of
 * this object named after the gun's ID. It works in LateUpdate, after the frame's Update calls,
 * and also lines up the camera animation object with the main camera.
 */
#include "battle/DirectionAdjustment.h"

#include <string>

#include "battle/CameraAnim.h"
#include "battle/GunController.h"
#include "battle/PlayerController.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/KelSystem.h"

namespace KelProject {

void DirectionAdjustment::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(DirectionAdjustment);

void DirectionAdjustment::Start() { instance = this; }

void DirectionAdjustment::LateUpdate() {
    KelSystem* system = KelSystem::instance.get();
    PlayerController* player = system ? system->player.get() : nullptr;
    if (!player || system->isLoading) return;
    GunController* rig = player->gun.get();
    if (!rig) return;
    // Gun ID 3 looks for a child named "3"; without one, both the rig and the camera animation
    // object stay as they are.
    const dg::Transform* pose = transform()->Find(std::to_string(rig->gunID));
    if (!pose) return;
    if (CameraAnim* anim = player->cameraAnim.get()) {
        anim->transform()->set_localPosition(dg::Vector3(0, 2, 0));
        if (const dg::Camera* cam = dg::Camera::main())
            anim->transform()->set_forward(cam->transform()->forward());
    }
    rig->transform()->set_localPosition(pose->localPosition());
    rig->transform()->set_localRotation(pose->localRotation());
}

} // namespace KelProject
