// The gun rig's clip playback (cross-fade lengths and speeds by fixed rules), the muzzle flash and its colour,
// the bullet trails and the gun sounds.
#include <algorithm>
#include <charconv>
#include <string_view>

#include "battle/GunController.h"
#include "battle_view/GunNumberController.h"
#include "battle_view/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "engine/util/Random.h"
#include "foundation/DeviceInfo.h"
#include "front_end/VRController.h"
#include "front_end/VRInput.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

namespace {

// The state's clip length in seconds; null state when the player or the clip is missing.
dg::AnimationState* Clip(const dg::Ref<dg::Animation>& player, std::string_view name, float& length) {
    // On a null return `length` is left as it was, which is why callers start it at 0. A gun
    // lacking a clip simply skips that animation.
    dg::Animation* anim = player.get();
    if (!anim) return nullptr;
    dg::AnimationState* state = anim->GetState(name).get();
    if (!state || !state->clip()) return nullptr;
    length = state->length();
    return state;
}

// A one-shot starts from its beginning even when its last play has not faded out yet.
void CrossFadeFromStart(dg::Animation& anim, dg::AnimationState& state, float fade) {
    // A cross-fade to a clip that is still playing would not rewind it, so rapid shots would show
    // only the first one. Loops are left running, since a restart would make them jump.
    if (state.wrapMode() != dg::WrapMode::Loop && anim.IsPlaying(state.name())) anim.Stop(state.name());
    anim.CrossFade(state.name(), fade);
}

bool PerformanceLow() { return DeviceInfo::instance().performanceLevel == DeviceInfo::PerformanceLevel::Low; }

} // namespace

// ---- hands and gun ----------------------------------------------------------------------------------------

namespace {

// The one-shot rule of hands and gun; `handRule` keeps a shoot-start clip only sped up, never slowed down.
void PlayOneShot(dg::Animation& anim, dg::AnimationState& state, std::string_view name, std::string_view prefix,
                 float length, float fireInterval, float animSpeed, bool handRule) {
    const std::string reload = std::string(prefix) + "Reload";
    // Clips of 0.2 s or less start without a blend, which would swallow much of them: a 0.15 s
    // clip gets 0, a 0.5 s clip 0.1. The reload blends at any length.
    const float fade = (name == reload || length > 0.2f) ? 0.1f : 0.f;
    // The time the clip takes at animSpeed; a speed of zero or less falls back to the plain
    // length, which avoids the division.
    const float scaled = animSpeed > 0.f ? length / animSpeed : length;
    if (name == std::string(prefix) + "ShootIdle") {
        CrossFadeFromStart(anim, state, fade);
        state.set_speed(animSpeed);
    } else if (name == std::string(prefix) + "ShootStart") {
        // The shoot-start clip is fitted into one fire interval.
        const bool tooLong = fireInterval < scaled;
        // A clip that has to be squeezed gets no blend, so none of the short interval is lost to
        // fading.
        CrossFadeFromStart(anim, state, tooLong ? 0.f : fade);
        // The formula comes down to length / fireInterval. A 0.3 s clip at animSpeed 1.5 takes 0.2
        // s; with a 0.1 s interval the speed becomes 1.5 * 0.2 / 0.1 = 3 and the clip lasts 0.1 s.
        // With a 0.4 s interval the gun's clip slows to 0.75 and fills it, while the hand's stays
        // at 1.5. A zero interval takes the else branch, so nothing is divided by it.
        if ((tooLong || !handRule) && fireInterval > 0.f) state.set_speed(animSpeed * scaled / fireInterval);
        else state.set_speed(animSpeed);
    } else if (name == std::string(prefix) + "ChangeGunUp") {
        // Bringing the gun up starts by a hard cut from its first frame, with no blend from the
        // clip before.
        anim.set_wrapMode(dg::WrapMode::Default);
        if (anim.IsPlaying(name)) anim.Stop(name);
        anim.Play(name);
    } else {
        // Other clips keep whatever speed their state has; gunAnimSpeed is applied to the shooting
        // clips only.
        CrossFadeFromStart(anim, state, fade);
    }
    // Undoes the player-wide Loop that PlayLooping leaves behind.
    anim.set_wrapMode(dg::WrapMode::Default);
}

void PlayLooping(dg::Animation& anim, dg::AnimationState& state, std::string_view name, std::string_view prefix,
                 float length, float animSpeed) {
    // A short loop blends over half its length, so the blend ends within the first pass: 0.12 s
    // gives 0.06 s, while anything above 0.2 s gives 0.2 s.
    const float fade = name == std::string(prefix) + "Reload" ? 0.1f : length > 0.2f ? 0.2f : length * 0.5f;
    anim.set_wrapMode(dg::WrapMode::Loop);
    if (name == std::string(prefix) + "ShootStart" || name == std::string(prefix) + "ShootIdle") {
        anim.CrossFade(name, fade);
        state.set_speed(animSpeed);
    } else if (anim.IsPlaying(std::string(prefix) + "ChangeGunUp")) {
        // While the gun is still coming up, the loop takes over almost at once. The player is in
        // Default mode just for that cross-fade and goes back to Loop for the clips that follow.
        anim.set_wrapMode(dg::WrapMode::Default);
        anim.CrossFade(name, 0.03f);
        anim.set_wrapMode(dg::WrapMode::Loop);
    } else {
        anim.CrossFade(name, fade);
    }
}

} // namespace

