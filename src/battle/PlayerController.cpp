/*
 * Runs the player's side of a battle. Start binds the rigs, registers on the event bus and
 * announces the player; Update then does nothing until a StopLoading event sets updatePlayer,
 * after which each frame handles health, skills, facing, aim and fire in that order. Init and
 * UnLoad bracket the use of the gun rig and switch canBeRotated on and off. A grenade takes two
 * steps: ThrowGrenades checks the stock and asks the gun rig, and OnThrowingGrenades makes the
 * grenade and lowers the count.
 */
#include "battle/PlayerController.h"

#include <algorithm>

#include "battle/CameraAnim.h"
#include "battle/Gameplay.h"
#include "battle/GrenadesController.h"
#include "battle/GunController.h"
#include "battle/MapZombieGenerator.h"
#include "battle/ScriptedAim.h"
#include "battle_view/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "foundation/config/ConfigManager.h"
#include "front_end/OvrRaycastSystem.h"
#include "front_end/VRController.h"
#include "engine/util/Numbers.h"
#include "foundation/bus/BusMessages.h"
#include "game/DataPlayerDefault.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

void ZoneClips::Describe(dg::Fields& f) { f.Field("clips", &ZoneClips::clips); }

void PlayerController::Describe(dg::Fields& f) {
    f.Field("gun", &PlayerController::gun);
    f.Field("maxHP", &PlayerController::maxHP);
    f.Field("maxMP", &PlayerController::maxMP);
    f.Field("regMP", &PlayerController::regMP);
    f.Field("hpRegenPercent", &PlayerController::hpRegenPercent);
    f.Field("timeImmortal", &PlayerController::timeImmortal);
    f.Field("armor", &PlayerController::armor);
    f.Field("clipEndGame", &PlayerController::clipEndGame);
    f.Field("clipZone", &PlayerController::clipZone);
    f.Field("raycastPointer", &PlayerController::raycastPointer);
    f.Field("aimingSpeedHead", &PlayerController::aimingSpeedHead);
    f.Field("aimingSpeedBody", &PlayerController::aimingSpeedBody);
    f.Field("grenadePath", &PlayerController::grenadePath);
    f.Field("grenadesPos", &PlayerController::grenadesPos);
    f.Field("radiusSkill", &PlayerController::radiusSkill);
    f.Field("speedSkill", &PlayerController::speedSkill);
    f.Field("rangeSkill", &PlayerController::rangeSkill);
    f.Field("radius", &PlayerController::radius);
    f.Field("angle", &PlayerController::angle);
    f.Field("strExplosionMiniGrenades", &PlayerController::strExplosionMiniGrenades);
    f.Field("lightningShow", &PlayerController::lightningShow);
    f.Field("cameraAnim", &PlayerController::cameraAnim);
    f.Field("speedPlayerMove", &PlayerController::speedPlayerMove);
}

DG_REGISTER_COMPONENT(PlayerController);

void PlayerController::Start() {
    ScriptedAim::Reset();
    // The head and pointer rigs stand where the player stands.
    if (VRController* vr = VRController::instance.get()) vr->transform()->set_position(transform()->position());
    // The freeze is added to the authored constraints and does not replace them. Update sets the
    // facing directly, so physics must not turn the body as well.
    if (auto* body = gameObject()->GetComponent<dg::Rigidbody>()) body->set_constraints(body->constraints() | dg::kFreezeRotation);
    // An authored gun is kept; the search under this object only fills an empty reference.
    if (!gun) gun = gameObject()->GetComponentInChildren<GunController>(true);
    // The ray ends on the pointer's reticle, which lives on the persistent VR root.
    if (!raycastPointer && VRController::instance && VRController::instance->raycast)
        raycastPointer = VRController::instance->raycast->reticle;
    destinationRot = transform()->rotation();
    updatePlayer = false;
    if (!cameraAnim) cameraAnim = dg::Ref<CameraAnim>(gameObject()->GetComponentInChildren<CameraAnim>(true));
    InitSkills();
    if (KelSystem* system = KelSystem::instance.get(); system && system->eventBus) {
        // Registered before PlayerNew is posted, so a game event sent in answer to it already
        // reaches this player.
        system->eventBus->Register(this, &PlayerController::OnGameEvent);
        EventBus::PlayerEvent made(EventBus::PlayerEvent::Reason::PlayerNew);
        made.player = this;
        system->eventBus->Post(made);
    }
}

void PlayerController::OnDestroy() {
    if (KelSystem* system = KelSystem::instance.get(); system && system->eventBus) {
        // The bus was given this object's raw pointer in Start, so it has to be removed before the
        // object goes. Listeners to PlayerDestroy should drop the pointer they receive and not
        // store it.
        system->eventBus->Unregister(this, &PlayerController::OnGameEvent);
        EventBus::PlayerEvent gone(EventBus::PlayerEvent::Reason::PlayerDestroy);
        gone.player = this;
        system->eventBus->Post(gone);
    }
}

