// The visible side of a zombie that does not depend on its kind: the glowing eyes, the blob shadow under the
// feet, the dissolve values of its death (red, over one second of real time) and of the pause screen's hiding
// (yellow, near zombies first), and the points above it that bars and markers anchor to.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/FastCollider.h"
#include "battle/ZombieSpawned.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/time/Time.h"
#include "game/KelSystem.h"
#include "zombie_body/ZombieModelData.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

using dg::Vector3;

namespace {

float CubicInOut(float t) {
    if (t < 0.5f) return 4.f * t * t * t;
    const float u = t - 1.f;
    return 1.f + 4.f * u * u * u;
}

// Starts slowly and ends fast, for the death: 0 gives 0, 0.5 gives about 0.29 and 1 gives 1.
float SineIn(float t) { return std::sin((t - 1.f) * std::numbers::pi_v<float> / 2.f) + 1.f; }

} // namespace

// ---- eyes --------------------------------------------------------------------------------------------------

void ZombieBase::setEyes(bool show) {
    ZombiePartDetectOnHit* head = headPart.get();
    eyesVisible = show;
    if (!head && !eyes) return;
    // The glows are gathered once, while the list is still empty; later calls reuse the
    // references. Their authored size and rotation are stored at the same index as the glow, so
    // the three lists must grow together.
    if (head && eyeGlows.empty()) {
        dg::Transform* node = head->transform();
        for (int i = 0; i < node->childCount(); ++i) {
            dg::Transform* c = node->GetChild(i);
            if (c->gameObject()->name() != "Eye Glow") continue;
            eyeGlows.emplace_back(c->gameObject());
            eyesOrgSize.push_back(c->localScale());
            eyesOrgRot.push_back(c->localRotation());
            // One material serves all glows: the last one found wins and is put on each of them
            // below.
            if (auto* r = c->gameObject()->GetComponent<dg::MeshRenderer>()) eyeMat = r->sharedMaterial();
        }
    }
    eyesVisible = show;
    for (const dg::Ref<dg::GameObject>& e : eyeGlows) {
        dg::GameObject* g = e.get();
        if (!g) continue;
        g->SetActive(show);
        if (auto* r = g->GetComponent<dg::MeshRenderer>(); r && eyeMat) r->set_sharedMaterial(eyeMat);
    }
    // The generated bodies hold their eyes under one authored object.
    if (dg::GameObject* holder = eyes.get()) holder->SetActive(show);
}

void ZombieBase::updateEyes() {
    dg::Camera* cam = dg::Camera::main();
    if (!cam) return;
    const Vector3 at = cam->transform()->position();
    for (const dg::Ref<dg::GameObject>& e : eyeGlows) {
        dg::GameObject* g = e.get();
        if (!g) continue;
        // A dead zombie's eyes go out (there is no black glow material: they are hidden instead).
        if (isDead()) g->SetActive(false);
        // The glow is turned at the camera every time, so it shows its face from any side.
        g->transform()->LookAt(at, Vector3::up());
    }
}

// ---- shadow ------------------------------------------------------------------------------------------------

void ZombieBase::InitShadow() {
    dg::Transform* s = transform()->Find("Shadow");
    shadow = s;
    if (!s) return;
    shadowRenderer = s->gameObject()->GetComponent<dg::Renderer>();
    if (dg::Renderer* r = shadowRenderer.get()) r->set_enabled(false);
    // Starts at alpha 0, so the shadow is invisible until UpdateShadow has measured the feet.
    updateShadowAlpha(0.f);
}

void ZombieBase::updateShadowAlpha(float a) {
    dg::Renderer* r = shadowRenderer.get();
    if (!r) return;
    // Two factors meet here: the caller's height fade and shadowAlphaMul, which setBlockValue
    // lowers as the body dissolves.
    const float v = shadowAlphaMul * a;
    // Nearly opaque counts as opaque: an empty block drops the override and the material draws
    // with its own colour. Below that the alpha is written, so 0.7 * 1 gives a white tint at 0.7.
    if (v >= 0.9f) {
        r->SetPropertyBlock(dg::MaterialPropertyBlock());
        return;
    }
    shadowColor.SetColor("_Color", dg::Color(1.f, 1.f, 1.f, v));
    r->SetPropertyBlock(shadowColor);
}

void ZombieBase::UpdateShadow() {
    if (appearShadowDelay > 0.f) {
        appearShadowDelay -= dg::Time::deltaTime();
        return;
    }
    dg::Transform* s = shadow.get();
    if (!s) return;
    Vector3 local = s->localPosition();
    // The local height is pinned first, because the world height read further down must already be
    // the one just above the root.
    local.y = 0.013f;
    s->set_localPosition(local);
    if (const dg::Transform* f = feet.get()) {
        const Vector3 at = f->position();
        // The shadow fades as the feet leave the root: 0.3 units away gives alpha 0.7, and one
        // unit or more gives 0.
        updateShadowAlpha(1.f - std::min(Vector3::Distance(at, transform()->position()), 1.f));
        s->set_position(Vector3(at.x, s->position().y, at.z));
    }
}

// ---- dissolve ----------------------------------------------------------------------------------------------

