/*
 * Enabling a button adds its object to the end of KelSystem's list and disabling takes it out,
 * while each button polls Escape in its own Update and acts only when it is last in that list.
 */
#include "front_end/BackHWMine.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "game/KelSystem.h"

namespace KelProject {

void BackHWMine::Describe(dg::Fields& f) { f.Field("isNeedBack", &BackHWMine::isNeedBack); }

DG_REGISTER_COMPONENT(BackHWMine);

void BackHWMine::OnEnable() { AddBack(gameObject()); }

void BackHWMine::OnDisable() { SubBack(gameObject()); }

dg::GameObject* BackHWMine::lastBackActive() {
    if (!KelSystem::instance) return nullptr;
    auto& list = KelSystem::instance->listBtnBack;
    return list.empty() ? nullptr : list.back().get();
}

void BackHWMine::AddBack(dg::GameObject* obj) {
    if (KelSystem::instance) KelSystem::instance->listBtnBack.emplace_back(obj);
}

void BackHWMine::SubBack(dg::GameObject* obj) {
    if (!KelSystem::instance) return;
    auto& list = KelSystem::instance->listBtnBack;
    // With A, B, A in the list, removing A leaves B, A: the order holds and A stays last.
    auto it = std::find_if(list.begin(), list.end(), [obj](const dg::Ref<dg::GameObject>& r) { return r.get() == obj; });
    if (it != list.end()) list.erase(it);
}

void BackHWMine::Update() {
    if (!dg::Input::GetKeyDown(dg::KeyCode::Escape) || !gameObject()->activeInHierarchy()) return;
    // A last button with isNeedBack false still blocks those beneath it, since none of them is
    // last.
    if (lastBackActive() != gameObject() || !isNeedBack) return;
    gameObject()->SendMessage("OnClick");
}

} // namespace KelProject
