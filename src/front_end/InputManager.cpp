/*
 * Turns touch positions into drag steps for the player's camera. LateUpdate lets Step run only in
 * the action phase with no load in progress. Step compares a moving touch with oldPos, the
 * position kept from an earlier frame, and passes the difference on with smoothType.
 */
#include "front_end/InputManager.h"

#include <exception>

#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "front_end/LoadingManager.h"
#include "game/KelSystem.h"

namespace KelProject {

void InputManager::Describe(dg::Fields& f) { f.Field("player", &InputManager::player); }

DG_REGISTER_COMPONENT(InputManager);

void InputManager::Start() {
    smoothType = SmoothType::SMOOTH_TYPE_1;
    if (!player) player = dg::GameObject::Find("Player");
}

void InputManager::LateUpdate() {
    KelSystem* system = KelSystem::instance.get();
    LoadingManager* loader = LoadingManager::instance();
    if (!system || system->gameCurState != GameState::GAME_STATE_ACTION_PHRASE || !loader || !loader->IsFinished())
        return;
    // A failed step only loses this frame's drag step.
    try {
        Step();
    } catch (const std::exception&) {
    }
}

void InputManager::Step() {
    const auto& touches = dg::Input::touches();
    if (touches.empty()) {
        oldPos = {};
        return;
    }
    // A finished touch clears the start point before any movement is read, so the next finger down
    // does not produce a jump from where the last one left.
    for (const dg::Touch& t : touches)
        if (t.phase == dg::TouchPhase::Canceled || t.phase == dg::TouchPhase::Ended) oldPos = {};
    const float half = static_cast<float>(dg::Screen::width() / 2);
    for (const dg::Touch& t : touches) {
        if (t.phase != dg::TouchPhase::Moved || t.position.x < 0.f || t.position.x > half) continue;
        curPos = t.position;
        // After a reset the first movement only records its position. From (100, 200) to (110,
        // 195) the step is then (10, -5).
        dg::Vector2 step = oldPos.sqrMagnitude() >= 1e-10f ? curPos - oldPos : dg::Vector2();
        oldPos = curPos;
        if (!player) player = dg::GameObject::Find("Player");
        if (step.sqrMagnitude() > 0.f && player)
            if (auto* pc = player->GetComponent<PlayerController>()) pc->UpdateCamera(step, smoothType);
        // One touch a frame is followed: the first moving one in the left half.
        break;
    }
}

} // namespace KelProject
