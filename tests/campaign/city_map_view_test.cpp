// The city map view: the colours of the location models, the location card, the automatic selection, what an
// arrival on the map does (the firework, the next gun's location after a bridge, the walked-through check and
// its music), and the registration of the models whichever starts first.
#include <cmath>
#include <cstring>
#include <fstream>

#include "battle_view/VRSoundManager.h"
#include "campaign/GameDialogueController.h"
#include "campaign/GunCraftController.h"
#include "campaign/MapMenuFixture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "game/economy/EconomyFixture.h"

namespace map_menu_test {
namespace {

// Steps until this frame's game time is at `phase` of its second.
void StepToPhase(float phase) {
    // At 0.02 s a frame, 60 frames cover 1.2 s, so a phase that lies on the frame grid comes up at
    // least once: 0.3 is frame 15 of its second, 0.5 is frame 25. The tolerance is under half a
    // frame, so a neighbouring frame cannot match. FAIL returns from this helper only; the calling
    // case goes on.
    for (int i = 0; i < 60; ++i) {
        dg::Engine::Step();
        if (std::fabs(std::fmod(dg::Time::time(), 1.f) - phase) < 0.005f) return;
    }
    FAIL() << "phase " << phase << " never came";
}

// The pulsing colours are computed from the frame's time, so they are compared with a tolerance
// instead of for equality.
void ExpectColour(dg::Color got, dg::Color want) {
    EXPECT_NEAR(got.r, want.r, 2e-3f);
    EXPECT_NEAR(got.g, want.g, 2e-3f);
    EXPECT_NEAR(got.b, want.b, 2e-3f);
    EXPECT_NEAR(got.a, want.a, 2e-3f);
}

TEST_F(MapMenuTest, ALocationModelIsColouredByItsState) {
    // The order of these names must match the order of the colours in the want array below,
    // because the enumerator is used as its index.
    enum Want { Locked, Open, Finished, Highlight, Cooling };
    struct Case {
        const char* name;
        const char* location;
        std::int32_t id, value, cooldown;
        bool highlighted, walkedAllStar;
        float phase;
        Want want;
    } cases[] = {
        {"won, three skulls missing", "Prison_1", 21, 3, 0, false, false, 0.3f, Open},
        {"three skulls", "Prison_1", 21, 7, 0, false, false, 0.3f, Finished},
        {"won and cooling", "Prison_1", 21, 3, 60, false, false, 0.5f, Cooling},
        {"won, cooling, highlighted", "Prison_1", 21, 3, 60, true, false, 0.5f, Cooling},
        {"three skulls, cooling", "Prison_1", 21, 7, 60, false, false, 0.5f, Finished},
        {"open, pulse low", "Prison_1", 21, 0, 0, false, false, 0.f, Locked},
        {"open, pulse high", "Prison_1", 21, 0, 0, false, false, 0.5f, Open},
        {"open highlighted, pulse high", "Prison_1", 21, 0, 0, true, false, 0.5f, Highlight},
        {"open highlighted, pulse low", "Prison_1", 21, 0, 0, true, false, 0.f, Locked},
        {"won highlighted", "Prison_1", 21, 3, 0, true, false, 0.f, Highlight},
        {"three skulls highlighted, pulse low", "Prison_1", 21, 7, 0, true, false, 0.f, Finished},
        {"three skulls highlighted, pulse high", "Prison_1", 21, 7, 0, true, false, 0.5f, Highlight},
        {"locked", "Prison_1", 21, -1, 0, true, false, 0.5f, Locked},
        {"a secured base", "Base_4", 4, 7, 0, true, false, 0.5f, Finished},
        {"city walked through, three skulls", "Prison_1", 21, 0, 0, true, true, 0.5f, Finished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetValue(c.id, c.value);
        SetCooldown(c.id, c.cooldown);
        auto model = ModelOf(c.location);
        model->isHighLight = c.highlighted;
        // The model's flag and the system's flag are set together. With both on, a location whose
        // own value is 0 is still expected in the finished colour.
        model->isAllStar = c.walkedAllStar;
        system->walked_through = c.walkedAllStar;
        // The helper steps before it looks at the time, so at least one frame runs after the state
        // was set and the model can take its new colour.
        StepToPhase(c.phase);
        const dg::Color want[] = {view->lockedEmission, view->openColor, view->finishedEmission,
                                  view->highlightEmission, view->kooldownNormal};
        // The colour is read from this renderer's property block, not from its material.
        auto* renderer = ModelObject(c.location)->GetComponent<dg::MeshRenderer>();
        ExpectColour(renderer->propertyBlock().GetColor("_Color"), want[c.want]);
        EXPECT_EQ(model->lastColor, renderer->propertyBlock().GetColor("_Color"));
        // The models and the system serve all the cases of this test, so the flags go back to
        // false or they would colour the next case.
        model->isHighLight = false;
        model->isAllStar = false;
        system->walked_through = false;
    }
}

// ---- the card --------------------------------------------------------------------------------------------

TEST_F(MapMenuTest, TheCardShowsOneSkullPerResultBit) {
    // The value is a set of bits, one per skull: 5 is 1 + 4, so the first and third skulls show
    // and the second, bit 2, does not. Harbor_1 has the value 7 and still shows none.
    struct Case {
        const char* location;
        std::int32_t id, value;
        bool skulls[3];
    } cases[] = {
        {"Prison_1", 21, 5, {true, false, true}},   // won and cash reached, but hit
        {"Prison_1", 21, 7, {true, true, true}},
        {"Prison_1", 21, 0, {false, false, false}}, // not won yet
        {"Harbor_1", 30, 7, {false, false, false}}, // endless locations show no skulls
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.location) + " " + std::to_string(c.value));
        // Without this, choosing Prison_1 again in the next case would count as the second choice
        // of a selected location, which starts its battle.
        menu->vrMapMenulocationModel = nullptr;
        SetValue(c.id, c.value);
        Choose(c.location);
        ASSERT_TRUE(card->gameObject()->activeSelf());
        // The fixture's list is indexed by position, not by id: Harbor_1 (id 30) is at 4 and
        // Prison_1 (id 21) at 2.
        EXPECT_EQ(card->location.get(), locations[c.id == 30 ? 4 : 2]);
        for (int i = 0; i < 3; ++i) {
            dg::MeshRenderer* skull = card->stars[static_cast<std::size_t>(i)].get();
            EXPECT_EQ(skull->gameObject()->activeSelf(), c.skulls[i]) << "skull " << i;
            // The materials matter only on a skull that is shown, so the colour checks are left
            // out for a hidden one.
            if (!c.skulls[i]) continue;
            EXPECT_EQ(skull->materials()[0]->GetColor("_Color"), card->cAlbedo[0]);
            EXPECT_EQ(skull->materials()[0]->GetColor("_EmissionColor"), card->cEmis[0]);
            EXPECT_EQ(skull->materials()[2]->GetColor("_Color"), card->cAlbedo[2]);
        }
        // Taking the highlight off is enough to hide the card; the selection itself is not touched
        // here.
        ModelOf(c.location)->setHighLight(false);
        EXPECT_FALSE(card->gameObject()->activeSelf()) << "no location, no card";
    }
}

TEST_F(MapMenuTest, ACoolingLocationsCardReadsItsTimeAtHalfAlphaAndABaseHasNoCard) {
    SetValue(21, 3);
    // 125 seconds are 2 minutes and 5 seconds, hence 02:05 in the name below.
    SetCooldown(21, 125);
    Choose("Prison_1");
    dg::Engine::Step();
    EXPECT_EQ(card->mapName->text, "Kerker_1 (02:05)");
    EXPECT_FLOAT_EQ(card->mapName->color.a, 0.5f);
    EXPECT_EQ(KelProject::KelSystem::cAlbedo, card->cAlbedo) << "the result screen reads the card's colours";

    SetCooldown(21, 0);
    dg::Engine::Step();
    EXPECT_EQ(card->mapName->text, "Kerker_1") << "the plain name once the cooldown is over";
    EXPECT_FLOAT_EQ(card->mapName->color.a, 1.f);

    // A base takes the highlight like another location, so the hidden card comes from its being a
    // base and not from a refused choice.
    Choose("Base_4");
    EXPECT_TRUE(ModelOf("Base_4")->isHighLight);
    EXPECT_FALSE(card->gameObject()->activeSelf());
}

// ---- the automatic selection -----------------------------------------------------------------------------

TEST_F(MapMenuTest, WithoutASelectionTheMapChoosesTheLeastPlayedLocation) {
    // The columns are battle values, and the lowest one wins. In the first row Prison_2 has 0 but
    // is cooling, so Harbor_1 with 0 beats Prison_1 with 1. In the second Prison_2 is free and
    // keeps its place against Harbor_1's equal 0. In the last Base_4 has 0 and the others 1, so it
    // stays.
    struct Case {
        const char* name;
        std::int32_t base, prison1, prison2, harbor;
        bool prison2Cooling;
        const char* chosen;
    } cases[] = {
        {"the open endless location after the won ones", 3, 1, 0, 0, true, "Harbor_1"},
        {"an ordinary location is not replaced by an endless one", 3, 1, 0, 0, false, "Prison_2"},
        {"nothing lower than the first", 0, 1, 1, 1, false, "Base_4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The highlight has to go before the selection is dropped; afterwards the menu no longer
        // knows which model was lit.
        if (menu->vrMapMenulocationModel) menu->vrMapMenulocationModel->setHighLight(false);
        menu->vrMapMenulocationModel = nullptr;
        SetValue(4, c.base);
        SetValue(21, c.prison1);
        SetValue(22, c.prison2);
        SetValue(30, c.harbor);
        SetCooldown(22, c.prison2Cooling ? 60 : 0);
        // With no delay left, the automatic choice is made on the very next frame.
        view->delayAutoCheckLocation = 0.f;
        dg::Engine::Step();
        EXPECT_EQ(menu->vrMapMenulocationModel, ModelOf(c.chosen));
    }
}

TEST_F(MapMenuTest, AfterABattleWithoutResultTheLastLocationIsChosenForARetry) {
    SetValue(21, 1);
    system->isGameEnded = true;
    // A result of 0 together with an ended game is the case without a result. The location to
    // retry comes from lastLocationView, which keeps the model after the menu's own selection has
    // been cleared.
    system->iBattleResult = 0;
    system->lastLocationView = ModelOf("Prison_1");
    view->delayAutoCheckLocation = 0.f;
    dg::Engine::Step();
    EXPECT_EQ(menu->vrMapMenulocationModel, ModelOf("Prison_1"));
    EXPECT_EQ(menu->txtPlay->text, "RETRY");
}

TEST_F(MapMenuTest, ANarratorHintHoldsTheAutomaticSelection) {
    auto* narrator = dg::GameObject::Create("Narrator")->AddComponent<KelProject::GameDialogueController>();
    // One active object in the hint list is enough to hold the selection back; it is switched off
    // again further down.
    narrator->hints.emplace_back(dg::GameObject::Create("Hint"));
    view->delayAutoCheckLocation = 0.f;
    dg::Engine::Step(2);
    EXPECT_EQ(menu->vrMapMenulocationModel, nullptr);
    // The wait starts again at half a second and has run for a frame or so by now, so the bound is
    // set a little lower.
    EXPECT_GT(view->delayAutoCheckLocation, 0.4f) << "and waits half a second again";
    narrator->hints[0]->SetActive(false);
    // 30 frames are 0.6 s, longer than the half-second wait that was started again.
    dg::Engine::Step(30);
    EXPECT_NE(menu->vrMapMenulocationModel, nullptr);
}

// ---- arriving on the map ---------------------------------------------------------------------------------

// A one-second silent WAV.
void WriteWav(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // One second at 8000 samples, with two bytes for each sample, gives 16000 data bytes.
    const std::uint32_t rate = 8000, samples = 8000, bytes = samples * 2;
    // Both helpers write a number in the byte order of the machine. The format wants the low byte
    // first, so the file is valid on a little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // This size counts what follows it in the file: 36 bytes of header and the 16000 bytes of
    // data, 16036 in all.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // The length of the format block, followed by its fields in fixed order: plain PCM, one
    // channel, samples per second, bytes per second, bytes per sample frame, bits per sample. The
    // order and widths must stay as they are.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (std::uint32_t i = 0; i < samples; ++i) u16(0);
}

// Runs the map tests against an empty temporary asset folder, so a test finds the sounds and
// prefabs it writes itself. A test sets the battle values first and then calls ArriveOnMap, which
// makes the map react to them.
class ArrivalTest : public MapMenuTest {
protected:
    void SetUp() override {
        MapMenuTest::SetUp();
        dg::Resources::SetAssetRoot(assets.path());
    }
    void TearDown() override {
        // The template cache outlives a test. It is emptied so that a prefab read from the
        // temporary folder is not handed to a later test, and the normal asset root is put back
        // for the same reason.
        dg::Template::ClearCache();
        dg::Resources::SetAssetRoot(DEADGAZE_SOURCE_DIR "/assets");
        MapMenuTest::TearDown();
    }
    // Only records the win: the location's value, a result of 1 and the battle's id. Nothing
    // happens on the map until ArriveOnMap is called.
    void WinBattle(std::int32_t id, std::int32_t value) {
        SetValue(id, value);
        system->iBattleResult = 1;
        system->lastBattlePlayed = id;
    }
    testing_support::TempDir assets;
};

TEST_F(ArrivalTest, WalkingThroughTheCitySwitchesTheMusicAndClearsTheSmoke) {
    WriteWav(assets.path() / "Sound/Map.wav");
    WriteWav(assets.path() / "Sound/Finished.wav");
    auto* sounds = dg::GameObject::Create("Sounds")->AddComponent<KelProject::VRSoundManager>();
    sounds->finishedGame = {"Sound/Finished.wav"};
    menu->bgClip = {"Sound/Map.wav"};
    // One frame lets the new sound manager start before the map asks it for music.
    dg::Engine::Step();

    SetValue(1, 1);
    SetValue(21, 7);
    SetValue(22, 0); // one ordinary location still open
    ArriveOnMap();
    EXPECT_FALSE(system->walked_through);
    EXPECT_EQ(sounds->bgClip, menu->bgClip) << "the map's own music, set when its load starts";
    EXPECT_TRUE(Smoke("Prison_2")->activeSelf());
    EXPECT_FALSE(Smoke("Prison_1")->activeSelf());

    // The value 2 is enough for the city to count as walked through, so the third skull is not
    // needed. The three ordinary locations now have 1, 7 and 2.
    SetValue(22, 2); // the bases and the endless location do not count
    ArriveOnMap();
    EXPECT_TRUE(system->walked_through);
    EXPECT_EQ(sounds->bgClip, sounds->finishedGame);
    // Fatal on failure, because the next line follows the clip pointer of the channel.
    ASSERT_TRUE(sounds->getBGChanel()->isPlaying());
    EXPECT_EQ(sounds->getBGChanel()->clip()->name(), "Sound/Finished.wav");
    EXPECT_FALSE(Smoke("Prison_2")->activeSelf());
    EXPECT_TRUE(ModelOf("Prison_1")->isAllStar);
    // The whole city is walked through, yet the flag goes by the location's own skulls: Prison_1
    // has 7, Prison_2 only 2.
    EXPECT_FALSE(ModelOf("Prison_2")->isAllStar);
}

TEST_F(ArrivalTest, AThreeSkullWinSetsOffTheFireworkOverItsModel) {
    assets.Write("Prefab/Effect/EndGameFireWork.json",
                 R"({"name": "EndGameFireWork", "children": [{"name": "Sparks", "components": [{"type": "ParticleSystem"}]}]})");
    // 3 is 1 + 2, so bit 4 is missing and only two of the three skulls are won.
    WinBattle(21, 3);
    ArriveOnMap();
    EXPECT_EQ(dg::GameObject::Find("EndGameFireWork(Clone)"), nullptr) << "not without all three skulls";

    WinBattle(21, 7);
    ArriveOnMap();
    dg::GameObject* firework = dg::GameObject::Find("EndGameFireWork(Clone)");
    ASSERT_NE(firework, nullptr);
    EXPECT_EQ(firework->transform()->position(), ModelObject("Prison_1")->transform()->position());
    EXPECT_TRUE(firework->GetComponentInChildren<dg::ParticleSystem>()->isPlaying());
    // 260 frames are 5.2 s, by which time the effect must have removed itself.
    dg::Engine::Step(260);
    EXPECT_EQ(dg::GameObject::Find("EndGameFireWork(Clone)"), nullptr) << "gone after a few seconds";
}

TEST_F(ArrivalTest, ABridgeWinWithATopLevelGunOpensTheNextGunsLocation) {
    // The configuration is one shared object for the whole process, so the upgrade table set here
    // is taken out again at the end of the test.
    auto& config = KelProject::ConfigManager::instance();
    config.configItem->LoadFromString(economy_test::kWeapons);
    config.configUpgradeItem = std::make_shared<KelProject::ConfigUpgradeWeapon>();
    config.configUpgradeItem->LoadFromString(economy_test::kUpgrades);
    auto* shop = dg::GameObject::Create("Shop")->AddComponent<KelProject::GunCraftController>();
    // The order of this list says which gun comes next: 2 after gun 1, and 5 after gun 2.
    shop->gunModels = {1, 2, 5, 9};
    locations[1]->levelName = "Bridge_1"; // location 1 is the zone's bridge battle
    // The drop number is not the gun's own number: 1 yields gun 2 here, and 8 yields gun 5 below.
    locations[2]->scene.dropItem = 1;     // Prison_1 drops gun 2
    locations[3]->scene.dropItem = 8;     // Prison_2 drops gun 5
    generator->RegisterLevels();

    struct Case {
        const char* name;
        std::int32_t gun2Level; // -1: not owned; 1 is its top level
        std::int32_t gun1Level; // 2 is its top level
        std::int32_t prison1, prison2;
    } cases[] = {
        {"the next gun is not owned", -1, 2, 0, -1},
        {"the next gun is owned at its top level: the one after it", 1, 2, -1, 0},
        {"the equipped gun is not at its top level", -1, 1, -1, -1},
    };
    // In the first case gun 1 is at its top level 2 and gun 2 is missing, so Prison_1, which drops
    // gun 2, goes from -1 to 0. In the second gun 2 is at its top as well, so the search goes on
    // to gun 5 and Prison_2 opens. In the third gun 1 is at level 1 and both stay locked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied first, because the gun 2 of one case would otherwise still be owned in the next.
        system->userData->inventory.clear();
        system->InventoryUpdate(1, c.gun1Level);
        if (c.gun2Level >= 0) system->InventoryUpdate(2, c.gun2Level);
        system->EquipedItems(0, 1);
        // Both locations are locked again, so an open one afterwards was opened by this arrival.
        SetValue(21, -1);
        SetValue(22, -1);
        WinBattle(1, 1);
        ArriveOnMap();
        EXPECT_EQ(system->userData->getBattleValue(21), c.prison1);
        EXPECT_EQ(system->userData->getBattleValue(22), c.prison2);
    }
    config.configUpgradeItem.reset();
}

TEST_F(ArrivalTest, ExpiredCooldownsAreClearedOnArrival) {
    SetCooldown(21, 30);
    // The cooldown of 30 s ended 30 s ago, so the time left is negative before the arrival.
    clock->Advance(dg::TimeSpan::FromSeconds(60));
    ASSERT_LT(system->userData->getBattleCoolDown(21), 0);
    ArriveOnMap();
    // The stored table is read directly: the entry must still be there with its end set to 0, not
    // be erased.
    auto stored = system->userData->getCooldownBattles().find(21);
    ASSERT_NE(stored, system->userData->getCooldownBattles().end());
    EXPECT_EQ(stored->second, 0) << "the expired end is cleared";
}

// ---- registration ----------------------------------------------------------------------------------------

TEST_F(MapMenuTest, ModelsRegisterWhicheverStartsFirst) {
    // The view started after the fixture's locations: every one of them has its model.
    for (MapZombieLocation* l : locations) EXPECT_NE(ModelOf(l->gameObject()->name()), nullptr) << l->gameObject()->name();

    // A location that starts after the view registers itself.
    Model(view->city.get(), "Prison_3", 4.f);
    auto* obj = dg::GameObject::Create("Prison_3");
    // The object stays inactive while its component is filled in, so the location starts with its
    // id and name already set.
    obj->SetActive(false);
    auto* late = obj->AddComponent<MapZombieLocation>();
    late->resetToDefault();
    late->id = 23;
    late->levelName = "Prison_3";
    generator->levels.emplace_back(late);
    obj->SetActive(true);
    // There is no frame step between the activation and this check, so the registration happens
    // during the activation itself.
    ASSERT_NE(ModelOf("Prison_3"), nullptr);
    EXPECT_EQ(view->modelOrder.back(), ModelOf("Prison_3"));

    // Another city shown: its locations take the table.
    auto* second = dg::GameObject::Create("Timetable2")->AddComponent<MapZombieGenerator>();
    Model(view->city.get(), "Slum_1", 6.f);
    timetable_test::AddLocation(*second, "Slum_1", 128, 1, dg::Vector3{}, SceneID::Slum);
    // Registering the second generator's levels replaces the first city's entries; they are not
    // merged. That is why Prison_1 has no model any more although its objects still exist.
    second->RegisterLevels();
    dg::Engine::Step();
    EXPECT_NE(ModelOf("Slum_1"), nullptr);
    EXPECT_EQ(ModelOf("Prison_1"), nullptr);
}

} // namespace
} // namespace map_menu_test
