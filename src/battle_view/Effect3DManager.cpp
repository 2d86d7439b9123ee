/*
 * Runs two kinds of battle effect, cash texts and head hints, and a static helper for the
 * firework. Game events switch the zombie handler: it is taken off the bus when loading starts and
 * put back when a scene other than the map has loaded, with the hint count reset. Zombie events
 * then add and remove hints, while spawnIngameCash appends texts to cashEffList. Update moves both
 * lists each frame and drops the texts whose time is up.
 */
#include "battle_view/Effect3DManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Template.h"
#include "engine/render/TextMesh.h"
#include "engine/time/Time.h"
#include "battle/ZombieSpawned.h"
#include "foundation/KelUtil.h"
#include "game/KelSystem.h"
#include "zombies/ZombieBase.h"
#include "zombies/ZombieEvent.h"

namespace KelProject {

void Effect3DManager::Describe(dg::Fields& f) {
    f.Field("scaleRatio", &Effect3DManager::scaleRatio);
    f.Field("powRatio", &Effect3DManager::powRatio);
    f.Field("vConst", &Effect3DManager::vConst);
    f.Field("color1", &Effect3DManager::color1);
    f.Field("color2", &Effect3DManager::color2);
    f.Field("color3", &Effect3DManager::color3);
    f.Field("headHintTemplate", &Effect3DManager::headHintTemplate);
}

DG_REGISTER_COMPONENT(Effect3DManager);

namespace {

dg::TextMesh* MakeText(dg::Transform* parent, const std::string& name, float size) {
    dg::GameObject* go = dg::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    auto* text = go->AddComponent<dg::TextMesh>();
    text->characterSize = size;
    text->fontSize = 40;
    text->anchor = dg::TextAnchor::MiddleCenter;
    text->alignment = dg::TextAlignment::Center;
    go->AddComponent<dg::MeshRenderer>();
    return text;
}

} // namespace

dg::GameObject* Effect3DManager::SpawnEndGameFireWork(dg::Vector3 position) {
    auto firework = dg::Template::Load(END_GAME_FIREWORK);
    if (!firework) {
        dg::Debug::LogError(std::string("Effect3DManager: the end-game firework ") + END_GAME_FIREWORK + " is missing");
        return nullptr;
    }
    dg::GameObject* copy = dg::Instantiate(*firework, position, dg::Quaternion::identity());
    // Each system found in the copy is started by itself, so Play is told not to pass the call on
    // to children.
    for (dg::ParticleSystem* p : copy->GetComponentsInChildren<dg::ParticleSystem>())
        if (!p->isPlaying()) p->Play(false);
    // A delayed destroy: the caller gets a live copy that goes away by itself, so it should not
    // keep the plain pointer beyond that time.
    dg::Destroy(copy, END_GAME_FIREWORK_SECONDS);
    return copy;
}

void Effect3DManager::Awake() {
    // The first manager to wake keeps the shared reference; a later one leaves it alone, and
    // OnDestroy clears it only for its holder.
    if (!instance) instance = dg::Ref<Effect3DManager>(this);
}

void Effect3DManager::Start() {
    if (KelSystem* system = KelSystem::instance.get(); system && system->eventBus) {
        bus_ = system->eventBus;
        system->eventBus->Register(this, &Effect3DManager::OnGameEvent);
        // A manager made in a battle that has already loaded counts its hints from now.
        if (system->curSceneID != SceneID::Map && !system->IsOpenDialogue(2)) {
            zombieHeadHint = 0;
            system->eventBus->Register(this, &Effect3DManager::OnZombieEvent);
            // Remembers that OnZombieEvent is on the bus, so that a later StopLoading does not
            // register it twice and OnDestroy knows to take it off.
            zombieHandler_ = true;
        }
    }
}

void Effect3DManager::OnDestroy() {
    if (auto bus = bus_.lock()) {
        bus->Unregister(this, &Effect3DManager::OnGameEvent);
        if (zombieHandler_) bus->Unregister(this, &Effect3DManager::OnZombieEvent);
    }
    if (instance.get() == this) instance.reset();
}

void Effect3DManager::OnGameEvent(EventBus::GameEvent& e) {
    using S = EventBus::GameEvent::State;
    auto bus = bus_.lock();
    if (e.state == S::StartLoading) {
        if (bus && zombieHandler_) bus->Unregister(this, &Effect3DManager::OnZombieEvent);
        zombieHandler_ = false;
    } else if (e.state == S::StopLoading && e.scene != SceneID::Map) {
        // Texts left from the previous scene go before the dialogue check, so they are removed
        // even when that check ends the handler early.
        clear();
        KelSystem* system = KelSystem::instance.get();
        if (system && system->IsOpenDialogue(2)) return;
        zombieHeadHint = 0;
        if (bus && !zombieHandler_) bus->Register(this, &Effect3DManager::OnZombieEvent);
        zombieHandler_ = true;
    }
}

void Effect3DManager::OnZombieEvent(ZombieEvent& e) {
    ZombieBase* zombie = e.zombie.get();
    if (!zombie) return;
    // Deaths are handled ahead of the spawn limit below, because hints must still come down once
    // the limit is reached. Entries whose hint is already gone are dropped in the same sweep.
    if (e.reason == ZombieEvent::Reason::Dead) {
        for (HeadHint& h : headHints_)
            if (h.zombie.get() == zombie && h.hint) dg::Destroy(h.hint.get());
        std::erase_if(headHints_, [zombie](const HeadHint& h) { return !h.hint || h.zombie.get() == zombie; });
        return;
    }
    // The count goes up with each hint and is not lowered by a death, so the limit is three per
    // battle, not three at a time. Its initial 1000 blocks hints until a battle load sets it to 0.
    if (e.reason != ZombieEvent::Reason::Spawn || zombieHeadHint >= kMaxHints) return;
    const ZombieTraveler* record = zombie->zombieInfo ? zombie->zombieInfo->zombieConfig.get() : nullptr;
    // A zombie without a config record gets no hint, since its type and spawn point are unknown.
    if (!record || record->type != ZombieModel::Homeless || record->spawnPoint > kNearSpawnPoints) return;
    auto hintTemplate = dg::Template::Load(headHintTemplate);
    if (!hintTemplate) {
        dg::Debug::LogError("Effect3DManager: the head-shot hint " + headHintTemplate + " is missing");
        zombieHeadHint = kMaxHints; // one line, not one a zombie
        return;
    }
    dg::GameObject* hint = dg::Instantiate(*hintTemplate, zombie->transform());
    hint->set_name(HEADNAME);
    hint->SetActive(true);
    hint->transform()->set_localScale(dg::Vector3::one());
    hint->transform()->set_localRotation(dg::Quaternion::identity());
    headHints_.push_back({dg::Ref<ZombieBase>(zombie), dg::Ref<dg::GameObject>(hint)});
    ++zombieHeadHint;
}

dg::GameObject* Effect3DManager::headHintOf(const ZombieBase* zombie) const {
    for (const HeadHint& h : headHints_)
        if (h.zombie.get() == zombie && h.hint) return h.hint.get();
    return nullptr;
}

void Effect3DManager::spawnIngameCash(dg::Vector3 position, std::int32_t value, std::int32_t times, std::int32_t combo,
                                      bool up, bool multikill) {
    // Any combo outside 0 to 2, a negative one included, takes color3.
    dg::Color c = combo == 0 ? color1 : (combo == 1 || combo == 2) ? color2 : color3;
    spawnIngameCash(position, value, times, combo, up, multikill, c);
}

// The combo is ignored here, as the caller has already chosen the colour.
void Effect3DManager::spawnIngameCash(dg::Vector3 position, std::int32_t value, std::int32_t times, std::int32_t,
                                      bool up, bool multikill, dg::Color color) {
    movingUp = up;
    IngameCashEff e;
    dg::TextMesh* text = MakeText(transform(), "IngameCash", 0.06f);
    text->text = "$" + KelUtil::GetStringFormatNum(value) + (times != 1 ? " x" + std::to_string(times) : "");
    // A child of the cash text, so it moves, turns and scales with it and needs no handling of its
    // own when the text is destroyed.
    dg::TextMesh* sub = MakeText(text->transform(), "MultiKill", 0.6f);
    sub->text = "MULTI KILL";
    sub->transform()->set_localPosition({0.f, -0.5f, 0.f});
    sub->gameObject()->SetActive(multikill);
    e.eff = dg::Ref<dg::TextMesh>(text);
    e.sub = dg::Ref<dg::TextMesh>(sub);
    // With the default vConst, a rising text for a position at height 2 goes from 2.5 to 3, and a
    // sinking one from 2 to 1.5.
    e.orginPos = up ? position + dg::Vector3{0.f, 0.5f, 0.f} : position;
    e.targetPos = up ? e.orginPos + vConst : position - vConst;
    dg::Transform* t = text->transform();
    t->set_position(e.orginPos);
    float factor = 1.f;
    if (dg::Camera* cam = dg::Camera::main()) {
        dg::Vector3 eye = cam->transform()->position();
        dg::Vector3 flat{e.orginPos.x - eye.x, 0.f, e.orginPos.z - eye.z};
        // Only the horizontal direction counts, which keeps the text upright. With the camera
        // straight above or below there is no such direction, and the rotation stays as it is.
        if (flat.magnitude() >= 0.00001f) t->set_forward(flat.normalized());
        float dist = (e.orginPos - eye).magnitude();
        float ratio = scaleRatio != 0.f && std::isfinite(scaleRatio) ? scaleRatio : 1.f;
        // The max keeps the base from going negative, where a fractional power is not a number.
        // With the defaults, a text within 2 units keeps factor 1, and one 12 away gets 10^0.9 /
        // 10 + 1, about 1.79. The check after it catches settings that still give no finite
        // result.
        factor = std::pow(std::max(0.f, dist - 2.f), powRatio) / ratio + 1.f;
        if (!std::isfinite(factor)) factor = 1.f;
    }
    e.c = color;
    e.duration = 1.f;
    // Multiplied in 64 bits, as the product of two 32-bit values can overflow. For 400 times 4 the
    // total is 1600, so k is 1500 / 3000 = 0.5: the text lasts 3 seconds and is 1.25 times as
    // large. From 3100 up k stays 1, giving 5 seconds and 1.5 times.
    std::int64_t total = std::int64_t{value} * times;
    if (total > MIN_MONEY) {
        float k = static_cast<float>(std::min<std::int64_t>(total - MIN_MONEY, MAX_MONEY)) / MAX_MONEY;
        e.duration = 1.f + 4.f * k;
        factor *= 1.f + 0.5f * k;
    }
    t->set_localScale({factor, factor, factor});
    text->color = color;
    cashEffList.push_back(std::move(e));
}

void Effect3DManager::Update() {
    // The hints ride over their zombies' heads, turned to the eye.
    const dg::Camera* eye = dg::Camera::main();
    for (const HeadHint& h : headHints_) {
        // Either side may have been destroyed without a Dead event reaching this manager; such an
        // entry is passed over here and waits for the next sweep.
        if (!h.hint || !h.zombie) continue;
        dg::Transform* t = h.hint->transform();
        t->set_position(h.zombie->getTopPosition() + dg::Vector3(0.f, 0.35f, 0.f));
        if (eye) KelUtil::FaceObjectTo(*t, *eye->transform());
    }
    float dt = dg::Time::deltaTime();
    // Walks backwards so that an erase shifts only entries already visited.
    for (std::size_t i = cashEffList.size(); i-- > 0;) {
        IngameCashEff& e = cashEffList[i];
        e.time += dt;
        dg::TextMesh* text = e.eff.get();
        if (text && e.time < e.duration) {
            float t = e.time / e.duration;
            // The sine starts fast and slows towards the end, while the fade is linear: halfway
            // through its time a text has covered about 71% of its path and has half its alpha.
            float eased = std::clamp(std::sin(t * static_cast<float>(std::numbers::pi) / 2.f), 0.f, 1.f);
            text->transform()->set_position(e.orginPos + (e.targetPos - e.orginPos) * eased);
            text->color = dg::Color(e.c.r, e.c.g, e.c.b, e.c.a * (1.f - t));
            if (dg::TextMesh* sub = e.sub.get()) sub->color.a = 1.f - t;
            continue;
        }
        // Reached when the time is up or the text was destroyed elsewhere; in the second case just
        // the list entry is left to remove.
        if (text) dg::Destroy(text->gameObject());
        cashEffList.erase(cashEffList.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Leaves the head hints alone; they are removed by zombie deaths.
void Effect3DManager::clear() {
    for (IngameCashEff& e : cashEffList)
        if (e.eff) dg::Destroy(e.eff->gameObject());
    cashEffList.clear();
}

} // namespace KelProject