// fireRate is in milliseconds and the clip rules work in seconds, so 120 becomes an interval of
// 0.12.
void GunController::PlayHandAnimation(const std::string& name) {
    float length = 0.f;
    if (dg::AnimationState* s = Clip(handAnimation, name, length))
        PlayOneShot(*handAnimation, *s, name, "Hand", length, static_cast<float>(fireRate) / 1000.f, gunAnimSpeed, true);
}

// Same path as the hands, but with handRule off: the gun's shoot-start clip is also slowed down to
// fill a long fire interval.
void GunController::PlayGunAnimation(const std::string& name) {
    float length = 0.f;
    if (dg::AnimationState* s = Clip(gunAnimation, name, length))
        PlayOneShot(*gunAnimation, *s, name, "Gun", length, static_cast<float>(fireRate) / 1000.f, gunAnimSpeed, false);
}

void GunController::PlayHandAnimationLoop(const std::string& name) {
    float length = 0.f;
    if (dg::AnimationState* s = Clip(handAnimation, name, length)) PlayLooping(*handAnimation, *s, name, "Hand", length, gunAnimSpeed);
}

void GunController::PlayGunAnimationLoop(const std::string& name) {
    float length = 0.f;
    if (dg::AnimationState* s = Clip(gunAnimation, name, length)) PlayLooping(*gunAnimation, *s, name, "Gun", length, gunAnimSpeed);
}

void GunController::PlayCamAnimation(const std::string& name) {
    float length = 0.f;
    dg::AnimationState* s = Clip(CameraAnimationShake, name, length);
    if (!s) return;
    // Unlike the hands and gun, the camera clip is not stopped first, so a shot during a running
    // shake blends on instead of snapping the view back.
    CameraAnimationShake->CrossFade(name, length > 0.2f ? 0.2f : 0.05f);
    if (name == "AnimCamShotStart" || name == "AnimCamShot") s->set_speed(gunAnimSpeed);
    CameraAnimationShake->set_wrapMode(dg::WrapMode::Default);
}

void GunController::PlayCamAnimationLoop(const std::string& name) {
    float length = 0.f;
    dg::AnimationState* s = Clip(CameraAnimationShake, name, length);
    if (!s) return;
    CameraAnimationShake->CrossFade(name, length > 0.2f ? 0.2f : length * 0.5f);
    if (name == "AnimCamShotStart" || name == "AnimCamShot") s->set_speed(gunAnimSpeed);
    CameraAnimationShake->set_wrapMode(dg::WrapMode::Loop);
}

void GunController::PlayGrenadeAnimation(const std::string& name) {
    float length = 0.f;
    // The lookup serves only as a check that the player and clip exist; the fade is the same for
    // every length.
    if (Clip(grenadeAnimation, name, length)) grenadeAnimation->CrossFade(name, 0.05f);
}

namespace {

void QueueLastHit(dg::Ref<dg::Animation>& player, const std::string& name, bool longFade, float speed, bool shootClip) {
    float length = 0.f;
    if (!Clip(player, name, length)) return;
    player->set_wrapMode(dg::WrapMode::Loop);
    // The clip is queued behind what is playing, and the queue hands back a state of its own. The
    // speed is set on that state, so the normal one keeps its speed.
    auto clone = player->CrossFadeQueued(name, longFade ? 0.2f : 0.1f);
    if (clone && shootClip) clone->set_speed(speed);
}

} // namespace

void GunController::PlayHandSetLastHit(const std::string& name) {
    float length = 0.f;
    // Called only for the length that picks the fade. A missing clip leaves 0 here, and
    // QueueLastHit then does its own check and returns.
    Clip(handAnimation, name, length);
    QueueLastHit(handAnimation, name, length > 0.2f && name != "HandReload", gunAnimSpeed,
                 name == "HandShootStart" || name == "HandShootIdle");
}

