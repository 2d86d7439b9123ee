#pragma once
// The pointer of the whole game, on the pointer rig of the VR root. Once a frame it poses the main camera (a
// fixed pose on the city map, touch look everywhere else), aims the pointer source from the head, casts one
// ray from the camera through the pointer's aim point and turns what the ray meets into gaze operations on a
// VRButton: enter, exit, the dwell step, and a tap (one touch beginning) as a click. Outside the map, while
// time runs, touch look keeps stereo drawing off: battles and loading views draw in phone mode.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace dg {
class Camera;
class Collider;
} // namespace dg

namespace KelProject {

class OvrRaycastSystem : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Start() override;
    void Update() override;

    // A positive value becomes the touch sensitivity (and is stored in the profile); 0 or less keeps the stored
    // one, where a stored value below 5 is taken as 10.
    void CalculateVertHorzRotation(float value);
    // The next battle frame applies the battle pose again (a mission starts from the map).
    void ResetCamera() { inGamePlay = false; }
    // Field of view on a turn of the screen during a battle, and the battle pose on its first frame.
    void CheckViewCamera();
    // Places the pointer source from the head: it aims at the point 10 m ahead of the camera.
    void updateControlByHead();
    // Drag to turn: the moved touch with the largest movement turns the camera angles.
    void UpdateCamByTouch();
    // Moves the reticle to `pos`, scaled by its distance to the camera.
    void SetReticlePos(dg::Vector3 pos);
    // The touch's time over the frame time, or 1 when that is not a finite number.
    static float FixTouchTimeDelta(float deltaTimeTouch);

    dg::Ref<dg::Transform> source;   // the pointer source
    dg::Ref<dg::Transform> reticle;
    float speed = 2.f;               // metres from the source to its aim point (head control rewrites it)
    dg::Vector2 reticleLimit;        // reticle scale per metre (x) and its offset (y)
    float maxRaycastHit = 100.f;     // metres
    dg::Vector3 handWithHeadPosition; // the source's offset from the camera, in the camera's axes
    float reticleFiltering = 0.3f;
    dg::Ref<dg::GameObject> objIconLazer; // the visible pointer: hidden on the map
    int raycasterEventMask = -1;
    dg::Ref<dg::Collider> lastHit;   // the collider under the pointer after the last frame
    dg::Quaternion direction;        // the filtered pointer direction
    dg::Ref<dg::GameObject> objPlayer; // "Player_Behit_Center_0001": hidden on the map
    float dpi = 320.f;
    dg::Vector3 defaultLocalPosCam;
    float fieldOfViewCamPortraitAP = 60.f;
    float fieldOfViewCamLandscapeAP = 45.f;
    int fieldOfViewMapPortrait = 80;
    bool inGamePlay = false;   // the battle pose is applied for this battle
    bool modePortrait = true;
    dg::Vector3 origRot;       // touch-look camera angles, degrees: pitch, yaw, roll
    float rangeCameraY = 80.f; // pitch limit, degrees either way
    float acceleration = 1.3f; // exponent on the touch movement
    float fullVertRotation = 0.14f;
    float fullHorzRotation = 0.14f;
    float adjustment = 10.f;
    float defaultFullVert = 0.14f;
    float defaultFullHorz = 0.14f;
    dg::Vector3 localRotateCamBaseLandscape{36, 0, 0};
    dg::Vector3 localPosCamBaseLandscape{0, 0.3f, -0.3f};
    float fieldOfViewBaseLandscape = 75.f;
    dg::Vector3 localRotateCamBasePortrait{36, 0, 0};
    dg::Vector3 localPosCamBasePortrait{0, 0.3f, -0.3f};
    float fieldOfViewBasePortrait = 80.f;

private:
    void MapPose(dg::Camera& cam);
    void CastAndDispatch(dg::Camera& cam);
};

} // namespace KelProject
