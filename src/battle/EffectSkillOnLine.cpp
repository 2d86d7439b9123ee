/*
 * Shows one effect at the midpoint of two objects for a limited time. PlayEffect stores the
 * anchors, spawns the effect and sets the deadline. Update then keeps the effect centred until the
 * deadline passes, when it destroys the effect and its own object.
 */
#include "battle/EffectSkillOnLine.h"

#include "battle/SpAb.h"
#include "battle_view/EffectPoolManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace KelProject {

void EffectSkillOnLine::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(EffectSkillOnLine);

void EffectSkillOnLine::PlayEffect(dg::GameObject* goStart, dg::GameObject* goEnd, float timeAlive) {
    if (!goStart || !goEnd) {
        removeAt = dg::Time::time() + 1.f;
        return;
    }
    goNode1 = dg::Ref<dg::GameObject>(goStart);
    goNode2 = dg::Ref<dg::GameObject>(goEnd);
    const std::string path = SpAb::EffectPath(Skill_Type::Lightning, StepSkill::Step5);
    if (path.empty()) return;
    dg::GameObject* eff = EffectPoolManager::instance() ? EffectPoolManager::instance()->SpawnEff(path) : nullptr;
    if (eff) listEff.emplace_back(eff);
    removeAt = dg::Time::time() + (eff ? timeAlive : 1.f);
}

void EffectSkillOnLine::Update() {
    // The deadline is tested before the anchors, so a link whose anchors have died still ends on
    // time; until then its effect stays where it was last put.
    if (removeAt >= 0.f && dg::Time::time() >= removeAt) {
        for (const auto& e : listEff)
            if (e) dg::Destroy(e.get());
        listEff.clear();
        removeAt = -1.f;
        dg::Destroy(gameObject());
        return;
    }
    if (!goNode1 || !goNode2 || listEff.empty()) return;
    const dg::Vector3 mid = (goNode1->transform()->position() + goNode2->transform()->position()) * 0.5f;
    for (const auto& e : listEff)
        if (e) e->transform()->set_position(mid);
}

} // namespace KelProject
