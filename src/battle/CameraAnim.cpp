/*
 * Plays camera animations chosen by a PosCamAnim code. The code becomes a key through KeyOf, and
 * the key becomes a clip name through nameAnim, which the Animation component on the same object
 * then plays. The table is filled in Start, or by the first PlayCamAnim that comes earlier.
 */
#include "battle/CameraAnim.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "game/KelSystem.h"

namespace KelProject {

void CameraAnim::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(CameraAnim);

void CameraAnim::FillNames() {
    nameAnim = {
        {"RockyCenter", "Z_Boss_0001_Attack_ThowStone_0001"}, {"RockyLeft", "Z_Boss_0001_Attack_LHand_0001"},
        {"RockyRight", "Z_Boss_0001_Attack_RHand_0001"},      {"RockyDead", "Cam_Z_Boss_0001_Die_0001"},
        {"GrenadeExplose", "CamThrowGrenade_0001"},           {"PlayerLose", "Cam_PlayerLose_0001"},
        {"PhatTest", "Cam_Guns_ManyBullet_Loop_0001"},        {"TrollHowl", "Cam_ZBoss02_Idle_0002"},
        {"TrollAttack", "Cam_ZBoss02_Attack_0002"},           {"TrollPowAttack", "Cam_ZBoss02_Attack_0001"},
        {"ButcherRun", "Cam_XM1014_Shoot_0001"},
    };
}

void CameraAnim::Start() { FillNames(); }

// Each key returned here must also stand in FillNames, since PlayCamAnim looks up the clip by it.
// A code without a case gives the empty key, which PlayCamAnim ignores.
const char* CameraAnim::KeyOf(PosCamAnim code) {
    switch (code) {
    case PosCamAnim::BossCenter: return "RockyCenter";
    case PosCamAnim::BossLeft: return "RockyLeft";
    case PosCamAnim::BossRight: return "RockyRight";
    case PosCamAnim::BossDead: return "RockyDead";
    case PosCamAnim::GrenadesExplosion: return "GrenadeExplose";
    case PosCamAnim::PlayerLose: return "PlayerLose";
    case PosCamAnim::phatTest: return "PhatTest";
    case PosCamAnim::TrollHowl: return "TrollHowl";
    case PosCamAnim::TrollAttack: return "TrollAttack";
    case PosCamAnim::TrollPowAttack: return "TrollPowAttack";
    case PosCamAnim::ButcherRun: return "ButcherRun";
    default: return "";
    }
}

void CameraAnim::PlayCamAnim(PosCamAnim posBehit) {
    const KelSystem* system = KelSystem::instance.get();
    // A system whose cameraAnim is unset blocks the call, but with no system at all the animation
    // still plays.
    if (system && !system->cameraAnim) return;
    if (nameAnim.empty()) FillNames();
    const std::string key = KeyOf(posBehit);
    if (key.empty()) return;
    // Recorded before the component is looked up, so a request counts even when there is no
    // Animation to play it.
    lastKey = key;
    ++played;
    dg::Animation* player = GetComponent<dg::Animation>();
    if (!player) return;
    player->set_wrapMode(dg::WrapMode::Default);
    player->Play(nameAnim[key]);
}

// Looks only for clips listed in nameAnim, so it answers false while the table is still empty.
bool CameraAnim::isPlayingAnim() const {
    const dg::Animation* player = GetComponent<dg::Animation>();
    if (!player) return false;
    for (const auto& [key, clip] : nameAnim)
        if (player->IsPlaying(clip)) return true;
    return false;
}

// Changes every state the component has, not just the one playing; PlayCamAnim does not set the
// speed back.
void CameraAnim::SetAnimationSpeed(float speed) {
    if (dg::Animation* player = GetComponent<dg::Animation>())
        for (const auto& s : player->states())
            if (s) s->set_speed(speed);
}

// Plays the PhatTest clip directly, past the cameraAnim check and without touching lastKey or
// played.
void CameraAnim::SimulatePlayCamAnim() {
    if (dg::Animation* player = GetComponent<dg::Animation>()) player->Play("Cam_Guns_ManyBullet_Loop_0001");
}

} // namespace KelProject
