// The first city as the generator authored it: every battle lands in a built scene, every location has its
// model on the map table, and a new player's base leads on, win after win, through the whole hospital district.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "battle/map/MapFixture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "foundation/KelDefine.h"

namespace map_test {
namespace {

class City0Test : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
        auto made = dg::Template::Load("Prefab/Map/MapZombieGenerator_City0");
        ASSERT_TRUE(made);
        dg::GameObject* root = dg::Instantiate(made);
        ASSERT_TRUE(root);
        city0 = root->GetComponent<MapZombieGenerator>();
        ASSERT_TRUE(city0);
        // A new player's profile.
        system->InitDataPlayerDefault();
    }

    std::vector<MapZombieLocation*> Locations() const {
        std::vector<MapZombieLocation*> out;
        for (const auto& l : city0->levels)
            if (l) out.push_back(l.get());
        return out;
    }

    MapZombieGenerator* city0 = nullptr;
};

TEST_F(City0Test, EveryBattleIsFoughtInASceneThatHasALevel) {
    std::set<std::int32_t> ids;
    for (const MapZombieLocation* l : Locations()) {
        EXPECT_TRUE(ids.insert(l->id).second) << "id " << l->id << " twice";
        // The build list names the scene of each build index (the shell's own name lookup leaves the rail yard
        // out, as nothing of the game reads it).
        const std::string scene = dg::SceneManager::SceneNameAt(static_cast<int>(l->scene.type));
        std::ifstream file(std::filesystem::path(DEADGAZE_SOURCE_DIR) / "assets/Scenes" / (scene + ".json"));
        std::stringstream text;
        text << file.rdbuf();
        // The battle scenes not built yet are empty object lists.
        EXPECT_NE(text.str().find("\"name\""), std::string::npos)
            << l->levelName << " (" << l->id << ") would be fought in the empty scene " << scene;
        EXPECT_GE(l->zoneId, 1) << l->id;
        EXPECT_LE(l->zoneId, 5) << l->id;
    }
    for (std::int32_t fixed : {1, KelProject::KelDefine::BASE_LEVEL_ID, KelProject::KelDefine::END_LEVEL_ID})
        EXPECT_TRUE(ids.count(fixed)) << "location " << fixed << " is missing";
    EXPECT_EQ(city0->GetLevel(KelProject::KelDefine::END_LEVEL_ID)->zoneId, 5)
        << "the last zone's end opens the city's last location";
}

// The map colours, highlights and clicks a location through the table's child of the location's object name; a
// location without one is drawn nowhere and cannot be chosen.
TEST_F(City0Test, EveryLocationHasAClickableModelOnTheTable) {
    auto text = dg::Resources::LoadText("Scenes/Splash");
    ASSERT_TRUE(text);
    const auto scene = nlohmann::json::parse(*text);
    const nlohmann::json* table = nullptr;
    for (const auto& object : scene["objects"])
        if (object.value("name", "") == "VRMapMenuController")
            for (const auto& child : object["children"])
                if (child.value("name", "") == "CityMapView") table = &child;
    ASSERT_TRUE(table) << "the map menu has no city map view";
    std::map<std::string, std::set<std::string>> models; // name -> component types
    for (const auto& child : (*table)["children"]) {
        if (child.value("name", "") != "City") continue;
        for (const auto& model : child["children"])
            for (const auto& component : model["components"])
                models[model.value("name", "")].insert(component.value("type", ""));
    }
    for (const MapZombieLocation* l : Locations()) {
        const std::string& name = l->gameObject()->name();
        auto it = models.find(name);
        ASSERT_NE(it, models.end()) << name << " has no model on the table";
        for (const char* needed : {"MeshRenderer", "BoxCollider", "VRButton"})
            EXPECT_TRUE(it->second.count(needed)) << name << "'s model lacks a " << needed;
    }
    EXPECT_EQ(models.size(), Locations().size()) << "a model stands for no location";
}

TEST_F(City0Test, ANewPlayersBaseOpensTheTwoHospitalWingsBesideItAndTheFourBridges) {
    ASSERT_EQ(Value(KelProject::KelDefine::BASE_LEVEL_ID), 0) << "a new profile opens the base";
    for (const MapZombieLocation* l : Locations()) {
        if (l->id != KelProject::KelDefine::BASE_LEVEL_ID) {
            EXPECT_EQ(Value(l->id), -1) << l->id;
        }
    }
    EndBattle(1, 1);
    city0->SaveBattle(KelProject::KelDefine::BASE_LEVEL_ID, false);
    EXPECT_EQ(Value(KelProject::KelDefine::BASE_LEVEL_ID), 1);
    // Zone 1 opens two: location 1 (the tutorial's second battle) and location 2; and each quarter's bridge,
    // linked with the district on its near side, opens its way across the canal.
    EXPECT_EQ(Value(1), 0);
    EXPECT_EQ(Value(2), 0);
    std::int32_t open = 0;
    std::string opened;
    for (const MapZombieLocation* l : Locations())
        if (Value(l->id) == 0) opened += std::to_string(l->id) + " ";
    EXPECT_EQ(opened, "1 2 20 40 60 100 ");
}

TEST_F(City0Test, WinningWhatIsOpenWalksThroughTheWholeHospitalDistrict) {
    // The player wins the first open location each time, as the map's automatic selection offers it.
    for (int battle = 0; battle < 100; ++battle) {
        MapZombieLocation* next = nullptr;
        for (MapZombieLocation* l : Locations())
            if (Value(l->id) == 0) {
                next = l;
                break;
            }
        if (!next) break;
        EndBattle(1, 1);
        city0->SaveBattle(next->id, false);
    }
    for (const MapZombieLocation* l : Locations()) {
        if (l->zoneId == 1) {
            EXPECT_GT(Value(l->id), 0) << l->levelName << " was never reached";
        }
    }
}

} // namespace
} // namespace map_test