void ZombieBase::setBlockValue(float cutoff, dg::Color c, bool inOut) {
    // Death and pause share this code and differ in curve and colour. At cutoff 0.5 the death
    // curve gives about 0.29, so _Blood becomes 0.39 and the shadow keeps 0.71 of its alpha.
    const float e = inOut ? CubicInOut(cutoff) : SineIn(cutoff);
    materialBlock.Clear();
    materialBlock.SetFloat("_Cutoff", e);
    // _Blood runs 0.1 ahead of the cutoff, but is held at 0 near the start so that an undissolved
    // body gets no offset.
    materialBlock.SetFloat("_Blood", e < 0.01f ? 0.f : e + 0.1f);
    materialBlock.SetColor("_BColor", c);
    for (const dg::Ref<dg::GameObject>& shown : skinnedMesh) {
        dg::GameObject* g = shown.get();
        if (auto* r = g ? g->GetComponent<dg::SkinnedMeshRenderer>() : nullptr) r->SetPropertyBlock(materialBlock);
    }
    for (const dg::Ref<dg::GameObject>& eye : eyeGlows) {
        dg::GameObject* g = eye.get();
        if (auto* r = g ? g->GetComponent<dg::MeshRenderer>() : nullptr) r->SetPropertyBlock(materialBlock);
    }
    // Only stored here; the shadow takes it up at the next updateShadowAlpha.
    shadowAlphaMul = 1.f - e;
}

void ZombieBase::setBlockValue(float cutoff) {
    curCutOff = cutoff;
    setBlockValue(cutoff, DeathColor(), false);
}

void ZombieBase::DisposeMe() {
    // A second call during the dissolve must not set the timer back to zero.
    if (isDisposing) return;
    disposeTimer = 0.f;
    isDisposing = true;
    ShowDissolveMaterial(true);
}

void ZombieBase::ShowDissolveMaterial(bool on) {
    // The body's own material has no dissolve ramp: the dissolve material stands in while the values run.
    for (auto& [renderer, materials] : dissolveSaved_)
        if (dg::Renderer* r = renderer.get()) r->set_sharedMaterials(materials);
    dissolveSaved_.clear();
    if (!on) return;
    const std::shared_ptr<dg::Material> dissolve = ZombieModelData::materialDissolve();
    if (!dissolve) return;
    for (const dg::Ref<dg::GameObject>& shown : skinnedMesh) {
        dg::GameObject* g = shown.get();
        auto* r = g ? g->GetComponent<dg::SkinnedMeshRenderer>() : nullptr;
        if (!r) continue;
        dissolveSaved_.emplace_back(dg::Ref<dg::Renderer>(r), r->sharedMaterials());
        // Each slot gets the same dissolve material, and the slot count is kept so that every
        // submesh is still drawn.
        r->set_sharedMaterials(std::vector<std::shared_ptr<dg::Material>>(r->sharedMaterials().size(), dissolve));
    }
}

// Brings the body back whole: own materials, zero values and no running dissolve, which also lets
// DisposeMe work again.
void ZombieBase::ResetDissolve() {
    curCutOff = 0.f;
    ShowDissolveMaterial(false);
    setBlockValue(0.f, DeathColor(), false);
    isDisposing = false;
    disposeTimer = 1.f;
}

void ZombieBase::UpdateDissolve() {
    const float realDt = dg::Time::unscaledDeltaTime();
    // A running death dissolve shuts out the pause fade below until ResetDissolve clears the flag.
    if (isDisposing) {
        // Real time: the dissolve takes one second even in the last-hit slow motion.
        if (disposeTimer >= disposeDuration) return;
        disposeTimer = std::min(disposeTimer + realDt, disposeDuration);
        if (disposeTimer >= disposeDuration) return;
        curCutOff = disposeTimer;
        setBlockValue(disposeTimer, DeathColor(), false);
        return;
    }
    const float z = KelSystem::zombieFade;
    dg::Camera* cam = dg::Camera::main();
    // Distance becomes a head start to wait out: 10 units away gives 0.5. Without a camera it is 0
    // and all zombies fade together.
    const float L = cam ? Vector3::Distance(transform()->position(), cam->transform()->position()) / 20.f : 0.f;
    if (z > 0.f) {
        // The counter climbs by 2 per real second and shows only once it has passed L. With L 0.5
        // and zombieFade 1, the fade starts after 0.25 s and is complete at 1.5, after 0.75 s.
        curCutOff = std::min(curCutOff + 2.f * realDt, L + z);
        setBlockValue(L <= curCutOff ? curCutOff - L : 0.f, PauseColor(), true);
    } else if (curCutOff > z) {
        // Coming back ignores distance. The counter may stand above 1, so it is capped first; then
        // it falls by 8 per second, at most 0.125 s to zero.
        curCutOff = std::max(std::min(curCutOff, 1.f) - 8.f * realDt, 0.f);
        setBlockValue(curCutOff, PauseColor(), true);
    }
}

// ---- anchor points -----------------------------------------------------------------------------------------

Vector3 ZombieBase::getTopPosition() const {
    const FastCollider* head = headCollider.get();
    if (!head) return transform()->position();
    if (head->colliderNodes.empty()) return head->transform()->position();
    const FastColliderNode& node = head->colliderNodes.front();
    // The first node's sphere is taken as the head, and its radius is added along world up, so a
    // tilted head still has its anchor straight above. Without a collider or nodes, the nearest
    // known position is used instead.
    return node.GetWorldCenter() + Vector3::up() * node.GetWorldRadius();
}

Vector3 ZombieBase::getFixedTopPostion() const {
    float height = 0.f;
    // Measured from the box and not from the head, so the anchor does not bob with the animation:
    // a box 2 high at scale 1.5 puts it 3 above the root. Without a box it is the root itself.
    if (const auto* box = GetComponent<dg::BoxCollider>()) height = box->size().y * transform()->localScale().y;
    // A ceiling crawler hangs down from its root, so its anchor goes below.
    const bool ceiling = zombieInfo && zombieInfo->zombieConfig &&
                         zombieInfo->zombieConfig->type == ZombieModel::CrawlCeiling;
    return transform()->position() + Vector3::up() * (ceiling ? -height : height);
}

} // namespace KelProject
