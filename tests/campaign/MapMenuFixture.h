#pragma once
// The map screen as the start-up scene holds it: the map menu on a root object, the city table (the city map
// view) under it with one model per location (a renderer, a box collider and a pointer button, named like the
// location object), the location card, the play button with its labels, the hint and the notice text; a city
// timetable with real locations, a game state in the map state, the texts of the keys the map reads, and a
// main camera looking at the table. The fixture ends by announcing the arrival on the map, as a load does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/MapZombieGenerator.h"
#include "battle/MapZombieLocation.h"
#include "battle/timetable/TimetableFixture.h"
#include "campaign/CityMapView.h"
#include "campaign/VRMapMenuController.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Build.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIButton.h"
#include "front_end/LocalizationManager.h"
#include "front_end/VRButton.h"
#include "game/GameEvents.h"
#include "game/shell/ShellFixture.h"

namespace map_menu_test {

using KelProject::CityMapView;
using KelProject::LocationModelView;
using KelProject::MapInfoView;
using KelProject::MapZombieGenerator;
using KelProject::MapZombieLocation;
using KelProject::SceneID;
using KelProject::VRButton;
using KelProject::VRMapMenuController;
using KelProject::EventBus::GameEvent;

// The texts of the keys the map reads.
inline constexpr const char* kTexts =
    "key\ttext\n\n"
    "UI_BUTTON_PLAY\tPlay\nUI_BUTTON_RETRY\tRetry\nUI_LABEL_OUT_OF_REACH\tOut of reach\n"
    "UI_LABEL_COOLING_DOWN\tCooling down\nUI_BUTTON_CASH_RECORD\tCash record\nUI_BUTTON_CITY\tCity\n"
    "NAME_SCENE_HOSPITAL\tHospital\nNAME_SCENE_PRISON\tKerker\nNAME_SCENE_HARBOR\tHarbor\n";

class MapMenuTest : public shell_test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Settle(KelProject::GameState::GAME_STATE_MAP);
        KelProject::KelSystem::isDataSync = true; // the profile is synced: the map builds its items
        system->hasHandController = false;
        savedNewCheat = KelProject::KelSystem::useNewCheat;
        KelProject::KelSystem::useNewCheat = false; // the normal rules unless a test asks for the developer path
        dg::Build::SetDevelopmentForTests(false);   // a player's build unless a test asks for a developer's
        system->colorPalletes = {dg::Color::white(), dg::Color::white(), dg::Color(0, 1, 0, 1)};

        texts = dg::GameObject::Create("Texts")->AddComponent<KelProject::LocalizationManager>();
        texts->localizedText = KelProject::LocalizationManager::ParseTable(kTexts);
        texts->localizedTextEN = texts->localizedText;

        auto* camObj = dg::GameObject::Create("Main Camera");
        camObj->set_tag("MainCamera");
        camObj->transform()->set_position({0.f, 3.f, -6.f});
        cam = camObj->AddComponent<dg::Camera>();

        generator = dg::GameObject::Create("Timetable")->AddComponent<MapZombieGenerator>();
        Location("Base_4", 4, SceneID::Hospital, 0.f);
        Location("Hospital_1", 1, SceneID::Hospital, 1.f);
        Location("Prison_1", 21, SceneID::Prison, 2.f);
        Location("Prison_2", 22, SceneID::Prison, 3.f);
        Location("Harbor_1", 30, SceneID::RailRoad, 4.f);
        Location("Base_131", 131, SceneID::Hospital, 5.f);
        generator->RegisterLevels();