void GunController::PlayGunSetLastHit(const std::string& name) {
    float length = 0.f;
    Clip(gunAnimation, name, length);
    QueueLastHit(gunAnimation, name, length > 0.2f && name != "GunReload", gunAnimSpeed,
                 name == "GunShootStart" || name == "GunShootIdle");
}

void GunController::PlayCamSetLastHit(const std::string& name) {
    float length = 0.f;
    Clip(CameraAnimationShake, name, length);
    // The camera has no reload clip to except, so length alone decides between the 0.2 s and the
    // 0.1 s fade.
    QueueLastHit(CameraAnimationShake, name, length > 0.2f, gunAnimSpeed, name == "AnimCamShotStart" || name == "AnimCamShot");
    dg::Debug::Log("last hit");
}

void GunController::SetLastHit() {
    ++lastHits;
    dg::Debug::Log("last cai gi hit");
}

// ---- the muzzle flash -------------------------------------------------------------------------------------

void GunController::PlayFireEffect(const std::string& flash) {
    // The scene flash comes before the flame check, so flame guns still light the surroundings
    // although they have no muzzle flash. Low-end devices skip it.
    if (dg::ParticleSystem* scene = EnviromentFlashEffect.get(); scene && !PerformanceLow()) scene->Play();
    if (gunType() == GunType::Flame) return;
    auto play = [this](std::size_t i) {
        if (i < effectFire.size() && effectFire[i]) effectFire[i]->Play();
    };
    if (flash == "ef2" || flash == "ef3" || flash == "ef4") {
        // The digit in the name gives the slot: "ef2" is '2' - '1' = 1, the second entry. The
        // comparison above guarantees that the third character exists. Any other name falls
        // through to slot 0.
        play(static_cast<std::size_t>(flash[2] - '1'));
        // The parent is shared by the flashes and may still hold the random turn of an earlier
        // "ef1", so it is set upright.
        if (effectParent) effectParent->transform()->set_localRotation(dg::Quaternion::identity());
        return;
    }
    play(0);
    // The star-shaped flash turns by a quarter at random, so that shots in a row do not look alike.
    const int k = dg::Random::Range(0, 4);
    // The turn is about the z axis: k = 3 gives 270 degrees.
    if (effectParent) effectParent->transform()->set_localRotation(dg::Quaternion::Euler(0.f, 0.f, 90.f * static_cast<float>(k)));
}

void GunController::SetEFShootColor(const std::string& colorData) {
    // The flash is looked up by its object name under the muzzle point; renaming it in the
    // template would silently turn colouring off.
    dg::Transform* flash = obFire ? obFire->transform()->Find("ZB_EF_Shoot_0001") : nullptr;
    if (!flash) return;
    dg::Color color = dg::Color::white();
    if (!colorData.empty()) {
        std::vector<std::string_view> parts;
        // Each pass cuts the text before the next colon and moves past it; the piece after the
        // last colon is added below. "255:128:0:255" gives four parts. They are views into
        // colorData, so they must not outlive this call.
        std::string_view rest = colorData;
        for (std::size_t at; (at = rest.find(':')) != std::string_view::npos; rest.remove_prefix(at + 1))
            parts.push_back(rest.substr(0, at));
        parts.push_back(rest);
        // Any other number of parts keeps the white set above. The fourth part is required but not
        // used.
        if (parts.size() == 4) {
            float rgb[3] = {1.f, 1.f, 1.f};
            for (int i = 0; i < 3; ++i) {
                // A part that does not parse leaves v at 255, so that channel stays full. "128"
                // becomes about 0.5.
                float v = 255.f;
                std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), v);
                rgb[i] = v / 255.f;
            }
            color = dg::Color(rgb[0], rgb[1], rgb[2], 1.f);
        }
    }
    for (int i = 0; i < flash->childCount(); ++i) {
        auto* ps = flash->GetChild(i)->gameObject()->GetComponent<dg::ParticleSystem>();
        if (!ps) continue;
        // Each particle system keeps its own authored alpha; only red, green and blue are
        // replaced. Systems deeper than the flash's direct children are not reached.
        const float alpha = ps->main.startColor.colorMin.a;
        ps->main.startColor = dg::MinMaxGradient(dg::Color(color.r, color.g, color.b, alpha));
    }
}

void GunController::ApplySkin() {
    // The skinned trails and colours of the skin rows have no authored templates yet: every gun takes the
    // plain tracer and a white flash.
    if (dg::GameObject* env = dg::GameObject::Find("Env_Particles"))
        EnviromentFlashEffect = env->GetComponent<dg::ParticleSystem>();
    SetEFShootColor(std::string());
    MakeGunNumCounter();
}