void PlayerController::OnGameEvent(EventBus::GameEvent& e) {
    if (e.state == EventBus::GameEvent::State::CursorControlChanged) {
        // Shooting in progress is stopped when control of the cursor changes hands.
        if (gun) gun->StopShotting();
        return;
    }
    if (e.state != EventBus::GameEvent::State::StopLoading) return;
    updatePlayer = true;
    // The in-battle menu's refresh: auto fire follows the profile's setting, and without it the fire button
    // shoots at every opening of the fire gate.
    if (KelSystem* system = KelSystem::instance.get()) {
        FireActive = system->userData->AutoFire;
        // The two flags are opposites: AutoFire on gives FireActive true and alwayFire false, and
        // off gives the reverse.
        if (VRController* vr = VRController::instance.get()) vr->alwayFire = !FireActive;
    }
    if (KelSystem* system = KelSystem::instance.get(); system && system->eventBus) {
        // Posted after updatePlayer and the fire flags are set, so listeners to PlayerReady find
        // them in place.
        EventBus::PlayerEvent ready(EventBus::PlayerEvent::Reason::PlayerReady);
        ready.player = this;
        system->eventBus->Post(ready);
    }
    SoundManager::instance()->PlayGame();
}

void PlayerController::Init() {
    ++inits;
    KelSystem* system = KelSystem::instance.get();
    const auto& rotations = ConfigManager::instance().configSceneRotate;
    // Without a system, a table or a record for the current scene, the four limits keep the values
    // they had.
    if (auto limits = system && rotations ? rotations->GetConfigSceneRotateRecordByIDScene(
                                                static_cast<std::uint16_t>(system->curSceneID))
                                          : nullptr) {
        minimumX = limits->minX;
        maximumX = limits->maxX;
        minimumY = limits->minY;
        maximumY = limits->maxY;
    }
    RefreshHpAndMp();
    if (GunController* rig = gun.get()) rig->Init(DataPlayerDefault::Default_SlotEqui1, true);
    canBeRotated = true;
    // Taken again because the player may have turned since Start; a stale value would name an old
    // facing as the destination.
    destinationRot = transform()->rotation();
    // The timetable's clock runs from the moment the player stands ready.
    if (MapZombieGenerator* g = MapZombieGenerator::instance.get()) g->RealRUN = true;
}

void PlayerController::UnLoad() {
    ++unloads;
    // Only rotation and the gun rig are shut off here. updatePlayer keeps its value, so Update
    // goes on running.
    canBeRotated = false;
    if (GunController* rig = gun.get()) rig->UnLoad();
}

void PlayerController::ThrowGrenades() {
    // The count and lastAct change before the stock is checked, so a request with no grenades left
    // still resets the one and sets the other.
    if (Gameplay* battle = Gameplay::Find()) battle->set_CountZBDeadAtOneShot(0);
    lastAct = LastAction::Grenade;
    KelSystem* system = KelSystem::instance.get();
    // The stock is only read here; OnThrowingGrenades takes the grenade off when it is really
    // thrown.
    if (!system || system->grenadesCount() <= 0) return;
    if (GunController* rig = gun.get()) rig->ThrowGrenades();
}

void PlayerController::OnThrowingGrenades() {
    KelSystem* system = KelSystem::instance.get();
    // The throw starts at grenadesPos when it is set, else at the gun, else at the player, and
    // takes its direction from the same transform.
    const dg::Transform* from = grenadesPos ? grenadesPos.get() : (gun ? gun->transform() : transform());
    const auto grenadeTemplate = dg::Template::Load(grenadePath);
    dg::GameObject* grenade =
        grenadeTemplate ? dg::Instantiate(grenadeTemplate, from->position(), from->rotation()) : nullptr;
    if (grenade) {
        if (auto* g = grenade->GetComponent<GrenadesController>())
            g->ThrowGrenades(dg::Vector3::Normalize(grenade->transform()->forward()) * kGrenadeSpeed);
    } else {
        dg::Debug::LogError("PlayerController: no grenade template at " + grenadePath + "; the throw shows nothing");
    }
    // Taken off even when the template failed to load. The stock is not checked again, so this
    // must follow a ThrowGrenades that passed its check: 3 becomes 2.
    if (system) system->set_grenadesCount(system->grenadesCount() - 1);
    dg::Debug::Log("Grenade thrown; " + std::to_string(system ? system->grenadesCount() : 0) + " left");
}

void PlayerController::Update() {
    if (!updatePlayer) return;
    UpdateHealth();
    UpdateSkills(dg::Time::deltaTime());
    // Outside cardboard mode the body turns with the camera.
    if (!(VRController::instance && VRController::instance->isCardboard)) {
        if (dg::Camera* cam = dg::Camera::main()) {
            dg::Vector3 ahead = cam->transform()->forward();
            // With the height dropped the body turns about the vertical only, so looking up or
            // down does not tilt it.
            ahead.y = 0.f;
            // Looking straight up or down leaves almost no horizontal part to face along. The
            // limit is on the squared length, so anything up to 0.00001 long keeps the previous
            // facing.
            if (ahead.sqrMagnitude() > 1e-10f) transform()->set_rotation(dg::Quaternion::LookRotation(ahead, dg::Vector3::up()));
        }
    }
    // The step takes unscaled time, so it keeps to real seconds when game time is slowed, unlike
    // the skills above.
    if (dg::Camera* cam = dg::Camera::main())
        ScriptedAim::Step(cam->transform()->position(), cam->transform()->forward(), dg::Time::unscaledDeltaTime());
    UpdateAimAndFire();
    UpdateFire();
}

} // namespace KelProject
