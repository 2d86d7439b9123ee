/*
 * Acts as the VR root that outlives scene loads and ties together the button bus, the city
 * timetables and the view rigs. Awake hands KelSystem's bus to VRButton and makes a generator for
 * each city template. From Start on, game events drive it: StartLoading brings up the loading view
 * and moves the rigs away, and StopLoading reverses that and, on the map, selects the stored city.
 * OnChangeCity switches the generators and points MapZombieGenerator::instance at the chosen one.
 */
#include "front_end/VRController.h"

#include <cmath>
#include <optional>

#include "battle/MapZombieGenerator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "engine/util/Numbers.h"
#include "engine/xr/XRSettings.h"
#include "front_end/LoadingView.h"
#include "front_end/OvrRaycastSystem.h"
#include "front_end/VRButton.h"
#include "front_end/VRModeSwitcher.h"
#include "game/GameEvents.h"
#include "game/KelSystem.h"

namespace KelProject {

void VRController::Describe(dg::Fields& f) {
    f.Field("viewer", &VRController::viewer);
    f.Field("controller", &VRController::controller);
    f.Field("raycast", &VRController::raycast);
    f.Field("InputType", &VRController::InputType);
    f.Field("loadingView", &VRController::loadingView);
    f.Field("generatorPrefabs", &VRController::generatorPrefabs);
    f.Field("camHeightMap", &VRController::camHeightMap);
    f.Field("camHeightInGame", &VRController::camHeightInGame);
    f.Field("forceUseHead", &VRController::forceUseHead);
    f.Field("useButtonWithHand", &VRController::useButtonWithHand);
    f.Field("isCardboard", &VRController::isCardboard);
    f.Field("fpsText", &VRController::fpsText);
    f.Field("ObjRada", &VRController::ObjRada);
    f.Field("testCity", &VRController::testCity);
    f.Field("test", &VRController::test);
}

DG_REGISTER_COMPONENT(VRController);

void VRController::Awake() {
    if (!instance) instance = this;
    VRInput::inputType = InputType;
    dg::DontDestroyOnLoad(gameObject());
    KelSystem* system = KelSystem::instance.get();
    // VRButton keeps the bus weakly and posts nothing while it has none, so buttons stay silent
    // until this line has run.
    if (system) VRButton::eventBus = system->eventBus;
    dicMapZombieGenerator.clear();
    // Every city is made up front because GetTotalLevel counts only generators present in the
    // dictionary.
    for (std::size_t k = 0; k < generatorPrefabs.size(); ++k) MakeGenerator(static_cast<std::int32_t>(k));
    if (isCardboard) {
        KelSystem::useLowResScale = true;
        // Set before the test below, so Cardboard takes the head branch whatever `InputType` says.
        forceUseHead = true;
    }
    using T = VRInput::InputType;
    if (InputType == T::GoogleVR || InputType == T::VRGear || InputType == T::Occulus || forceUseHead) {
        if (system) system->useHideZombieWhenPause = true;
        // Clearing this flag is what lets VRButton::Update_ run its dwell; with a hand controller
        // it returns early.
        if (forceUseHead && system) system->hasHandController = false;
    }
}

void VRController::Start() {
    if (KelSystem* system = KelSystem::instance.get(); system && system->eventBus)
        system->eventBus->Register(this, &VRController::OnGameEvent);
    StartCoroutine(SwitchToVR());
}

// An empty result means that there is no root yet, which a caller can tell apart from a total of
// 0.
std::optional<std::int32_t> VRController::TotalLevels() {
    const VRController* root = instance.get();
    if (!root) return std::nullopt;
    return root->GetTotalLevel();
}

void VRController::OnDestroy() {
    // Undoes the registration made in Start, so the bus does not keep a handler on a destroyed
    // root.
    if (KelSystem* system = KelSystem::instance.get(); system && system->eventBus)
        system->eventBus->Unregister(this, &VRController::OnGameEvent);
    if (instance.get() == this) instance = nullptr;
}

// Makes one city's generator and files it under its index. `city` must be a valid index into
// `generatorPrefabs`, as it is not checked here. On failure the result is null and the dictionary
// gets no entry, so lookups must allow for a missing city.
MapZombieGenerator* VRController::MakeGenerator(std::int32_t city) {
    auto t = dg::Template::Load(generatorPrefabs[static_cast<std::size_t>(city)]);
    dg::GameObject* copy = t ? dg::Instantiate(t) : nullptr;
    auto* generator = copy ? copy->GetComponent<MapZombieGenerator>() : nullptr;
    if (!generator) {
        dg::Debug::LogError("VRController: the timetable template of city " + std::to_string(city) + " (" +
                            generatorPrefabs[static_cast<std::size_t>(city)] + ") holds no MapZombieGenerator");
        // A copy without the component would otherwise stay in the scene with nothing referring to
        // it.
        if (copy) dg::Destroy(copy);
        return nullptr;
    }
    dg::DontDestroyOnLoad(copy);
    dicMapZombieGenerator[city] = generator;
    return generator;
}

dg::Routine VRController::SwitchToVR() {
    if (dg::XRSettings::loadedDeviceName() == "cardboard") co_return;
    dg::XRSettings::LoadDeviceByName("cardboard");
    co_await dg::NextFrame();
}

void VRController::Update() {
    if (test) {
        // Cleared first, so the developer switch works as a one-shot button and not on every
        // frame.
        test = false;
        OnChangeCity(testCity, false);
    }
    // The desktop's V key is the VR mode button.
    if (dg::Input::GetKeyDown(dg::KeyCode::V)) VRModeSwitcher::ToggleVRMode();
    if (dg::TextMesh* text = fpsText.get()) {
        // A running average that moves a tenth of the way to each new frame time: from 0.016 s, a
        // frame of 0.026 s gives 0.017 s, shown as 17.0 ms and 59 fps. Unscaled time keeps it
        // independent of the game's time scale.
        fpsTimer += (dg::Time::unscaledDeltaTime() - fpsTimer) * 0.1f;
        double fps = fpsTimer > 0.f ? std::round(1.0 / fpsTimer) : 0.0;
        text->text = dg::FormatFixed(fpsTimer * 1000.0, 1) + " ms (" + dg::FormatFixed(fps, 0) + " fps)";
    }
}

void VRController::PlaceRigs(dg::Vector3 local) {
    for (const dg::Ref<dg::Transform>& rig : {viewer, controller})
        if (rig) rig->set_localPosition(local);
}

void VRController::OnGameEvent(EventBus::GameEvent& e) {
    using S = EventBus::GameEvent::State;
    KelSystem* system = KelSystem::instance.get();
    if (e.state == S::StartLoading) {
        if (system) {
            system->set_CursorDisplay(false);
            system->set_CursorControl(false);
            system->isLoading = true;
        }
        if (LoadingView* view = loadingView.get()) {
            // The scene id goes in before the object is switched on, so it is in place by the time
            // the view becomes active.
            view->sceneId = e.scene;
            view->gameObject()->SetActive(true);
        }
        if (system) system->showZombies();
        // Both rigs stay at this distant spot until StopLoading sets their height for the new
        // scene.
        PlaceRigs({1000.f, 1000.f, 1000.f});
        if (dg::Camera* cam = dg::Camera::main()) cam->transform()->set_localPosition(dg::Vector3::zero());
    } else if (e.state == S::StopLoading) {
        if (LoadingView* view = loadingView.get()) view->gameObject()->SetActive(false);
        if (system) {
            system->set_CursorDisplay(true);
            system->set_CursorControl(true);
            system->isLoading = false;
        }
        float height = camHeightInGame;
        bool radar = true;
        if (e.scene == SceneID::Map) {
            // The call is forced because the stored city equals the current one, and an unforced
            // call would then leave the generators as they are.
            OnChangeCity(system ? system->userData->CurrentCity : 0, true);
            transform()->set_position(dg::Vector3::zero());
            height = camHeightMap;
            radar = false;
        }
        PlaceRigs({0.f, height, 0.f});
        // The head rig turns with the motion sensor; each new scene starts facing its front (on the map, the
        // fixed map pose would otherwise keep the last battle's turn).
        dg::Input::RecenterHead();
        if (ObjRada) ObjRada->SetActive(radar);
    }
}

void VRController::OnChangeCity(std::int32_t city, bool forceLoad) {
    const auto cities = static_cast<std::int32_t>(generatorPrefabs.size());
    // The city comes from the store (or a developer switch): an index without a timetable would leave the map
    // with no locations at all.
    if (city < 0 || city >= cities) {
        // Without any templates there is no city 0 to fall back on.
        if (cities == 0) return;
        dg::Debug::LogError("VRController: there is no city " + std::to_string(city) + "; city 0 is shown");
        city = 0;
    }
    KelSystem* system = KelSystem::instance.get();
    // Read before SetCurrentCity below overwrites it, since the old city's generator is the one to
    // switch off. Going from 0 to 2 unforced turns generator 0 off, stores 2 and turns generator 2
    // on.
    std::int32_t current = system ? system->userData->CurrentCity : 0;
    if (city != current || forceLoad) {
        if (forceLoad) {
            // A forced call cannot assume that only the current city is on, as Awake made them
            // all, so each one is switched off first.
            for (std::int32_t k = 0; k < cities; ++k)
                if (auto it = dicMapZombieGenerator.find(k); it != dicMapZombieGenerator.end() && it->second)
                    it->second->gameObject()->SetActive(false);
        } else if (auto it = dicMapZombieGenerator.find(current); it != dicMapZombieGenerator.end() && it->second) {
            it->second->gameObject()->SetActive(false);
        }
        if (system) system->SetCurrentCity(city);
        auto it = dicMapZombieGenerator.find(city);
        if (it != dicMapZombieGenerator.end() && it->second) it->second->gameObject()->SetActive(true);
        else MakeGenerator(city);
    }
    // Looked up afresh because MakeGenerator may just have added the entry. If it failed, the
    // shared instance becomes null instead of staying on the previous city.
    auto it = dicMapZombieGenerator.find(city);
    MapZombieGenerator::instance = it != dicMapZombieGenerator.end() ? it->second.get() : nullptr;
}

std::int32_t VRController::GetTotalLevel() const {
    // Summed in 64 bits and clamped at the end, so a huge total saturates instead of wrapping;
    // generators that were destroyed are skipped.
    std::int64_t total = 0;
    for (const auto& [city, generator] : dicMapZombieGenerator)
        if (generator) total += generator->levelCount;
    return dg::ClampToInt32(total);
}

} // namespace KelProject