void GunController::MakeGunNumCounter() {
    const VRController* vr = VRController::instance.get();
    // Needs the muzzle point, since the counter hangs under it and moves with the gun.
    if (!vr || vr->InputType != VRInput::InputType::Occulus || !obFire) return;
    // One counter on the gun in hand: a switch brings another clip, and the counter builds its strip at its start.
    if (GunNumCounter* old = gunNumCounter.get()) dg::Destroy(old->gameObject());
    // Cleared before the template is loaded, so a failed load leaves no reference to the counter
    // just destroyed.
    gunNumCounter = nullptr;
    auto canvas = dg::Template::Load(GUN_NUM_CANVAS);
    if (!canvas) {
        dg::Debug::LogError(std::string("GunController: the bullet counter ") + GUN_NUM_CANVAS + " is missing");
        return;
    }
    dg::GameObject* made = dg::Instantiate(canvas, obFire->transform());
    made->transform()->set_localPosition(dg::Vector3::zero());
    made->transform()->set_localRotation(dg::Quaternion::identity());
    // The template's own scale is kept: it sizes the strip (one unit long) to the gun.
    gunNumCounter = dg::Ref<GunNumCounter>(made->GetComponent<GunNumCounter>());
}

// ---- trails -----------------------------------------------------------------------------------------------

dg::GameObject* GunController::SpawnMyTrail(dg::Vector3 position) {
    // The active flag is the pool's only bookkeeping: a switched-off trail is free. The pool
    // therefore grows only when all its trails are on screen at once, and entries whose object is
    // gone are passed over.
    for (auto& pooled : trailPool_) {
        if (pooled && !pooled->activeSelf()) {
            pooled->transform()->set_position(position);
            pooled->SetActive(true);
            return pooled.get();
        }
    }
    // A missing template yields null, which callers have to check.
    auto tmpl = dg::Template::Load(myTrail);
    dg::GameObject* made = tmpl ? dg::Instantiate(tmpl, position, dg::Quaternion::identity()) : nullptr;
    if (made) trailPool_.emplace_back(made);
    return made;
}

dg::GameObject* GunController::SpawnSmokeTrail(dg::Vector3 position) { return SpawnMyTrail(position); }

void GunController::Despawn(dg::GameObject* trail) {
    // Switching the object off is what returns it to the pool; it is not destroyed.
    if (trail) trail->SetActive(false);
}

void GunController::AutoAimEffectMove(ZombiePartDetectOnHit*, dg::Vector3 des) {
    // Without a muzzle point the tracer starts at the rig's own position.
    dg::Vector3 from = obFire ? obFire->transform()->position() : transform()->position();
    dg::GameObject* trail = SpawnMyTrail(from);
    if (!trail) return;
    // Both ends are written on every use, because a trail from the pool still holds the line of
    // its last shot.
    if (auto* line = trail->GetComponent<dg::LineRenderer>()) line->SetPositions({from, des});
    // The life is copied into the entry, so a change of tracerLife affects later tracers only.
    tracers_.push_back({trail, tracerLife});
}

void GunController::SmokeTrailEffectMove(dg::Vector3 destination) { AutoAimEffectMove(nullptr, destination); }

void GunController::UpdateTracers() {
    // Game time, so tracers linger in slow motion. With steps of 0.025 s a life of 0.06 goes to
    // 0.035, 0.01 and -0.015, and the trail disappears in the third step.
    const float dt = dg::Time::deltaTime();
    for (auto& t : tracers_) {
        t.left -= dt;
        if (t.left <= 0.f) Despawn(t.object.get());
    }
    // Erased after the loop, once the expired trails are switched off; an entry dropped earlier
    // would leave its line on screen and its object never free again. Entries whose object was
    // destroyed go too.
    std::erase_if(tracers_, [](const Tracer& t) { return t.left <= 0.f || !t.object; });
}

// ---- sounds -----------------------------------------------------------------------------------------------

void GunController::PlaySoundShoot() { SoundManager::instance()->GunShoot(this); }
void GunController::PlaySoundShootStart() { SoundManager::instance()->GunShootStart(this); }
void GunController::PlaySoundShootEnd() { SoundManager::instance()->GunShootEnd(this); }
// Unlike the shot sounds, the reload's source is kept, so the running sound can still be reached
// through soundReload.
void GunController::PlayReloadSound() { soundReload = SoundManager::instance()->GunReload(this); }

void GunController::SimulateFire() { PlayFireEffect(gunLoader ? gunLoader->FlashEffect : std::string()); }

} // namespace KelProject
