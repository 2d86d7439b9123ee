#include "battle_view/NewHP.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle_view/BitmapFontSequenceSpriteRenderer.h"
#include "battle_view/ParentInverse.h"
#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/math/SameBits.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"

namespace KelProject {

// OnEnd is bound by name as a message, so renaming the string cuts the link between the end of the
// clip and the bar's despawn.
void NewHP::Describe(dg::Fields& f) {
    f.Field("anim",       &NewHP::anim)
     .Field("dummy",      &NewHP::dummy)
     .Field("all",        &NewHP::all)
     .Field("back",       &NewHP::back)
     .Field("fore",       &NewHP::fore)
     .Field("imageBegin", &NewHP::imageBegin)
     .Field("imageEnd",   &NewHP::imageEnd)
     .Field("numHP",      &NewHP::numHP)
     .Message("OnEnd",    &NewHP::OnEnd);
}

DG_REGISTER_COMPONENT(NewHP);

namespace {
constexpr std::int32_t kDotGlyph = 10;
constexpr std::int32_t kKGlyph = 11;
// A loss at most this share of the maximum is too small to see: no chunk, no number (unless the player's).
constexpr float kVisibleLoss = 0.00001f;

// The integer part of a count of hit points, kept within int range (and 0 for NaN).
std::int32_t WholeCount(float v) {
    // The upper bound is the largest float below 2^31; the int maximum itself would round up to
    // 2^31 as a float, and converting that would overflow.
    return std::isfinite(v) ? static_cast<std::int32_t>(std::clamp(std::trunc(v), 0.f, 2147483520.f)) : 0;
}

// The bars' parent (the pool's container of live bars): every bar is placed under it each frame.
ParentInverse barParent;

// Only a change is written: a write invalidates the whole subtree (a bar carries its chunks), and most hits
// find the bar shown already.
void SetUniformScale(dg::Transform* t, float s) {
    if (!t) return;
    const dg::Vector3 now = t->localScale();
    if (now.x != s || now.y != s || now.z != s) t->set_localScale(dg::Vector3(s, s, s));
}
} // namespace

namespace {
// The spring's step, inlined into the bars' placement, which takes three a bar every frame. The same operations in
// the same order as a call, so the same bits.
[[gnu::always_inline]] inline float DampStep(float c, float b, float& u, float T, float M, float h) {
    T = std::max(0.0001f, T);
    const float omega = 2.f / T;
    const float x = omega * h;
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float limit = M * T;
    const float change = std::clamp(c - b, -limit, limit);
    const float b2 = c - change;
    const float tmp = (u + omega * change) * h;
    u = (u - omega * tmp) * e;
    float out = b2 + (change + tmp) * e;
    if ((b - c > 0.f) == (out > b)) {
        out = b;
        u = 0.f;
    }
    return out;
}
} // namespace

float NewHP::SmoothDamp(float c, float b, float& u, float T, float M, float h) { return DampStep(c, b, u, T, M, h); }

float NewHP::Fraction() const {
    if (maxHP <= 0) return 0.f;
    const float f = curHP / static_cast<float>(maxHP);
    return std::isfinite(f) ? f : 0.f;
}

// The number on show while the digits count: from 100 to 60 with alpha at 0.25 it is 90. Once
// cacheCurHP equals curHP, alpha no longer matters.
float NewHP::ShownHP() const { return cacheCurHP + (curHP - cacheCurHP) * dg::Mathf::Clamp01(alpha); }

void NewHP::SetFill() {
    if (dg::SpriteRenderer* f = fore.get()) f->transform()->set_localScale(dg::Vector3(Fraction(), 0.8f, 0.f));
}

void NewHP::ShowTotal(std::int32_t value) {
    if (BitmapFontSequenceSpriteRenderer* n = numHP.get()) n->ShowCompact(value, kDotGlyph, kKGlyph);
}

void NewHP::Init(NewHPController* controller, NewHPBarController* barController, NewHPNumberController* numbers) {
    newHPController = dg::Ref<NewHPController>(controller);
    newHPBarController = dg::Ref<NewHPBarController>(barController);
    newHPNumberController = dg::Ref<NewHPNumberController>(numbers);
    transform()->set_localScale(dg::Vector3(1.f, 1.f, 1.f));
}

void NewHP::SetData(MyType type, dg::Transform* ownerTransform, std::int32_t max, float cur) {
    reverse = 1;
    const NewHPController* c = newHPController.get();
    newHPType = c ? c->GetNewHPTypeByType(type) : NewHPController::NewHPType{};
    // Set after the lookup, so the type is right even when the controller is missing; SubHP
    // chooses its effects by it.
    newHPType.myType = type;
    alphaHeight = newHPType.alphaHeight;
    if (const NewHPBarController* b = newHPBarController.get()) {
        const auto sprite = b->GetSprite(newHPType.barColor);
        for (dg::SpriteRenderer* r : {fore.get(), imageBegin.get(), imageEnd.get()})
            if (r) r->sprite = sprite;
    }
    owner = dg::Ref<dg::Transform>(ownerTransform);
    maxHP = max;
    // A value that is not finite becomes 0, and a negative maximum counts as 0, which also keeps
    // the clamp's bounds in order.
    curHP = std::isfinite(cur) ? std::clamp(cur, 0.f, static_cast<float>(std::max(max, 0))) : 0.f;
    cacheCurHP = curHP;
    if (dg::Transform* d = dummy.get()) d->set_localPosition(dg::Vector3());
    if (dg::SpriteRenderer* b = back.get()) b->color = dg::Color::white();
    SetFill();
    if (BitmapFontSequenceSpriteRenderer* n = numHP.get()) n->gameObject()->SetActive(true);
    ShowTotal(maxHP);
    const bool showTotal = newHPType.showNumTotalHP || NewHPController::IsCheatShowRemainHP;
    const bool hiddenUntilHit = type == MyType::ZombieNormal || type == MyType::ZombieShield;
    // These two types hide by a zero scale on dummy, not by deactivation; the bar keeps following
    // its owner, and the next SubHP or AddHP sets the scale back to 1.
    SetUniformScale(dummy.get(), hiddenUntilHit ? 0.f : 1.f);
    const float digits = hiddenUntilHit || !showTotal ? 0.f : (c ? c->maxNumberHPScaleByVal : 1.f);
    if (BitmapFontSequenceSpriteRenderer* n = numHP.get()) SetUniformScale(n->transform(), digits);
    // The bar jumps to its owner before Update eases it on; otherwise it would glide in from
    // wherever it was last.
    if (ownerTransform) transform()->set_position(ownerTransform->position() + dg::Vector3(0.f, 2.f * reverse, 0.f));
    Update();
}

void NewHP::SubHP(NumberKind kind, std::int32_t max, float value, bool isPlayer) {
    SetUniformScale(dummy.get(), 1.f);
    maxHP = max;
    // A bar still at full health is put over its owner at once, so that its first loss does not
    // show at a place it was lagging behind.
    if (curHP == static_cast<float>(maxHP))
        if (dg::Transform* o = owner.get()) transform()->set_position(o->position() + dg::Vector3(0.f, 2.f * reverse, 0.f));
    // Written as a negation so that NaN is turned away too. A bar already at 0 takes no further
    // loss and does not start its closing animation again.
    if (!(value > 0.f) || curHP <= 0.f) return;
    // Must come before curHP and alpha change: a hit in mid-count then goes on from the number
    // shown. Halfway from 100 to 60 the digits show 80, and a further hit of 20 makes them count
    // from 80 to 40.
    cacheCurHP = ShownHP();
    const float old = curHP;
    curHP = std::max(curHP - value, 0.f);
    SetFill();
    alpha = 0.f;
    const float from = maxHP > 0 ? old / static_cast<float>(maxHP) : 0.f;
    const float to = Fraction();
    // With a maximum of 1,000,000 a loss has to be above about 10 to count as visible.
    const bool visible = value > static_cast<float>(maxHP) * kVisibleLoss;
    if (isPlayer) {
        SpawnLostChunk(from, to, true, kind, value);
    } else {
        // Hits not made by the player show chunks just for the types listed; for the others the
        // fill and the animation still change.
        switch (newHPType.myType) {
        case MyType::ZombieNormal:
            if (visible) SpawnLostChunk(from, to, false, kind, value); // no number
            break;
        case MyType::ZombieBoss:
        case MyType::Ally:
        case MyType::Enemy:
            if (visible) SpawnLostChunk(from, to, false, kind, value);
            break;
        default: break;
        }
    }
    dg::Animation* a = anim.get();
    if (curHP > 0.f) {
        if (a) a->Play("HPLost");
    } else {
        if (a) a->Play("HPInvisible");
        curHP = 0.f;
    }
}

NewHPAnimation* NewHP::TakeChunk() {
    NewHPAnimation* chunk = nullptr;
    const dg::Transform* self = transform(); // asked once: the bar's budget of chunks is walked below
    while (!idleChunks_.empty() && !chunk) {
        chunk = idleChunks_.back().get();
        idleChunks_.pop_back();
        // One taken away from under the bar (or destroyed) is no longer this bar's.
        if (chunk && (chunk->inFlight() || chunk->transform()->parent() != self)) chunk = nullptr;
    }
    if (!chunk) {
        // One walk: the chunks still this bar's are kept in their order, and the one launched longest ago among
        // them is noted for a bar at its budget.
        NewHPAnimation* oldest = nullptr;
        auto kept = ownChunks_.begin();
        for (auto it = ownChunks_.begin(); it != ownChunks_.end(); ++it) {
            NewHPAnimation* c = it->get();
            if (!c || c->transform()->parent() != self) continue;
            if (!oldest || c->launch < oldest->launch) oldest = c;
            if (kept != it) *kept = std::move(*it);
            ++kept;
        }
        ownChunks_.erase(kept, ownChunks_.end());
        if (ownChunks_.size() >= kMaxChunks) chunk = oldest;
    }
    if (!chunk) {
        NewHPBarController* b = newHPBarController.get();
        chunk = b ? b->SpawnNewHPLost() : nullptr;
        if (!chunk) return nullptr;
        chunk->transform()->SetParent(transform(), false);
        chunk->ownerBar = dg::Ref<NewHP>(this);
        ownChunks_.emplace_back(chunk);
    }
    chunk->launch = ++launches_;
    return chunk;
}

void NewHP::ReturnChunk(NewHPAnimation* chunk) {
    if (chunk) idleChunks_.emplace_back(chunk);
}

void NewHP::SpawnLostChunk(float from, float to, bool isPlayer, NumberKind kind, float value) {
    NewHPBarController* b = newHPBarController.get();
    dg::Transform* body = all.get();
    // Checked before TakeChunk, which removes the chunk from the idle list: leaving after that
    // without starting it would keep it from being returned.
    if (!body) return;
    NewHPAnimation* chunk = TakeChunk();
    if (!chunk) return;
    const auto sprite = fore ? fore->sprite : nullptr;
    chunk->SubHP(*body, sprite, from, to, isPlayer, kind, b);
    // A normal zombie's chunk gets a number only when the player made the hit.
    const bool number = isPlayer || newHPType.myType == MyType::ZombieBoss || newHPType.myType == MyType::Ally ||
                        newHPType.myType == MyType::Enemy;
    if (number) ShowSubNumber(value, isPlayer, kind, chunk);
}

float NewHP::CameraDistance() const {
    const NewHPController* c = newHPController.get();
    const dg::Camera* camera = c ? c->cam.get() : nullptr;
    if (!camera) return c ? c->maxDistance : 0.f;
    return dg::Vector3::Distance(camera->transform()->position(), PlacedPosition(*transform()));
}

// Called after the chunk was started, so the number appears at the bounds the chunk has by then;
// without a picture it falls back to the bar's own position.
dg::Vector3 NewHP::NumberAt(const NewHPAnimation* chunk) const {
    const dg::SpriteRenderer* s = chunk ? chunk->spriteRenderer.get() : nullptr;
    return s ? s->bounds().center : transform()->position();
}

void NewHP::ShowSubNumber(float value, bool isPlayer, NumberKind kind, NewHPAnimation* chunk) {
    NewHPController* c = newHPController.get();
    NewHPNumberController* numbers = newHPNumberController.get();
    if (!c || !numbers) return;
    const float r = CameraDistance();
    const auto [sized, force] = c->ByDistance(r, c->minNumberScale, c->maxNumberScale, c->minNumberForce,
                                              c->maxNumberForce);
    float scale = sized;
    dg::Vector3 at = NumberAt(chunk);
    if (!isPlayer) {
        at = at + c->offsetNumberDecreaseDown;
        scale *= c->alphaScaleNumberDecreaseDown;
    }
    const auto damage = WholeCount(value);
    numbers->ShowSubNumber(damage, isPlayer, kind, at, transform()->rotation(), scale * beta, force);
}

void NewHP::AddHP(float value) {
    SetUniformScale(dummy.get(), 1.f);
    cacheCurHP = ShownHP();
    // The sum stops at the maximum and a negative value adds nothing, while the chunk and the
    // number below take the value as given: healing 50 at 80 of 100 fills the bar to 100 and shows
    // 50.
    curHP = std::min(curHP + std::max(value, 0.f), static_cast<float>(std::max(maxHP, 0)));
    SetFill();
    NewHPBarController* b = newHPBarController.get();
    alpha = 0.f;
    if (!all) return;
    NewHPAnimation* chunk = TakeChunk();
    if (!chunk) return;
    chunk->AddHP(*all, maxHP > 0 ? value / static_cast<float>(maxHP) : 0.f, b);
    NewHPController* c = newHPController.get();
    NewHPNumberController* numbers = newHPNumberController.get();
    if (!c || !numbers) return;
    const float scale = c->ByDistance(CameraDistance(), c->minNumberScale, c->maxNumberScale);
    const dg::Vector3 at = NumberAt(chunk);
    const auto heal = WholeCount(value);
    numbers->ShowAddHP(heal, at, transform()->rotation(), scale);
}

// Binds the bar as empty, then lets AddHP fill it, so the gain shows as one chunk and the digits
// count up from 0 to cur.
void NewHP::Revive(MyType type, dg::Transform* ownerTransform, float height, std::int32_t max, float cur) {
    SetData(type, ownerTransform, max, 0.f);
    // Has to follow SetData, which sets alphaHeight from the type.
    alphaHeight = height;
    curHP = 0.f;
    cacheCurHP = 0.f;
    SetUniformScale(dummy.get(), 0.f);
    if (dg::SpriteRenderer* f = fore.get()) f->transform()->set_localScale(dg::Vector3(1.f, 0.8f, 0.f));
    ShowTotal(max);
    if (BitmapFontSequenceSpriteRenderer* n = numHP.get(); n && (newHPType.showNumTotalHP || NewHPController::IsCheatShowRemainHP))
        SetUniformScale(n->transform(), 0.f);
    if (ownerTransform) transform()->set_position(ownerTransform->position());
    // Places and sizes the bar before AddHP, whose chunk and number depend on where the bar
    // stands.
    UpdateTransform();
    AddHP(cur);
}

void NewHP::Dead() {
    // SubHP may have started this clip already at 0 HP; playing it again would put off its end and
    // so the despawn.
    if (dg::Animation* a = anim.get(); a && !a->IsPlaying("HPInvisible")) a->Play("HPInvisible");
}

void NewHP::OnEnd() {
    if (NewHPController* c = newHPController.get()) c->Despawn(gameObject());
}

void NewHP::Update() {
    UpdateTransform();
    UpdateDigits();
}

void NewHP::UpdateTransform() {
    NewHPController* c = newHPController.get();
    const dg::Camera* camera = c ? c->cam.get() : nullptr;
    dg::Transform* o = owner.get();
    if (!camera || !o) {
        transform()->set_position(kParked);
        faced_ = false;
        return;
    }
    const dg::Transform* eye = camera->transform();
    // Faced again only when the camera turned, or when the bar or what carries it changed since the last frame
    // left it (its change count moved): the same forward under the same parent gives the same rotation.
    const dg::Vector3 forward = eye->forward();
    if (!faced_ || !dg::SameBits(forward, facedForward_) || transform()->changeVersion() != placedVersion_) {
        transform()->set_forward(forward);
        facedForward_ = forward;
        faced_ = true;
    }
    const float f = c->GetScaleByFOV();
    beta = f;
    // The bar's own place as its parent's matrix puts it: the turn above and the move below each mark it stale,
    // so rebuilding its matrix for the read would be work for nothing.
    const float r = dg::Vector3::Distance(eye->position(), PlacedPosition(*transform()));
    const auto [s, off] = c->ByDistance(r, c->minScale, c->maxScale, c->minOffsetY, c->maxOffsetY);
    const float size = r < 0.5f || !o->gameObject()->activeInHierarchy() ? 0.f : s * f;
    const dg::Vector3 k = newHPType.scale;
    // Written only when it changes, and the place only when it moves: a write marks the bar and everything it
    // carries (its body, digits and chunks) changed, and a bar over a zombie that stands keeps its place.
    if (const dg::Vector3 scale(size * k.x, size * k.y, size * k.z); !dg::SameBits(scale, transform()->localScale()))
        transform()->set_localScale(scale);
    const dg::Vector3 op = o->position();
    const dg::Vector3 target(op.x, op.y + (off * f + alphaHeight) * static_cast<float>(reverse), op.z);
    const dg::Vector3 now = PlacedPosition(*transform());
    const float h = dg::Time::deltaTime();
    float ux = 0.f, uy = 0.f, uz = 0.f;
    const float inf = std::numeric_limits<float>::infinity();
    const dg::Vector3 next(DampStep(now.x, target.x, ux, c->smoothTime, inf, h),
                           DampStep(now.y, target.y, uy, c->smoothTime, inf, h),
                           DampStep(now.z, target.z, uz, c->smoothTime, inf, h));
    const bool ok = std::isfinite(next.x) && std::isfinite(next.y) && std::isfinite(next.z);
    barParent.MoveTo(*transform(), ok ? next : target);
    placedVersion_ = transform()->changeVersion();
}

void NewHP::UpdateDigits() {
    if (!(newHPType.showNumTotalHP || NewHPController::IsCheatShowRemainHP) || cacheCurHP == curHP) return;
    // Twice the frame time, so a count lasts half a second whatever its size.
    alpha += 2.f * dg::Time::deltaTime();
    const float shown = ShownHP();
    ShowTotal(WholeCount(shown));
    // Ends the count after the last value was shown; from then on the early return above skips the
    // work until HP changes again.
    if (alpha >= 1.f) cacheCurHP = curHP;
    if (const NewHPController* c = newHPController.get(); c && numHP) {
        const float share = maxHP > 0 ? dg::Mathf::Clamp01(shown / static_cast<float>(maxHP)) : 0.f;
        // Digits shrink with the HP shown: at half the maximum their scale is midway between the
        // two limits.
        SetUniformScale(numHP->transform(),
                        c->minNumberHPScaleByVal + (c->maxNumberHPScaleByVal - c->minNumberHPScaleByVal) * share);
    }
}

} // namespace KelProject
