// The player's special skills and their uses, grenade and mini-grenade blasts, the camera's animations and fog,
// and the moves between the scene's stand points.
#include <algorithm>
#include <cmath>

#include "battle/CameraAnim.h"
#include "battle/ControlSkillBullet.h"
#include "battle/FastCollider.h"
#include "battle/Gameplay.h"
#include "battle/GameplayEvent.h"
#include "battle/PlayerController.h"
#include "battle/PointStandOnScene.h"
#include "battle_view/EffectPoolManager.h"
#include "battle_view/ShotEffects.h"
#include "battle_view/SoundManager.h"
#include "campaign/DailyQuestManager.h"
#include "campaign/QuestManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/time/Time.h"
#include "foundation/KelDefine.h"
#include "foundation/KelUtil.h"
#include "foundation/config/ConfigEff.h"
#include "foundation/config/ConfigSkillSpAb.h"
#include "front_end/VRController.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombiePoolManager.h"

namespace KelProject {

using dg::Vector3;

namespace {
// Runs the player's skills from use to quest credit, and slides the camera and player between
// stand points. UseSpAb without a point checks status and mana and starts the cooldown, while the
// overload with a point goes straight to the hit. Point blasts register a finished handler first,
// which reads the skill's affected zombies and passes the count to the quest managers. InitSkills
// has to come before any of this, since the skill pointers are empty until then and uses of an
// empty one return quietly. UpdateSkills drives the cooldowns, the stand move and the lightning
// timer each frame.
std::int32_t Affected(const SpAb* s) { return s ? static_cast<std::int32_t>(s->zombiesAffected.size()) : 0; }
// Counts are dropped silently when no quest manager exists, so skills also work in a scene without
// one.
void Quest(QuestType type, std::int32_t n) {
    if (QuestManager* q = QuestManager::instance()) q->Counter(type, -1, n);
}
void Daily(DailyQuestType type, std::int32_t n) {
    if (DailyQuestManager* q = DailyQuestManager::instance()) q->Counter(type, n);
}
} // namespace

// Each fire source gets its own SpAbArea, so its status, affected zombies and finished handlers
// stay apart from the others': a fuel tank blast cannot change the count a grenade reports.
void PlayerController::InitSkills() {
    spAbFire = std::make_unique<SpAbArea>();
    spAbFireSpecal = std::make_unique<SpAbArea>();
    spAbFireEnvir = std::make_unique<SpAbArea>();
    spAbFireMiniGrenade = std::make_unique<SpAbArea>();
    spAbIce = std::make_unique<SpAbIce>();
    spAbLight = std::make_unique<SpAbLightning>();
    spAbFire->Initialize(Skill_Type::Fire);
    spAbFireSpecal->Initialize(Skill_Type::FireSpecal);
    spAbFireEnvir->Initialize(Skill_Type::FireEnvir);
    spAbFireMiniGrenade->Initialize(Skill_Type::FireMiniGrenade);
    spAbIce->Initialize();
    spAbLight->Initialize();
}

void PlayerController::UpdateSkills(float deltaTime) {
    for (SpAb* s : {static_cast<SpAb*>(spAbFire.get()), static_cast<SpAb*>(spAbFireSpecal.get()),
                    static_cast<SpAb*>(spAbFireEnvir.get()), static_cast<SpAb*>(spAbFireMiniGrenade.get()),
                    static_cast<SpAb*>(spAbIce.get()), static_cast<SpAb*>(spAbLight.get())})
        if (s) s->OnUpdate(deltaTime);
    // The stand move and the lightning show have no update of their own; both stand still unless
    // this method runs each frame.
    AdvanceStand(deltaTime);
    AdvanceLightning();
}

// Stricter than the test in UseSpAb: the skill must also have a config with non-zero damage. The
// const_cast lets this query stay const while calling isEnoughMana.
bool PlayerController::IsReady(const SpAb* s) const {
    return s && s->fireSpABConfig && s->fireSpABConfig->totalDam != 0 && s->status == SpAbStatus::Ready &&
           const_cast<SpAb*>(s)->isEnoughMana(curMP);
}

void PlayerController::UseSpAb(SpAb* spAb) {
    if (!spAb || spAb->status != SpAbStatus::Ready || !spAb->isEnoughMana(curMP)) return;
    // Set before the effect starts, so a second call fails the status test above for as long as
    // the skill is off Ready.
    spAb->status = SpAbStatus::Cooldown;
    // Fire travels as a bullet that carries the skill and the player, so its hit comes later; ice
    // and lightning hit within this call. Any other type only starts its cooldown and plays its
    // sound.
    switch (spAb->skilltype) {
    case Skill_Type::Fire: {
        auto* bullet = dg::GameObject::Create("aaaaaaaaaaaaa")->AddComponent<ControlSkillBullet>();
        bullet->FireSpAb(spAb, this);
        break;
    }
    case Skill_Type::Ice:
    case Skill_Type::Lightning: spAb->OnFirstHit(); break;
    default: break;
    }
    if (SoundManager::IsInstanceValid()) SoundManager::instance()->SkillShot(spAb->skilltype);
    dg::Debug::Log("Skill used: " + std::to_string(static_cast<int>(spAb->skilltype)) + ", " +
                   std::to_string(Affected(spAb)) + " zombies reached at once");
}

// Applies the hit at a point without looking at status or mana, which is how blasts go off
// independently of the skill buttons' checks.
void PlayerController::UseSpAb(SpAb* spAb, Vector3 point) {
    if (!spAb) return;
    KelSystem* system = KelSystem::instance.get();
    if (GameplayEvent* ui = system ? system->mainUIEvent.get() : nullptr) {
        const std::int64_t frame = dg::Time::frameCount();
        // Uses close together share one kill count. With the counter at 0, a use at frame 100 sets
        // it to 102 and resets the count; one at frame 101 is below 102, so it moves the limit to
        // 104 and keeps the count; one at frame 104 starts afresh with 106.
        if (frame < ui->countFrameCheckSkill) {
            ui->countFrameCheckSkill += 2;
        } else {
            // The frame number is 64-bit and the counter 32-bit, so the sum is capped before the
            // cast.
            ui->countFrameCheckSkill = static_cast<std::int32_t>(std::min<std::int64_t>(frame + 2, INT32_MAX));
            if (Gameplay* battle = Gameplay::Find()) battle->set_CountZBDeadAtOneSkill(0);
        }
    }
    // A null target marks a hit on a place rather than on a particular zombie.
    spAb->OnFirstHit(nullptr, point);
}

void PlayerController::UseWithFinished(SpAb* spAb, Vector3 point, void (PlayerController::*finished)()) {
    if (!spAb) return;
    // The player's earlier handler is removed first; otherwise every use would add another and one
    // blast would be credited several times. Adding the new one before the hit means a finish
    // raised inside OnFirstHit still reaches it. The lambda holds a bare this, so it must not be
    // called after the player is gone.
    spAb->RemoveFinished(this);
    spAb->AddFinished(this, [this, finished] { (this->*finished)(); });
    UseSpAb(spAb, point);
}

void PlayerController::UseFireSpAbForGrenades(Vector3 point) {
    UseWithFinished(spAbFire.get(), point, &PlayerController::OnfinishedGrenade);
}
void PlayerController::UseFireSpecial(Vector3 point) {
    UseWithFinished(spAbFireSpecal.get(), point, &PlayerController::OnfinishedFireSpecial);
}
void PlayerController::UseFireEnvirSpAb(Vector3 point) {
    UseWithFinished(spAbFireEnvir.get(), point, &PlayerController::OnfinishedFireEnvir);
}
void PlayerController::UseNovaSpAb(Vector3 point) {
    UseWithFinished(spAbIce.get(), point, &PlayerController::OnfinishedNova);
}

// Runs when the blast has finished, because the affected list is read here. The grenade itself
// counts as 1 for the daily quest even if it reached nobody, while the kill counters grow by n.
void PlayerController::OnfinishedGrenade() {
    const std::int32_t n = Affected(spAbFire.get());
    Quest(QuestType::KillingFree_ByGrenades, n);
    Daily(DailyQuestType::UseGrenade, 1);
    Daily(DailyQuestType::KillZombieNoHeadshot, n);
    dg::Debug::Log("Grenade blast reached " + std::to_string(n) + " zombies");
}

// One count feeds three counters: a blast reaching 5 zombies adds 5 to the drum quest and 5 to
// each of the two daily ones.
void PlayerController::OnfinishedFireEnvir() {
    const std::int32_t n = Affected(spAbFireEnvir.get());
    Quest(QuestType::KillZombieByDrumExplosed, n);
    Daily(DailyQuestType::BurstZombie, n);
    Daily(DailyQuestType::KillZombieNoHeadshot, n);
    const auto& sum = spAbFireEnvir->fireSpABConfig;
    dg::Debug::Log("Fuel tank blast reached " + std::to_string(n) + " zombies for " +
                   std::to_string(sum ? sum->totalDam : 0) + " each");
}

void PlayerController::OnfinishedNova() {
    const std::int32_t n = Affected(spAbIce.get());
    Quest(QuestType::FreezeZombie, n);
    Daily(DailyQuestType::FreezeZombie, n);
    dg::Debug::Log("Freeze reached " + std::to_string(n) + " zombies");
}

// Tests one stretch of flight. True means the stretch met something, even if no damage followed;
// false means it was clear or there was no skill.
bool PlayerController::UseSpAbCallBack(SpAb* spAb, Vector3 from, Vector3 to) {
    if (!spAb) return false;
    const std::vector<dg::Ref<FastCollider>> shapes = ControlSkillBullet::ZombieShapes();
    Vector3 point;
    dg::Ref<FastCollider> shape;
    if (!KelUtil::GetFirstColForSkill(transform()->position(), from, to, shapes, radiusSkill, point, shape) || !shape) {
        const Vector3 line = to - from;
        dg::RaycastHit hit;
        // Ground and roof are tried only after no zombie shape was found. The ray is as long as
        // the stretch, so a surface beyond its end is left for a later one.
        if (!dg::Physics::Raycast(from, line, hit, line.magnitude(),
                                  GlobalLayersMask::GroundMask | GlobalLayersMask::RoofMask))
            return false;
        if (const std::string path = SpAb::EffectPath(spAb->skilltype, StepSkill::Step3); !path.empty())
            ShotEffects::Get()->Blast(path, hit.point);
        spAb->OnFirstHit(nullptr, hit.point);
        return true;
    }
    // A shape without a part detector would be a thrown object: those come with the bosses' stones.
    const auto* part = shape->GetComponent<ZombiePartDetectOnHit>();
    if (!part) return true;
    dg::GameObject* root = part->zombieRoot.get();
    const ZombieBase* zombie = root ? root->GetComponent<ZombieBase>() : nullptr;
    // A body already dead still ends the flight through the true below, but takes no hit.
    if (zombie && !zombie->isDead()) spAb->OnFirstHit(root, point);
    return true;
}

void PlayerController::UseGrenades(Vector3 point) {
    if (SoundManager::IsInstanceValid())
        SoundManager::instance()->PlayAudio2D(KelUtil::GetPathEffByID(EffectID::Grenades_Explose));
    if (!strExplosionMiniGrenades.empty()) ShotEffects::Get()->Blast(strExplosionMiniGrenades, point);
    // The shake and the effect come with every blast, whether or not the skill call after them
    // reaches a zombie.
    CameraGrenadesExplose();
    UseFireSpAbForGrenades(point);
}

// Differs from UseGrenades only in the last call, so a change to the shared sound, effect or shake
// belongs in both.
void PlayerController::UseMiniGrenades(Vector3 point) {
    if (SoundManager::IsInstanceValid())
        SoundManager::instance()->PlayAudio2D(KelUtil::GetPathEffByID(EffectID::Grenades_Explose));
    if (!strExplosionMiniGrenades.empty()) ShotEffects::Get()->Blast(strExplosionMiniGrenades, point);
    CameraGrenadesExplose();
    UseFireSpAbForMiniGrenades(point);
}

void PlayerController::CameraGrenadesExplose() {
    if (cameraAnim) cameraAnim->PlayCamAnim(CameraAnim::PosCamAnim::GrenadesExplosion);
}
void PlayerController::CameraBossDead() {
    if (cameraAnim) cameraAnim->PlayCamAnim(CameraAnim::PosCamAnim::BossDead);
}
void PlayerController::CameraLose() {
    if (cameraAnim) cameraAnim->PlayCamAnim(CameraAnim::PosCamAnim::PlayerLose);
}

void PlayerController::PlayLightingShow() {
    if (!lightningShow) return;
    lightningShow->SetActive(true);
    for (dg::ParticleSystem* ps : lightningShow->GetComponentsInChildren<dg::ParticleSystem>(true)) ps->Play(false);
    // Playing again during a show pushes the stop time back instead of adding a second timer.
    lightningStopAt = dg::Time::time() + kLightningShowSeconds;
}

void PlayerController::AdvanceLightning() {
    // A negative stop time means no show is running. It is reset before the particles are stopped,
    // so the stop happens once per show.
    if (lightningStopAt < 0.f || dg::Time::time() < lightningStopAt) return;
    lightningStopAt = -1.f;
    if (lightningShow)
        for (dg::ParticleSystem* ps : lightningShow->GetComponentsInChildren<dg::ParticleSystem>(true)) ps->Stop(false);
}

void PlayerController::SetFogEffect(float density) {
    dg::RenderSettings::fog = true;
    dg::RenderSettings::fogColor = dg::Color::white();
    dg::RenderSettings::fogMode = dg::FogMode::ExponentialSquared;
    // Density alone shapes exponential-squared fog; the start and end distances below matter only
    // to linear fog.
    dg::RenderSettings::fogDensity = density;
    dg::RenderSettings::fogStartDistance = 0.f;
    dg::RenderSettings::fogEndDistance = 100.f;
}

void PlayerController::UnsetFogEffect() { dg::RenderSettings::fog = false; }

// ---- stand points ----

PointStandOnScene* PlayerController::FindPointStandOnScene() {
    dg::GameObject* go = dg::GameObject::Find("PositionCharaterStand");
    return go ? go->GetComponent<PointStandOnScene>() : nullptr;
}

// Moves to whatever line and column are set now, so callers change the index first.
void PlayerController::StepTo() {
    if (PointStandOnScene* grid = pointStandOnScene.get())
        UpdateMainPlayerStand(grid->GetPosStandByIndex(lineStand, columStand));
}

void PlayerController::StepFoward() {
    if (!pointStandOnScene) pointStandOnScene = dg::Ref<PointStandOnScene>(FindPointStandOnScene());
    if (!pointStandOnScene || lineStand - 1 < 0) return;
    --lineStand;
    StepTo();
}

void PlayerController::StepBack() {
    if (!pointStandOnScene) pointStandOnScene = dg::Ref<PointStandOnScene>(FindPointStandOnScene());
    // With maxLine 3 the last line is 2: from 1 the player steps to 2, and from 2 the test 3 >= 3
    // stops the step.
    if (!pointStandOnScene || lineStand + 1 >= pointStandOnScene->maxLine) return;
    ++lineStand;
    StepTo();
}

// Columns follow the same bounds as lines, with 0 as the leftmost.
void PlayerController::StepLeft() {
    if (!pointStandOnScene) pointStandOnScene = dg::Ref<PointStandOnScene>(FindPointStandOnScene());
    if (!pointStandOnScene || columStand - 1 < 0) return;
    --columStand;
    StepTo();
}

void PlayerController::StepRight() {
    if (!pointStandOnScene) pointStandOnScene = dg::Ref<PointStandOnScene>(FindPointStandOnScene());
    if (!pointStandOnScene || columStand + 1 >= pointStandOnScene->maxColum) return;
    ++columStand;
    StepTo();
}

namespace {
// The rig that carries the camera: the persistent VR root when there is one, else the camera's own object.
dg::Transform* CameraRig() {
    if (VRController* vr = VRController::instance.get()) return vr->transform();
    dg::Camera* cam = dg::Camera::main();
    return cam ? cam->transform() : nullptr;
}
} // namespace

void PlayerController::UpdateMainPlayerStand(Vector3 point) {
    dg::Transform* rig = CameraRig();
    if (!rig) return;
    // Adding the whole duration brings the old move to its target, so the new one starts from a
    // stand point and not from halfway. It must precede the read of the rig's position below.
    if (standMoving) AdvanceStand(standDuration); // the running move ends at once
    standFrom = rig->position();
    // Only x and z come from the point; the rig keeps its height.
    standTo = Vector3(point.x, standFrom.y, point.z);
    const float distance = Vector3::Distance(standFrom, standTo);
    // A distance of 3 at speed 1.5 takes 2 seconds. A speed of zero or less gives duration 0,
    // which the last line here completes at once.
    standDuration = speedPlayerMove > 0.f ? distance / speedPlayerMove : 0.f;
    standTime = 0.f;
    standMoving = true;
    ++standMoves;
    dg::Debug::Log("Player moves to stand point " + std::to_string(lineStand) + "," + std::to_string(columStand));
    if (standDuration <= 0.f) AdvanceStand(0.f);
}

void PlayerController::AdvanceStand(float dt) {
    if (!standMoving) return;
    dg::Transform* rig = CameraRig();
    if (!rig) {
        standMoving = false;
        return;
    }
    standTime += dt;
    // Half a second into a 2-second move gives 0.25. The cap at 1 keeps a long frame from
    // overshooting, and a zero duration counts as complete without dividing by it.
    const float f = standDuration > 0.f ? std::min(1.f, standTime / standDuration) : 1.f;
    const Vector3 at = Vector3::Lerp(standFrom, standTo, f);
    rig->set_position(at);
    // The player stands under the view: zombies walk to it and the shots start from it.
    const Vector3 own = transform()->position();
    // The player follows in x and z but keeps its own height, which may differ from the rig's.
    transform()->set_position(Vector3(at.x, own.y, at.z));
    if (f >= 1.f) {
        standMoving = false;
        dg::Debug::Log("Player stands at stand point " + std::to_string(lineStand) + "," + std::to_string(columStand));
    }
}

void PlayerController::Replay() {
    if (!pointStandOnScene) pointStandOnScene = dg::Ref<PointStandOnScene>(FindPointStandOnScene());
    if (Gameplay* battle = Gameplay::Find()) battle->StartInitBattle();
    if (PointStandOnScene* grid = pointStandOnScene.get()) {
        // The grid hands the player its default line and column first, so that StepTo then heads
        // for that point and not the last one used.
        grid->Replay();
        StepTo();
    }
}

} // namespace KelProject
