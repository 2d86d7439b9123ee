/*
 * Runs the battle's HP bars from one controller: it finds the camera, takes bars from a pool and
 * turns camera distance and field of view into the sizes, offsets and forces that NewHP reads as
 * it places bars and numbers. The bar controller lends chunks from a pool of its own and picks
 * sprites by colour. A chunk is laid over the bar's body, plays one clip, then goes back to the
 * bar that owns it, or to the pool when it no longer hangs under that bar. Awake prepares the
 * pools, and a spawned bar still needs SetData or Revive to get an owner.
 */
#include "battle_view/NewHPController.h"

#include <algorithm>

#include "battle_view/NewHP.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/pool/MyPoolManager.h"

namespace KelProject {

void NewHPBarSprite::Describe(dg::Fields& f) { f.Field("sprite", &NewHPBarSprite::sprite); }

void NewHPController::NewHPType::Describe(dg::Fields& f) {
    f.Field("myType",         &NewHPType::myType)
     .Field("barColor",       &NewHPType::barColor)
     .Field("scale",          &NewHPType::scale)
     .Field("showNumTotalHP", &NewHPType::showNumTotalHP)
     .Field("alphaHeight",    &NewHPType::alphaHeight);
}

void NewHPController::Describe(dg::Fields& f) {
    f.Field("listNewHPType",                &NewHPController::listNewHPType)
     .Field("pool",                         &NewHPController::pool)
     .Field("newHPBarController",           &NewHPController::newHPBarController)
     .Field("newHPNumberController",        &NewHPController::newHPNumberController)
     .Field("offsetNumberDecreaseDown",     &NewHPController::offsetNumberDecreaseDown)
     .Field("alphaScaleNumberDecreaseDown", &NewHPController::alphaScaleNumberDecreaseDown)
     .Field("minDistance",                  &NewHPController::minDistance)
     .Field("maxDistance",                  &NewHPController::maxDistance)
     .Field("curve",                        &NewHPController::curve)
     .Field("minScale",                     &NewHPController::minScale)
     .Field("maxScale",                     &NewHPController::maxScale)
     .Field("minOffsetY",                   &NewHPController::minOffsetY)
     .Field("maxOffsetY",                   &NewHPController::maxOffsetY)
     .Field("smoothTime",                   &NewHPController::smoothTime)
     .Field("minNumberScale",               &NewHPController::minNumberScale)
     .Field("maxNumberScale",               &NewHPController::maxNumberScale)
     .Field("minNumberForce",               &NewHPController::minNumberForce)
     .Field("maxNumberForce",               &NewHPController::maxNumberForce)
     .Field("minNumberHPScaleByVal",        &NewHPController::minNumberHPScaleByVal)
     .Field("maxNumberHPScaleByVal",        &NewHPController::maxNumberHPScaleByVal)
     .Field("minFOV",                       &NewHPController::minFOV)
     .Field("maxFOV",                       &NewHPController::maxFOV)
     .Field("minValueFOV",                  &NewHPController::minValueFOV)
     .Field("maxValueFOV",                  &NewHPController::maxValueFOV);
}

void NewHPBarController::Describe(dg::Fields& f) {
    f.Field("poolManager",        &NewHPBarController::poolManager)
     .Field("listNewHPBarSprite", &NewHPBarController::listNewHPBarSprite);
}

// Besides the fields, OnEnd is registered by name as a message, through which the end of a clip
// reaches the chunk.
void NewHPAnimation::Describe(dg::Fields& f) {
    f.Field("rect",           &NewHPAnimation::rect)
     .Field("anim",           &NewHPAnimation::anim)
     .Field("spriteRenderer", &NewHPAnimation::spriteRenderer)
     .Message("OnEnd",        &NewHPAnimation::OnEnd);
}

DG_REGISTER_COMPONENT(NewHPController);
DG_REGISTER_COMPONENT(NewHPBarController);
DG_REGISTER_COMPONENT(NewHPAnimation);

// ---- the controller ----------------------------------------------------------------------------------------

void NewHPController::Awake() {
    Instance = dg::Ref<NewHPController>(this);
    // The camera may not exist yet, so the search runs as a coroutine; until it succeeds, NewHP
    // parks its bars far away.
    StartCoroutine(FindCamera());
    if (MyPoolManager* p = pool.get()) p->Init();
    if (NewHPBarController* b = newHPBarController.get()) b->Init();
    if (NewHPNumberController* n = newHPNumberController.get()) n->Init();
}

void NewHPController::OnDestroy() {
    // Cleared only while it still points here, so a controller that woke later and took over
    // Instance keeps it.
    if (Instance.get() == this) Instance = nullptr;
}

// Tries once a frame until a main camera exists, then ends. A camera already set in `cam` is kept
// and the loop doesn't run.
dg::Routine NewHPController::FindCamera() {
    while (!cam) {
        if (dg::Camera* main = dg::Camera::main()) {
            cam = dg::Ref<dg::Camera>(main);
            break;
        }
        co_await dg::NextFrame();
    }
}

// Null when there is no pool, the pool gives nothing, or the object carries no NewHP. Init hands
// the bar its three controllers and resets its scale, but leaves the owner and hit points to
// SetData or Revive.
NewHP* NewHPController::Spawn() {
    MyPoolManager* p = pool.get();
    dg::GameObject* go = p ? p->Spawn(0, dg::Vector3(), dg::Quaternion::identity(), false) : nullptr;
    NewHP* bar = go ? go->GetComponent<NewHP>() : nullptr;
    if (bar) bar->Init(this, newHPBarController.get(), newHPNumberController.get());
    return bar;
}

void NewHPController::DespawnAll() {
    MyPoolManager* p = pool.get();
    if (!p) return;
    // A copy is walked, from the last entry to the first, so whatever Despawn does to liveObjs
    // can't upset the loop.
    const std::vector<PoolData> live = p->liveObjs;
    for (auto it = live.rbegin(); it != live.rend(); ++it) {
        dg::GameObject* go = it->instance.get();
        if (!go) continue;
        go->transform()->set_position(dg::Vector3(10000.f, 10000.f, 10000.f));
        p->Despawn(go);
    }
}

void NewHPController::Despawn(dg::GameObject* obj) {
    if (MyPoolManager* p = pool.get()) p->Despawn(obj);
}

// The enum's value is the index into the list; the entry's own myType isn't consulted, so the
// list's order matters. A type outside the list gets the first entry, and an empty list gives a
// default one. The reference points into the list, so copy it if the list may change.
const NewHPController::NewHPType& NewHPController::GetNewHPTypeByType(MyType type) const {
    static const NewHPType fallback;
    const auto i = static_cast<std::size_t>(type);
    if (static_cast<std::int32_t>(type) >= 0 && i < listNewHPType.size()) return listNewHPType[i];
    return listNewHPType.empty() ? fallback : listNewHPType.front();
}

// Maps the field of view linearly onto the value range, held at both ends. With limits 30 to 60
// and values 0.5 to 1, a view of 45 gives t = 0.5 and the result 0.75. Without a camera, or with
// equal limits, it gives minValueFOV.
float NewHPController::GetScaleByFOV() const {
    const dg::Camera* c = cam.get();
    const float fov = c ? c->fieldOfView : minFOV;
    const float t = maxFOV == minFOV ? 0.f : dg::Mathf::Clamp01((fov - minFOV) / (maxFOV - minFOV));
    return minValueFOV + t * (maxValueFOV - minValueFOV);
}

float NewHPController::ByCurve(float v, float minValue, float maxValue) const {
    // Clamped, so a curve that overshoots can't push the result outside the two values.
    const float c = dg::Mathf::Clamp01(curve.Evaluate(v));
    return minValue + (maxValue - minValue) * c;
}

// These four take a position on the curve, not a distance; ByDistance does that conversion itself.
float NewHPController::GetScale(float v) const { return ByCurve(v, minScale, maxScale); }
float NewHPController::GetOffset(float v) const { return ByCurve(v, minOffsetY, maxOffsetY); }
float NewHPController::GetNumberScale(float v) const { return ByCurve(v, minNumberScale, maxNumberScale); }
float NewHPController::GetNumberForce(float v) const { return ByCurve(v, minNumberForce, maxNumberForce); }

float NewHPController::ByDistance(float r, float minValue, float maxValue) const {
    return ByDistance(r, minValue, maxValue, minValue, maxValue).first;
}

// Gives two values for one distance with a single reading of the curve. With distances 2 to 10, r
// = 6 gives v = 0.5; if the curve returns 0.5 there, a range of 1 to 3 gives 2. Beyond maxDistance
// the maxima are returned whatever the curve says.
NewHPController::Pair NewHPController::ByDistance(float r, float minFirst, float maxFirst, float minSecond,
                                                  float maxSecond) const {
    if (r > maxDistance) return {maxFirst, maxSecond};
    if (r < minDistance) {
        // Closer than minDistance the minima shrink in proportion to the distance, down to 0 at
        // the camera: with minDistance 2, r = 1 gives half of each.
        const float k = minDistance == 0.f ? 0.f : dg::Mathf::Clamp01(r / minDistance);
        return {minFirst * k, minSecond * k};
    }
    // Equal limits would divide by zero, so they count as the curve's start.
    const float v = maxDistance == minDistance ? 0.f : dg::Mathf::Clamp01((r - minDistance) / (maxDistance - minDistance));
    const float c = dg::Mathf::Clamp01(curve.Evaluate(v));
    return {minFirst + (maxFirst - minFirst) * c, minSecond + (maxSecond - minSecond) * c};
}

// ---- chunks ------------------------------------------------------------------------------------------------

NewHPAnimation* NewHPBarController::SpawnNewHPLost() {
    MyPoolManager* p = poolManager.get();
    dg::GameObject* go = p ? p->Spawn(0, dg::Vector3(), dg::Quaternion::identity(), false) : nullptr;
    return go ? go->GetComponent<NewHPAnimation>() : nullptr;
}

void NewHPBarController::DespawnNewHPLost(dg::GameObject* obj) {
    if (MyPoolManager* p = poolManager.get()) p->Despawn(obj);
}

// A colour without an entry gives null, which callers must accept.
std::shared_ptr<dg::Sprite> NewHPBarController::GetSprite(NewHPBarSprite::MyColor color) const {
    const auto i = static_cast<std::size_t>(color);
    return static_cast<std::int32_t>(color) >= 0 && i < listNewHPBarSprite.size() ? listNewHPBarSprite[i].sprite : nullptr;
}

// The first sprite's width stands for all colours. The result is always above 0: a missing sprite
// or an empty rect gives 1.
float NewHPBarController::GetTextureWidth() const {
    const dg::Sprite* s = listNewHPBarSprite.empty() ? nullptr : listNewHPBarSprite.front().sprite.get();
    return s && s->rect().width > 0.f ? s->rect().width : 1.f;
}

void NewHPBarController::Init() {
    if (MyPoolManager* p = poolManager.get()) p->Init();
}

// Lays the chunk over `bar`, the body of the HP bar. The chunk hangs under the NewHP object, so
// the body's own scale and position are worked in by hand. `left` is in sprite widths already
// multiplied out, `width` is a share of the bar. The factor 0.8 matches the height NewHP gives the
// fill.
void NewHPAnimation::Place(dg::Transform& bar, float left, float width, bool raised) {
    if (dg::SpriteRenderer* s = spriteRenderer.get()) {
        // Zeroed before the placement below, so if the sprite sits on the placed transform itself,
        // the placement wins.
        s->transform()->set_localPosition(dg::Vector3());
        s->sortingOrder = 2;
    }
    dg::Transform* r = rect ? rect.get() : transform();
    const dg::Vector3 b = bar.localScale();
    r->set_localPosition(dg::Vector3(left * b.x, raised ? b.y * 0.8f : 0.f, 0.f) + bar.localPosition());
    r->set_localScale(dg::Vector3(width * b.x, b.y * 0.8f, 0.f));
    r->set_localRotation(dg::Quaternion::identity());
}

void NewHPAnimation::Play(const char* clip, const std::shared_ptr<dg::Sprite>& sprite) {
    inFlight_ = true;
    if (dg::SpriteRenderer* s = spriteRenderer.get()) {
        s->sprite = sprite;
        s->color = dg::Color::white();
        // OnEnd switched the renderer off, so a reused chunk must be switched on again.
        s->set_enabled(true);
    }
    if (dg::Animation* a = anim.get()) {
        // A bar at its budget takes a chunk whose clip is still running, so that clip is stopped
        // before the new one starts.
        a->Stop();
        a->Play(clip);
    }
}

void NewHPAnimation::SubHP(dg::Transform& bar, const std::shared_ptr<dg::Sprite>& sprite, float from, float to,
                           bool isPlayer, NewHPNumberController::MyType kind, NewHPBarController* controller) {
    newHPBarController = dg::Ref<NewHPBarController>(controller);
    const float w = controller ? controller->GetTextureWidth() : 1.f;
    // The chunk covers the lost share, beginning at what remains: with a sprite width of 4, a fall
    // from 0.8 to 0.5 gives left = 2 and width 0.3.
    Place(bar, w * to, from - to, true);
    using K = NewHPNumberController::MyType;
    const bool skill = kind == K::SkillNormal || kind == K::SkillCrit || kind == K::SkillHeadShot;
    std::shared_ptr<dg::Sprite> look = sprite;
    if (isPlayer && controller) look = controller->GetSprite(NewHPBarSprite::MyColor::Yellow);
    // Tested after the player's colour, so a skill hit is purple even when isPlayer is set.
    // Without a controller the sprite passed in stays.
    if (skill && controller) look = controller->GetSprite(NewHPBarSprite::MyColor::Purple);
    Play(isPlayer ? "BarDecreaseUp" : "BarDecreaseDown", look);
}

void NewHPAnimation::AddHP(dg::Transform& bar, float fraction, NewHPBarController* controller) {
    newHPBarController = dg::Ref<NewHPBarController>(controller);
    // The gain is drawn from the bar's left end and not raised. The share arrives unclamped, so a
    // heal of 150 on a maximum of 100 is cut from 1.5 to 1.
    Place(bar, 0.f, dg::Mathf::Clamp01(fraction), false);
    Play("BarIncreaseUp", controller ? controller->GetSprite(NewHPBarSprite::MyColor::Green) : nullptr);
}

void NewHPAnimation::OnEnd() {
    if (dg::SpriteRenderer* s = spriteRenderer.get()) s->set_enabled(false);
    if (!inFlight_) return; // ended twice (its clip and a caller): it waits once
    // Must be false by the time the bar takes the chunk again, as TakeChunk discards a waiting
    // chunk that is still in flight.
    inFlight_ = false;
    NewHP* bar = ownerBar.get();
    // Having an owner isn't enough: a chunk moved out from under its bar goes to the pool, and its
    // link to the bar is dropped first.
    if (bar && transform()->parent() == bar->transform()) {
        bar->ReturnChunk(this);
        return;
    }
    ownerBar.reset();
    if (NewHPBarController* c = newHPBarController.get()) c->DespawnNewHPLost(gameObject());
}

} // namespace KelProject