        BuildMenu();
        dg::Engine::Step(); // starts
        ArriveOnMap();
        view->delayAutoCheckLocation = 1e9f; // tests of the automatic selection set it back
        dg::Engine::Step();
    }

    void TearDown() override {
        KelProject::KelSystem::useNewCheat = savedNewCheat;
        timetable_test::ForgetSchedulers();
        ShellTest::TearDown();
    }

    MapZombieLocation* Location(const std::string& name, std::int32_t id, SceneID scene, float x) {
        auto* l = timetable_test::AddLocation(*generator, name, id, 1, dg::Vector3(x * 10.f, 0.f, 0.f), scene);
        l->doorInfos.resize(1);
        locations.push_back(l);
        return l;
    }

    // A location model: a unit cube with a collider and a pointer button, smoke over it.
    dg::GameObject* Model(dg::Transform* city, const std::string& name, float x) {
        auto* obj = dg::GameObject::Create(name);
        obj->transform()->SetParent(city, false);
        obj->transform()->set_localPosition({x, 0.f, 0.f});
        obj->AddComponent<dg::MeshFilter>()->set_sharedMesh(dg::Mesh::Primitive(dg::PrimitiveType::Cube));
        obj->AddComponent<dg::MeshRenderer>();
        obj->AddComponent<dg::BoxCollider>();
        obj->AddComponent<VRButton>();
        auto* smoke = dg::GameObject::Create(name + " smoke");
        smoke->transform()->SetParent(obj->transform(), false);
        smoke->AddComponent<dg::ParticleSystem>();
        return obj;
    }

    dg::GameObject* Child(dg::Transform* parent, const std::string& name) {
        auto* obj = dg::GameObject::Create(name);
        obj->transform()->SetParent(parent, false);
        return obj;
    }

    void BuildMenu() {
        root = dg::GameObject::Create("VRMapMenuController");
        root->SetActive(false);
        menu = root->AddComponent<VRMapMenuController>();
        menu->startTableAngle = 10.f;
        auto* table = Child(root->transform(), "CityTable");
        view = table->AddComponent<CityMapView>();
        menu->cityMapView = view;
        auto* city = Child(table->transform(), "City");
        view->city = city->transform();
        for (std::size_t i = 0; i < locations.size(); ++i)
            Model(city->transform(), locations[i]->gameObject()->name(), static_cast<float>(i) - 2.5f);
        cityBase = Child(table->transform(), "cityBase");
        cityBase->AddComponent<dg::BoxCollider>();
        cityBase->AddComponent<VRButton>();
        view->hint1 = Child(table->transform(), "Hint")->transform();
        auto* notice = Child(table->transform(), "Notice");
        view->finishedLevelReach = notice->AddComponent<dg::TextMesh>();
        view->finishedLevelReach->color = dg::Color(1, 1, 1, 0);

        auto* cardObj = Child(table->transform(), "Card");
        card = cardObj->AddComponent<MapInfoView>();
        view->mapInfoView = card;
        auto* pivot = Child(cardObj->transform(), "Pivot");
        card->pivot = pivot->transform();
        card->mapName = Child(pivot->transform(), "Name")->AddComponent<dg::TextMesh>();
        card->cAlbedo = {dg::Color(1, 0, 0, 1), dg::Color(0, 1, 0, 1), dg::Color(0, 0, 1, 1)};
        card->cEmis = {dg::Color(1, 1, 0, 1)};
        for (int i = 0; i < 3; ++i) {
            auto* skull = Child(pivot->transform(), "Skull" + std::to_string(i))->AddComponent<dg::MeshRenderer>();
            skull->set_sharedMaterials({std::make_shared<dg::Material>(), std::make_shared<dg::Material>(),
                                        std::make_shared<dg::Material>()});
            card->stars.emplace_back(skull);
        }

        auto* play = Child(root->transform(), "BtnPlay");
        play->AddComponent<dg::Button>();
        menu->btnPlay = play;
        menu->txtPlay = Child(play->transform(), "TxtPlay")->AddComponent<dg::Text>();
        menu->txtPlay->color = dg::Color(1, 0.5f, 0, 1);
        menu->txtReach = Child(root->transform(), "TxtReach")->AddComponent<dg::Text>();
        menu->btnCheatWin = Child(root->transform(), "BtnCheatWin");
        menu->btnCheatWin->SetActive(false);
        menu->ObjBtnNextMap = Child(root->transform(), "BtnNextMap");
        menu->TxtNextMap = Child(menu->ObjBtnNextMap->transform(), "Txt")->AddComponent<dg::Text>();
        menu->ObjBtnPreMap = Child(root->transform(), "BtnPreMap");
        menu->TxtPreMap = Child(menu->ObjBtnPreMap->transform(), "Txt")->AddComponent<dg::Text>();
        menu->ObjPanelClearPreCity = Child(root->transform(), "PanelClearPreCity");
        menu->ObjPanelClearPreCity->SetActive(false);
        root->SetActive(true); // wakes with its fields set, as a scene load does
    }

    void ArriveOnMap() {
        system->eventBus->Post(GameEvent(GameEvent::State::StartLoading, SceneID::Map));
        system->eventBus->Post(GameEvent(GameEvent::State::StopLoading, SceneID::Map));
    }

    // The model object and its pointer button of a location.
    dg::GameObject* ModelObject(const std::string& name) { return view->city->Find(name)->gameObject(); }
    VRButton* Button(const std::string& name) { return ModelObject(name)->GetComponent<VRButton>(); }
    dg::GameObject* Smoke(const std::string& name) { return view->city->Find(name + "/" + name + " smoke")->gameObject(); }
    std::shared_ptr<LocationModelView> ModelOf(const std::string& name) { return view->getModel(name); }
    // Chooses a location as a touch on its model does (the pointer-down entry posts Clicked).
    void Choose(const std::string& name) { Button(name)->OnGazeTrigger(); }

    float Angle() const { return system->userData->mapAngle; }
    void SetValue(std::int32_t id, std::int32_t v) { system->userData->setBattleValue(id, v); }
    void SetCooldown(std::int32_t id, std::int32_t seconds) { system->userData->setBattleCoolDown(id, seconds); }
    bool BattleRequested(std::int32_t id) const {
        return system->gameNextState == KelProject::GameState::GAME_STATE_LOADING_SENCE && system->selectedMissionId == id;
    }

    bool savedNewCheat = true;
    KelProject::LocalizationManager* texts = nullptr;
    dg::Camera* cam = nullptr;
    MapZombieGenerator* generator = nullptr;
    std::vector<MapZombieLocation*> locations;
    dg::GameObject* root = nullptr;
    dg::GameObject* cityBase = nullptr; // the table's own button: drags turn it
    VRMapMenuController* menu = nullptr;
    CityMapView* view = nullptr;
    MapInfoView* card = nullptr;
};

} // namespace map_menu_test
