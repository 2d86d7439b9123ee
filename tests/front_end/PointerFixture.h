#pragma once
// The pointer in a running game state: a KelSystem that points with the head, a main camera at the origin
// looking down +z, the pointer on its rig, and buttons (box colliders with a VRButton) placed in front of it.
// A stand-in menu records every ButtonEvent and, as the menus do, starts the dwell on MouseOver.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/time/Time.h"
#include "front_end/ButtonEvent.h"
#include "front_end/OvrRaycastSystem.h"
#include "front_end/VRButton.h"
#include "front_end/VRInput.h"
#include "game/shell/ShellFixture.h"

namespace pointer_test {

using KelProject::GameState;

using KelProject::EventBus::ButtonEvent;

struct Menu {
    struct Entry {
        std::string button;
        ButtonEvent::State state;
        std::int64_t frame;
    };
    std::vector<Entry> seen;
    bool dwell = true;

    void OnButton(ButtonEvent& e) {
        seen.push_back({e.gameObj ? e.gameObj->name() : "", e.state, dg::Time::frameCount()});
        if (dwell && e.state == ButtonEvent::State::MouseOver)
            if (auto* b = e.gameObj->GetComponent<KelProject::VRButton>()) b->set_looking(KelProject::VRButton::TIME_NORMAL);
    }
    int Count(const std::string& button, ButtonEvent::State s) const {
        int n = 0;
        for (auto& e : seen) n += e.button == button && e.state == s;
        return n;
    }
    // "Clicked A" style names, in order.
    std::vector<std::string> Names() const {
        static const char* kStates[] = {"MouseOver", "MouseExit", "Clicked"};
        std::vector<std::string> out;
        for (auto& e : seen) out.push_back(std::string(kStates[static_cast<int>(e.state)]) + " " + e.button);
        return out;
    }
};

class PointerTest : public shell_test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Settle(GameState::GAME_STATE_IGM);
        system->hasHandController = false;
        system->colorPalletes = {dg::Color::white(), dg::Color::white(), dg::Color(0, 1, 0, 1)};
        KelProject::VRInput::inputType = KelProject::VRInput::InputType::AR;
        auto* camObj = dg::GameObject::Create("Main Camera");
        camObj->set_tag("MainCamera");
        cam = camObj->AddComponent<dg::Camera>();
        auto* rig = dg::GameObject::Create("Controller");
        pointer = rig->AddComponent<KelProject::OvrRaycastSystem>();
        auto* source = dg::GameObject::Create("Source");
        source->transform()->SetParent(rig->transform(), false);
        pointer->source = source->transform();
        system->eventBus->Register(&menu, &Menu::OnButton);
        dg::Engine::Step(); // the pointer's start
    }

    void TearDown() override {
        KelProject::VRInput::inputType = KelProject::VRInput::InputType::GoogleVR;
        KelProject::VRButton::timerOver = 0.f;
        ShellTest::TearDown();
    }

    // A button of 1 x 1 m facing the camera at `z` metres, `x` to the side, with a label in its tree.
    KelProject::VRButton* MakeButton(const std::string& name, float z, float x = 0.f) {
        auto* obj = dg::GameObject::Create(name);
        obj->transform()->set_position({x, 0.f, z});
        obj->AddComponent<dg::BoxCollider>();
        auto* label = dg::GameObject::Create(name + " label");
        label->transform()->SetParent(obj->transform(), false);
        label->AddComponent<dg::TextMesh>()->color = dg::Color(1, 0, 0, 1);
        return obj->AddComponent<KelProject::VRButton>();
    }

    // Turns the view to the yaw (degrees) as the touch look would leave it.
    void Look(float yaw) { pointer->origRot = {0.f, yaw, 0.f}; }

    // Frames stepped until `button` posted `state`, at most `limit`; -1 when it never did.
    int StepUntil(const std::string& button, ButtonEvent::State state, int limit) {
        for (int i = 1; i <= limit; ++i) {
            int before = menu.Count(button, state);
            dg::Engine::Step();
            if (menu.Count(button, state) > before) return i;
        }
        return -1;
    }

    dg::Camera* cam = nullptr;
    KelProject::OvrRaycastSystem* pointer = nullptr;
    Menu menu;
};

} // namespace pointer_test
