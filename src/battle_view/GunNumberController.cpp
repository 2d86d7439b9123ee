/*
 * Draws the bullets left in the held gun's clip in two ways: an arc of slices at the pointer's
 * reticle and a framed row of bars. Both build geometry for the full clip once and then show a
 * count by handing the mesh a part of the stored index list, so the vertices stay untouched
 * between shots. Gun events bring new counts and start or stop a reload timer, which the frame
 * updates turn into a growing fill. The arc draws shots once a frame, whereas the bars redraw on
 * the event itself.
 */
#include "battle_view/GunNumberController.h"

#include <algorithm>
#include <cmath>

#include "battle/GunController.h"
#include "battle/PlayerController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/util/Numbers.h"
#include "foundation/CDebug.h"
#include "front_end/OvrRaycastSystem.h"
#include "front_end/VRButton.h"
#include "front_end/VRController.h"
#include "front_end/VRInput.h"
#include "front_end/VRSprite.h"
#include "game/KelSystem.h"

namespace KelProject {

void GunNumberController::Describe(dg::Fields& f) {
    f.Field("clip",           &GunNumberController::clip)
     .Field("reticle",        &GunNumberController::reticle)
     .Field("lookSpite",      &GunNumberController::lookSpite)
     .Field("clipAngle",      &GunNumberController::clipAngle)
     .Field("clipBeginAngle", &GunNumberController::clipBeginAngle)
     .Field("bulletMargin",   &GunNumberController::bulletMargin)
     .Field("marginLimit",    &GunNumberController::marginLimit)
     .Field("normalColor",    &GunNumberController::normalColor)
     .Field("redColor",       &GunNumberController::redColor)
     .Field("followPointer",  &GunNumberController::followPointer);
}

void GunNumCounter::Describe(dg::Fields& f) {
    f.Field("clip",         &GunNumCounter::clip)
     .Field("bg",           &GunNumCounter::bg)
     .Field("height",       &GunNumCounter::height)
     .Field("bulletColor",  &GunNumCounter::bulletColor)
     .Field("bulletMargin", &GunNumCounter::bulletMargin)
     .Field("border",       &GunNumCounter::border)
     .Field("gap",          &GunNumCounter::gap)
     .Field("firstTime",    &GunNumCounter::firstTime);
}

DG_REGISTER_COMPONENT(GunNumberController);
DG_REGISTER_COMPONENT(GunNumCounter);

namespace {

constexpr float kPi = dg::Mathf::PI;

// Runs from 0 to 1 with a slow start: p = 0.5 gives about 0.29. Used for slice borders, it makes
// the first bullets narrow and the last ones wide.
float SineEaseIn(float p) { return std::sin((p - 1.f) * kPi / 2.f) + 1.f; }
using Mathf = dg::Mathf;

KelSystem* System() { return KelSystem::instance.get(); }

GunController* HeldGun() {
    KelSystem* system = System();
    PlayerController* player = system ? system->player.get() : nullptr;
    return player ? player->gun.get() : nullptr;
}

// The reload fill: the part of the clip refilled so far, in whole bullets. A zero length fills at once.
std::int32_t ReloadFill(float& timer, float duration, std::int32_t clipSize) {
    // Advances the caller's timer and stops it at the duration, which ends the callers' "timer <
    // duration" test. With a clip of 30, 1.03 s of a 2 s reload is 15.45 and shows 15 bullets.
    timer = std::min(timer + dg::Time::deltaTime(), duration);
    return dg::FloatToIntTrunc(Mathf::Clamp01(duration > 0.f ? timer / duration : 1.f) * static_cast<float>(clipSize));
}

void SetColor(dg::MeshRenderer* r, dg::Color c) {
    if (!r) return;
    if (auto m = r->sharedMaterial()) m->set_color(c);
}

// Reuses the mesh the caller holds and makes one on the first call, adding a MeshFilter where the
// object has none. Returns null without a renderer.
dg::Mesh* OwnMesh(dg::MeshRenderer* r, std::shared_ptr<dg::Mesh>& mesh) {
    if (!r) return nullptr;
    auto* filter = r->GetComponent<dg::MeshFilter>();
    if (!filter) filter = r->gameObject()->AddComponent<dg::MeshFilter>();
    if (!mesh) mesh = std::make_shared<dg::Mesh>();
    filter->set_mesh(mesh);
    return mesh.get();
}

// The drawn part of a list of indices: count bullets of `per` indices from the start or from the end.
std::vector<int> Part(const std::vector<int>& all, std::int32_t count, int per, bool fromEnd) {
    // A negative count draws nothing and one above the clip draws the full list. For 6 bullets of
    // 3 indices, count 2 takes 6 of the 18: the last two bullets with fromEnd, otherwise the first
    // two.
    const std::size_t n = std::min(all.size(), static_cast<std::size_t>(std::max(count, 0)) * per);
    return fromEnd ? std::vector<int>(all.end() - static_cast<std::ptrdiff_t>(n), all.end())
                   : std::vector<int>(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
}

} // namespace

BulletArc MakeBulletArc(std::int32_t n, float spanDegrees, float beginQuarters, float bulletMargin, float marginLimit) {
    BulletArc arc;
    const float span = spanDegrees * kPi / 180.f;
    // The start is given in quarters of the span itself: 90 degrees with beginQuarters 2 starts at
    // 45. Angles run from the y axis towards x. With n at zero or below the loop is skipped and
    // the arc is empty.
    const float offset = span * beginQuarters * 0.25f;
    for (std::int32_t b = 1; b <= n; ++b) {
        const float a0 = span * SineEaseIn(static_cast<float>(b - 1) / n) + offset;
        const float a1 = span * SineEaseIn(static_cast<float>(b) / n) + offset;
        // The gap is a share of the slice, capped by a limit that scales with the span. For 90
        // degrees and 2 bullets the first slice is about 26.4 degrees; a margin of 0.1 asks for
        // 2.6, but a marginLimit of 4 allows 4 x 90 / 360 = 1.
        const float gapAngle = std::min(span * marginLimit / 360.f, bulletMargin * (a1 - a0));
        const float end = a1 - gapAngle;
        arc.vertices.push_back({std::sin(a0), std::cos(a0), 0.f});
        arc.vertices.push_back({std::sin(end), std::cos(end), 0.f});
        arc.vertices.push_back({0.f, 0.f, 0.f});
        arc.uv.push_back({std::sin(a0) * 0.5f + 0.5f, std::cos(a0) * 0.5f + 0.5f});
        arc.uv.push_back({std::sin(end) * 0.5f + 0.5f, std::cos(end) * 0.5f + 0.5f});
        arc.uv.push_back({0.5f, 0.5f});
        for (int k = 0; k < 3; ++k) arc.indices.push_back(3 * (b - 1) + k);
        arc.from.push_back(a0);
        arc.to.push_back(end);
    }
    return arc;
}

// ---- the reticle arc -------------------------------------------------------------------------------------

void GunNumberController::Start() {
    // Leaves before registering or building a mesh, so with this input type no event reaches the
    // arc and OnDestroy finds no bus to unregister from.
    if (VRInput::inputType == VRInput::InputType::Occulus) {
        set_enabled(false);
        return;
    }
    if (KelSystem* system = System(); system && system->eventBus) {
        bus_ = system->eventBus;
        system->eventBus->Register(this, &GunNumberController::OnPlayerEvent);
        system->eventBus->Register(this, &GunNumberController::OnGunEvent);
    }
    // A battle view made after the player came: take the player now.
    if (KelSystem* system = System(); system && system->player) {
        if (clip) clip->set_enabled(true);
        CreateMesh();
        if (GunController* gun = HeldGun()) UpdateBullets(gun->curBullet());
    }
}

void GunNumberController::OnDestroy() {
    if (auto bus = bus_.lock()) {
        bus->Unregister(this, &GunNumberController::OnPlayerEvent);
        bus->Unregister(this, &GunNumberController::OnGunEvent);
    }
}

void GunNumberController::CreateMesh() {
    const GunController* gun = HeldGun();
    clipSize_ = gun ? std::max(gun->clipSize, 0) : 0;
    BulletArc arc = MakeBulletArc(clipSize_, clipAngle, clipBeginAngle, bulletMargin, marginLimit);
    indices = arc.indices;
    dg::Mesh* m = OwnMesh(clip.get(), mesh);
    if (!m) return;
    // Emptied before the vertices change: with a smaller clip, the old indices would point past
    // the end of the new vertex list.
    m->set_triangles({});
    m->set_vertices(std::move(arc.vertices));
    m->set_uv(std::move(arc.uv));
    m->set_triangles(indices);
    m->RecalculateBounds();
}

// Draws from the end of the list, so shots eat the arc from its beginning: with 4 of 6 left,
// bullets 3 to 6 remain. UpdateInvBullets draws from the start instead, so a reload fills the
// slices in order. Both drop a waiting count.
void GunNumberController::UpdateBullets(std::int32_t numBullet, float) {
    pendingBullets_ = -1;
    if (mesh) mesh->set_triangles(Part(indices, numBullet, 3, true));
}

void GunNumberController::UpdateInvBullets(std::int32_t numBullet) {
    pendingBullets_ = -1;
    if (mesh) mesh->set_triangles(Part(indices, numBullet, 3, false));
}

// A waiting count is reported before LateUpdate has drawn it, limited to the clip: 40 waiting on a
// clip of 30 gives 30.
std::int32_t GunNumberController::shownBullets() const {
    if (!mesh) return 0;
    if (pendingBullets_ >= 0)
        return static_cast<std::int32_t>(std::min(indices.size() / 3, static_cast<std::size_t>(pendingBullets_)));
    return static_cast<std::int32_t>(mesh->triangles().size() / 3);
}

void GunNumberController::OnPlayerEvent(EventBus::PlayerEvent& e) {
    using R = EventBus::PlayerEvent::Reason;
    if (e.reason == R::PlayerNew) {
        if (clip) clip->set_enabled(true);
        CreateMesh();
        // The player's ray keeps ending at the pointer's own reticle, which this arc follows a frame behind:
        // ending it here would aim every shot where the pointer was a frame ago.
        UpdateBullets(0);
    } else if (e.reason == R::PlayerDestroy) {
        if (clip) clip->set_enabled(false);
    }
}

void GunNumberController::OnGunEvent(EventBus::GunEvent& e) {
    using S = EventBus::GunEvent::State;
    if (e.state == S::Shoot || e.state == S::Init) {
        GunController* gun = HeldGun();
        // The gun in hand may change (or load) after the player came: the arc follows its clip. Compared as
        // CreateMesh keeps it, so a clip size below zero does not rebuild the arc on every shot.
        if (gun && std::max(gun->clipSize, 0) != clipSize_) CreateMesh();
        // A burst fires many shots a frame and only the frame's last count is ever drawn: the arc takes it in
        // LateUpdate, once a frame, rather than rebuilding its triangle list on every shot.
        pendingBullets_ = std::max(gun ? gun->curBullet() : 0, 0);
    } else if (e.state == S::StartReload) {
        timer = 0.f;
        duration = e.time;
    } else if (e.state == S::Reloaded) {
        duration = 0.f;
    }
}

// The first matching case wins: hidden cursor, no cursor control, no player, paused or finished,
// then normal play. The case without control tints the reticle red and leaves the arc as it was.
void GunNumberController::UpdateReticle() {
    KelSystem* system = System();
    dg::MeshRenderer* r = reticle.get();
    dg::MeshRenderer* arc = clip.get();
    if (!system || !system->CursorDisplay()) {
        if (r) r->set_enabled(false);
        if (arc) arc->set_enabled(false);
        return;
    }
    if (r) r->set_enabled(true);
    if (!system->CursorControl()) {
        SetColor(r, redColor);
        return;
    }
    if (!system->player) {
        SetColor(r, normalColor);
        if (arc) arc->set_enabled(false);
        return;
    }
    if (system->pauseMenuOpened || system->isGameFinished()) {
        if (arc) arc->set_enabled(false);
        SetColor(r, normalColor);
        return;
    }
    if (arc) arc->set_enabled(true);
    SetColor(r, dg::Color(normalColor.r, normalColor.g, normalColor.b, 0.75f));
    const GunController* gun = HeldGun();
    const bool full = gun && gun->curBullet() >= gun->clipSize;
    SetColor(arc, full ? dg::Color(normalColor.r, normalColor.g, normalColor.b, 0.75f) : normalColor);
}

void GunNumberController::Follow() {
    if (!followPointer) return;
    // The pointer lives with the VR rig across loads: looked for again only once it is gone or switched off (a
    // search walks every object of the scene, each frame, and grew with the crowd).
    if (!pointer_ || !pointer_->gameObject()->activeInHierarchy()) pointer_ = dg::FindObjectOfType<OvrRaycastSystem>();
    OvrRaycastSystem* pointer = pointer_.get();
    const dg::Camera* camera = dg::Camera::main();
    if (!pointer || !pointer->reticle || !camera) return;
    // On the pointer's reticle, facing the eye, the size it has at its distance.
    const dg::Vector3 at = pointer->reticle->position();
    transform()->set_position(at);
    transform()->set_rotation(camera->transform()->rotation());
    const float d = dg::Vector3::Distance(at, camera->transform()->position());
    // Scaling with distance keeps the apparent size constant: 0.09 at distance 2 and 0.45 at
    // distance 10.
    transform()->set_localScale(dg::Vector3::one() * (0.045f * d));
}

void GunNumberController::LateUpdate() {
    // The waiting shot count is drawn first, so during a reload the fill at the end of this method
    // replaces it in the same frame.
    if (pendingBullets_ >= 0) UpdateBullets(pendingBullets_);
    Follow();
    UpdateReticle();
    if (VRSprite* look = lookSpite.get()) {
        look->fill = Mathf::Clamp01(VRButton::timerOver) * 360.f;
        look->apply();
    }
    KelSystem* system = System();
    if (system && system->player && timer < duration) UpdateInvBullets(ReloadFill(timer, duration, clipSize_));
}

// ---- the gun's own counter -------------------------------------------------------------------------------

void GunNumCounter::Start() {
    if (KelSystem* system = System(); system && system->eventBus) {
        bus_ = system->eventBus;
        system->eventBus->Register(this, &GunNumCounter::OnGunEvent);
    }
    CreateMesh();
}

void GunNumCounter::OnDestroy() {
    if (auto bus = bus_.lock()) bus->Unregister(this, &GunNumCounter::OnGunEvent);
}

void GunNumCounter::CreateMesh() {
    const GunController* gun = HeldGun();
    clipSize_ = gun ? std::max(gun->clipSize, 0) : 0;
    CDebug::Log("rec " + std::to_string(gun ? gun->gunID : 0) + " " + std::to_string(clipSize_));
    // Bullet borders along a row of length 1, wide at first and narrow at the end. For a clip of 4
    // they are 0, 0.4375, 0.75, 0.9375 and 1.
    auto q = [n = clipSize_](std::int32_t i) {
        const float t = n > 0 ? static_cast<float>(i) / n : 0.f;
        return t * (2.f - t);
    };
    std::vector<dg::Vector3> v;
    indices.clear();
    for (std::int32_t i = 1; i <= clipSize_; ++i) {
        const float x0 = q(i - 1);
        // The gap is a share of the bar's width, at most 0.01. In a clip of 4 with a margin of
        // 0.1, the first bar asks for 0.044, gets 0.01 and ends at 0.4275.
        const float x1 = q(i) - std::clamp((q(i) - q(i - 1)) * bulletMargin, 0.f, 0.01f);
        const int k = 4 * (i - 1);
        v.insert(v.end(), {{x0, 0.f, 0.f}, {x1, 0.f, 0.f}, {x0, height, 0.f}, {x1, height, 0.f}});
        // Two triangles make a bar, which is why this class passes 6 indices per bullet to Part.
        indices.insert(indices.end(), {k, k + 1, k + 2, k + 2, k + 1, k + 3});
    }
    if (dg::Mesh* m = OwnMesh(clip.get(), mesh)) {
        m->set_triangles({});
        m->set_vertices(std::move(v));
        m->set_triangles(indices);
        m->RecalculateBounds();
    }
    std::shared_ptr<dg::Mesh> frame;
    if (dg::Mesh* m = OwnMesh(bg.get(), frame)) {
        // The outer edge lies border + gap outside the bars and the inner edge lies gap outside.
        // With border 0.02 and gap 0.03 the frame runs from -0.05 to 1.05 around an opening from
        // -0.03 to 1.03. Vertices 0 to 7 form the bottom and top strips; 8 to 11 are the inner
        // corners that close the sides.
        const float o = border + gap, r = 1.f + border + gap;
        m->set_triangles({});
        m->set_vertices({{-o, -o, 0}, {r, -o, 0}, {-o, -gap, 0}, {r, -gap, 0}, {-o, height + gap, 0},
                         {r, height + gap, 0}, {-o, height + gap + border, 0}, {r, height + gap + border, 0},
                         {-gap, -gap, 0}, {1 + gap, -gap, 0}, {-gap, height + gap, 0}, {1 + gap, height + gap, 0}});
        m->set_triangles({0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7, 2, 8, 4, 4, 8, 10, 9, 3, 11, 11, 3, 5});
        m->RecalculateBounds();
    }
}

// Draws from the start of the row, so shots remove bars from the narrow end, the reverse of the
// arc. UpdateInvBullets grows the reload from that narrow end and goes to full opacity when the
// count reaches the clip size.
void GunNumCounter::UpdateBullets(std::int32_t numBullet, float a) {
    if (mesh) mesh->set_triangles(Part(indices, numBullet, 6, false));
    SetColor(clip.get(), dg::Color(bulletColor.r, bulletColor.g, bulletColor.b, a));
}

void GunNumCounter::UpdateInvBullets(std::int32_t numBullet) {
    if (mesh) mesh->set_triangles(Part(indices, numBullet, 6, true));
    SetColor(clip.get(), dg::Color(bulletColor.r, bulletColor.g, bulletColor.b,
                                   numBullet == clipSize_ ? 1.f : bulletColor.a));
}

void GunNumCounter::OnGunEvent(EventBus::GunEvent& e) {
    using S = EventBus::GunEvent::State;
    const GunController* gun = HeldGun();
    const std::int32_t left = gun ? gun->curBullet() : 0;
    if (e.state == S::Shoot) {
        UpdateBullets(left, 0.5f);
    } else if (e.state == S::StartReload) {
        timer = 0.f;
        duration = e.time;
    } else if (e.state == S::Reloaded) {
        duration = 0.f;
        // The first finished reload draws the gun's real count. After later ones the last drawn
        // fill stays until the next shot or reload.
        if (firstTime) {
            UpdateBullets(left, 0.5f);
            firstTime = false;
        }
    }
}

void GunNumCounter::Update() {
    KelSystem* system = System();
    const dg::Camera* camera = dg::Camera::main();
    if (!system || !system->player || !camera) return;
    const dg::Vector3 forward = camera->transform()->forward();
    // Dropping y from the view direction keeps the counter upright while it turns with the head.
    // Looking straight up leaves no horizontal direction to turn to, so that case falls back to
    // the parent's orientation.
    if (forward.y >= 1.f) {
        transform()->set_localRotation(dg::Quaternion::identity());
    } else {
        transform()->set_rotation(dg::Quaternion::LookRotation(dg::Vector3(forward.x, 0.f, forward.z), dg::Vector3::up()));
    }
    if (timer < duration) UpdateInvBullets(ReloadFill(timer, duration, clipSize_));
}

} // namespace KelProject
