// What the player sees before the map and during loads: world-space sprite meshes in their three shapes, the
// 3D text's material, the start-up logos and the map load that waits for them, the loading view's hints, the
// loading bar's caption and the loading-tip widget.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/MapZombieGenerator.h"
#include "battle/timetable/TimetableFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/Font.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIStretch.h"
#include "foundation/config/ConfigLoadingTip.h"
#include "foundation/config/ConfigManager.h"
#include "foundation/config/ConfigResourceString.h"
#include "front_end/LoadingTipCotroller.h"
#include "front_end/LoadingView.h"
#include "front_end/LogoController.h"
#include "front_end/UILoadingController.h"
#include "front_end/VRSprite.h"
#include "front_end/VRTextMesh.h"
#include "game/shell/ShellFixture.h"

namespace logo_test {
namespace {

using KelProject::GameState;
using KelProject::LoadingView;
using KelProject::LogoController;
using KelProject::SceneID;
using KelProject::VRSprite;

// The rectangle starts at x = w in a texture of 2w by 2h, so the sprite is never the whole
// texture. Code that takes the picture's size from the texture, or leaves out the rectangle's
// offset, gives wrong numbers in the tests below.
std::shared_ptr<dg::Sprite> MakeSprite(int w, int h, dg::Vector4 border = {}, float pixelsPerUnit = 100.f) {
    auto texture = dg::Texture2D::Solid(w * 2, h * 2, dg::Color::white());
    return dg::Sprite::Create(texture, dg::Rect(static_cast<float>(w), 0.f, static_cast<float>(w), static_cast<float>(h)),
                              {0.5f, 0.5f}, pixelsPerUnit, border);
}

// ---- world-space sprites ------------------------------------------------------------------------------------

class SpriteTest : public testing_support::EngineTest {
protected:
    // The object is switched off before the component is added, so the fields are complete before
    // the sprite is first enabled. A test then either calls applyImmediately on the inactive
    // object or activates it and steps one frame. The returned pointer belongs to the game object
    // and dies with it.
    VRSprite* Make(VRSprite::DrawType type, std::shared_ptr<dg::Sprite> sprite, dg::Vector2 size = {1.f, 1.f}) {
        auto* go = dg::GameObject::Create("Sprite");
        go->SetActive(false);
        auto* s = go->AddComponent<VRSprite>();
        s->drawType = type;
        s->sprite = std::move(sprite);
        s->size = size;
        return s;
    }
    // Null means that no filter exists or that it holds no mesh; the test of refused sizes relies
    // on this. The raw pointer does not keep the mesh alive, so fetch it again after a rebuild.
    static const dg::Mesh* MeshOf(VRSprite* s) {
        auto* filter = s->gameObject()->GetComponent<dg::MeshFilter>();
        return filter ? filter->sharedMesh().get() : nullptr;
    }
};

TEST_F(SpriteTest, ARadialFillSweepsClockwiseFromTheTopInFansAlongTheSquaresEdges) {
    // A fan of n rim points has n - 1 triangles, so with the centre added each row has two more
    // vertices than triangles. The 45 row also checks that a fill ending exactly on a step adds no
    // second point there: centre, 0 and 45 make three. A negative fill counts as zero.
    struct Case {
        float fill;
        int vertices, triangles;
    } cases[] = {
        {360.f, 10, 8}, // centre, rim at 0, 45, ..., 315 and 360
        {100.f, 5, 3},  // rim at 0, 45, 90 and 100
        {45.f, 3, 1},
        {0.f, 2, 0},    // nothing drawn
        {-30.f, 2, 0},
    };
    for (const Case& c : cases) {
        VRSprite* s = Make(VRSprite::DrawType::Circle, MakeSprite(64, 64));
        s->fill = c.fill;
        s->gameObject()->SetActive(true); // enabling asks for a build on the next frame
        dg::Engine::Step();
        const dg::Mesh* mesh = MeshOf(s);
        ASSERT_NE(mesh, nullptr) << c.fill;
        EXPECT_EQ(mesh->vertexCount(), c.vertices) << c.fill;
        EXPECT_EQ(static_cast<int>(mesh->triangles().size()), 3 * c.triangles) << c.fill;
        dg::Destroy(s->gameObject());
    }
    // The full disc passes the square's corners: the rim point at 45 degrees is its top-right corner, at 90
    // the middle of its right edge, and the fan ends where it began.
    VRSprite* s = Make(VRSprite::DrawType::Circle, MakeSprite(64, 64));
    // The fill is left at its default here, which has to be the full 360 for index 9 to exist.
    s->gameObject()->SetActive(true);
    dg::Engine::Step();
    const auto& v = MeshOf(s)->vertices();
    // Index 0 is the centre and the rim starts at 1. With a size of 1 the rim lies a whole unit
    // from the centre, so this shape is two units across, while a plain sprite of size 1 runs from
    // -0.5 to 0.5.
    EXPECT_EQ(v[1], dg::Vector3(0, 1, 0));
    EXPECT_NEAR(v[2].x, 1.f, 1e-6f);
    EXPECT_NEAR(v[2].y, 1.f, 1e-6f);
    EXPECT_NEAR(v[3].x, 1.f, 1e-6f);
    EXPECT_NEAR(v[3].y, 0.f, 1e-6f);
    EXPECT_NEAR(v[9].x, 0.f, 1e-5f);
    EXPECT_NEAR(MeshOf(s)->uv()[2].x, 1.f, 1e-6f);
    // A moved fill rebuilds on the next frame without an apply.
    s->fill = 90.f;
    dg::Engine::Step();
    // The centre and the rim at 0, 45 and 90 make four. The mesh is fetched again because the
    // reference above was taken before the rebuild.
    EXPECT_EQ(MeshOf(s)->vertexCount(), 4);
}

// The fill is the same before and after the object is switched off, so a rebuild decided only by
// comparing it with the last built value would leave the new mesh empty.
TEST_F(SpriteTest, AnEnabledAgainRadialSpriteGetsItsFanBackAtOnce) {
    VRSprite* s = Make(VRSprite::DrawType::Circle, MakeSprite(64, 64));
    s->gameObject()->SetActive(true);
    dg::Engine::Step();
    s->gameObject()->SetActive(false);
    s->gameObject()->SetActive(true); // a new empty mesh, the same fill
    dg::Engine::Step();
    EXPECT_EQ(MeshOf(s)->vertexCount(), 10);
}

TEST_F(SpriteTest, APlainSpriteKeepsItsAspectInsideItsSize) {
    // The quad's scale is the smaller of width over w and height over h. For 200 x 100 in 1 x 1
    // that is min(0.005, 0.01) = 0.005, giving 1 x 0.5; for 100 x 100 in 2 x 1 it is min(0.02,
    // 0.01) = 0.01, giving 1 x 1, and the spare width stays empty.
    struct Case {
        int w, h;
        dg::Vector2 size, quad;
    } cases[] = {
        {200, 100, {1.f, 1.f}, {1.f, 0.5f}},
        {100, 200, {1.f, 1.f}, {0.5f, 1.f}},
        {100, 100, {2.f, 1.f}, {1.f, 1.f}},
    };
    for (const Case& c : cases) {
        VRSprite* s = Make(VRSprite::DrawType::Sprite, MakeSprite(c.w, c.h), c.size);
        // Builds at once, with no frame and although the object is still inactive.
        s->applyImmediately();
        const dg::Mesh* mesh = MeshOf(s);
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->vertexCount(), 4);
        EXPECT_EQ(mesh->vertices()[0], dg::Vector3(-c.quad.x / 2, -c.quad.y / 2, 0)) << c.w << "x" << c.h;
        EXPECT_EQ(mesh->vertices()[3], dg::Vector3(c.quad.x / 2, c.quad.y / 2, 0)) << c.w << "x" << c.h;
        // The two triangles share the diagonal from 1 to 2 and run round their corners in the same
        // direction, so both halves of the quad face the same way.
        EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 2, 1, 1, 2, 3}));
        dg::DestroyImmediate(s->gameObject());
    }
}

TEST_F(SpriteTest, TheSpritesRectangleTintAndOrderReachTheRendererThroughItsBlock) {
    VRSprite* s = Make(VRSprite::DrawType::Sprite, MakeSprite(200, 100));
    s->color = dg::Color(1, 0, 0, 0.5f);
    s->sortingOrder = 7;
    s->applyImmediately();
    // Make adds no renderer; the build itself has to create it.
    auto* renderer = s->gameObject()->GetComponent<dg::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // The rectangle is passed as scale in x and y and offset in z and w: 200/400, 100/200, 200/400
    // and 0/200.
    const dg::MaterialPropertyBlock& block = renderer->propertyBlock();
    // The sprite is the right half of a 400 x 200 texture.
    EXPECT_EQ(block.GetVector("_MainTex_ST"), dg::Vector4(0.5f, 0.5f, 0.5f, 0.f));
    EXPECT_EQ(block.GetColor("_Color"), dg::Color(1, 0, 0, 0.5f));
    EXPECT_EQ(block.GetTexture("_MainTex"), s->sprite->texture());
    EXPECT_EQ(renderer->sortingOrder, 7);
}

TEST_F(SpriteTest, ANineSliceSpriteScalesItsBordersDownUntilTheyMeetAtMost) {
    // The borders use the larger of two densities: the sprite's own 100 px a unit, and the
    // picture's width over the panel's. At 2 units the second is 100 / 2 = 50, so 100 stands and
    // 30 px is 0.3. At 0.5 units it is 100 / 0.5 = 200, so 30 px is 0.15 and the middle keeps 0.2.
    struct Case {
        const char* name;
        dg::Vector2 size;
        float xs[4]; // column positions
    } cases[] = {
        // 100 px with 30 px borders at 100 px a unit: the borders keep 0.3 units in a wide panel.
        {"room to spare", {2.f, 1.f}, {-1.f, -0.7f, 0.7f, 1.f}},
        // Half a unit wide: 200 px a unit, so the borders shrink to 0.15.
        {"too narrow", {0.5f, 1.f}, {-0.25f, -0.1f, 0.1f, 0.25f}},
    };
    for (const Case& c : cases) {
        VRSprite* s = Make(VRSprite::DrawType::NineScale, MakeSprite(100, 100, {30, 30, 30, 30}), c.size);
        s->applyImmediately();
        const dg::Mesh* mesh = MeshOf(s);
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->vertexCount(), 16);
        // Vertices run row by row, four to a row, so the first four indices are the columns of one
        // row.
        for (int col = 0; col < 4; ++col) EXPECT_NEAR(mesh->vertices()[col].x, c.xs[col], 1e-6f) << c.name << " " << col;
        // Nine cells of two triangles with three indices each.
        EXPECT_EQ(mesh->triangles().size(), 54u);
        dg::DestroyImmediate(s->gameObject());
    }
    // Borders as wide as the picture meet in the middle and never cross; coordinates cut at the borders.
    VRSprite* s = Make(VRSprite::DrawType::NineScale, MakeSprite(100, 100, {50, 20, 50, 20}), {0.4f, 1.f});
    // The panel is 0.4 wide, so the density is 100 / 0.4 = 250 and each 50 px side border takes
    // 0.2: columns 1 and 2 both land on x = 0.
    s->applyImmediately();
    const auto& v = MeshOf(s)->vertices();
    EXPECT_NEAR(v[1].x, v[2].x, 1e-6f);
    // Index 5 is row 1, column 1 and index 10 is row 2, column 2. The vertical borders are 20 px
    // of 100, so the cuts lie at 0.2 and 1 - 0.2, however far the panel is squeezed.
    EXPECT_NEAR(MeshOf(s)->uv()[5].y, 0.2f, 1e-6f);
    EXPECT_NEAR(MeshOf(s)->uv()[10].y, 0.8f, 1e-6f);
    // The pivot places the panel: the lower-left corner at the origin.
    VRSprite* corner = Make(VRSprite::DrawType::NineScale, MakeSprite(100, 100, {30, 30, 30, 30}), {2.f, 1.f});
    // The default pivot centres the panel, which is why the table above runs from -1 to 1 for a
    // width of 2.
    corner->pivot = {0.f, 0.f};
    corner->applyImmediately();
    EXPECT_EQ(MeshOf(corner)->vertices()[0], dg::Vector3(0, 0, 0));
    EXPECT_EQ(MeshOf(corner)->vertices()[15], dg::Vector3(2, 1, 0));
}

TEST_F(SpriteTest, ASizeThatIsNotPositiveOrNoSpriteBuildsNothing) {
    // Not-a-number has its own row because it compares false with everything: a check for "size <=
    // 0" would let it through, one for "not size > 0" stops it.
    struct Case {
        const char* name;
        dg::Vector2 size;
        bool sprite;
    } cases[] = {
        {"zero width", {0.f, 1.f}, true},
        {"negative height", {1.f, -1.f}, true},
        {"not a number", {std::nanf(""), 1.f}, true},
        {"no sprite", {1.f, 1.f}, false},
    };
    for (const Case& c : cases) {
        VRSprite* s = Make(VRSprite::DrawType::Sprite, c.sprite ? MakeSprite(64, 64) : nullptr, c.size);
        s->gameObject()->SetActive(true);
        // Enabling has asked for a build and this frame carries it out, so the missing components
        // below mean that the build was refused, not that it is still to come.
        dg::Engine::Step();
        EXPECT_EQ(s->gameObject()->GetComponent<dg::MeshRenderer>(), nullptr) << c.name;
        EXPECT_EQ(MeshOf(s), nullptr) << c.name;
        dg::DestroyImmediate(s->gameObject());
    }
}

TEST_F(SpriteTest, ChangedFieldsWaitForAnApplyWhichWaitsForTheNextFrame) {
    VRSprite* s = Make(VRSprite::DrawType::Sprite, MakeSprite(100, 100));
    s->applyImmediately();
    // Kept by address, to tell whether enabling swaps the mesh before a frame has run.
    const dg::Mesh* built = MeshOf(s);
    s->size = {2.f, 2.f};
    s->gameObject()->SetActive(true); // enabling asks for a build
    EXPECT_EQ(MeshOf(s), built);
    dg::Engine::Step();
    EXPECT_EQ(MeshOf(s)->vertices()[3], dg::Vector3(1, 1, 0));
    // Unlike a radial sprite's fill, the size is not watched. The square picture in 2 x 2 has its
    // corner at (1, 1) and keeps it at 4 x 4 until apply is called; the frame after that moves it
    // to (2, 2).
    s->size = {4.f, 4.f};
    dg::Engine::Step();
    EXPECT_EQ(MeshOf(s)->vertices()[3], dg::Vector3(1, 1, 0));
    s->apply();
    dg::Engine::Step();
    EXPECT_EQ(MeshOf(s)->vertices()[3], dg::Vector3(2, 2, 0));
}

TEST_F(SpriteTest, ATextMeshTakesTheChosenMaterialTheFontsTextureAndItsOrder) {
    auto* go = dg::GameObject::Create("Text");
    auto* text = go->AddComponent<dg::TextMesh>();
    text->text = "Hint";
    auto* label = go->AddComponent<KelProject::VRTextMesh>();
    label->material = std::make_shared<dg::Material>("GUI/Text Shader");
    label->sortingOrder = 3;
    dg::Engine::Step(); // Start asks for a refresh, done by the same frame's update
    auto* renderer = go->GetComponent<dg::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMaterial(), label->material);
    EXPECT_EQ(renderer->sortingOrder, 3);
    // The chosen material is a fresh one that knows nothing of the font, so the glyph texture has
    // to come from the font's own material through the block.
    EXPECT_EQ(renderer->propertyBlock().GetTexture("_MainTex"), text->font()->material()->mainTexture());
    EXPECT_FALSE(label->bRefresh);
}

// ---- the start-up logos -------------------------------------------------------------------------------------

class LogoTest : public shell_test::ShellTest {
protected:
    // The first-launch flag is set before the controller exists, so it is in place whenever the
    // controller first reads it. The sprites, renderer and time are assigned only after
    // AddComponent, so the controller can rely on them from its first update but not while it is
    // being added.
    LogoController* MakeLogos(bool publisher, bool developer, bool firstLaunch = false) {
        system->isRequestWaitIntroVideo = firstLaunch;
        auto* go = dg::GameObject::Create("LogoController");
        renderer = go->AddComponent<dg::SpriteRenderer>();
        auto* logos = go->AddComponent<LogoController>();
        if (publisher) logos->publisher = MakeSprite(64, 32);
        if (developer) logos->developer = MakeSprite(32, 32);
        logos->spriteRenderer = renderer;
        // Four frames make 0.08 s and five make 0.10 s. A limit between the two keeps float
        // rounding of the summed frame times from changing the count, as it could at exactly 0.10.
        logos->timeShowPerLogo = 0.09f; // five frames of 0.02 s
        return logos;
    }
    // Set by each MakeLogos call, so it refers to the controller made last.
    dg::SpriteRenderer* renderer = nullptr;
};

TEST_F(LogoTest, WithoutLogosTheControllerFinishesOnItsFirstUpdate) {
    LogoController* logos = MakeLogos(false, false);
    ASSERT_TRUE(system->isGameLogoShowing);
    dg::Engine::Step();
    EXPECT_FALSE(logos->gameObject()->activeSelf());
    EXPECT_FALSE(system->isGameLogoShowing);
    EXPECT_FALSE(LogoController::Showing());
}

TEST_F(LogoTest, EachLogoStaysItsTimeAndADeveloperLogoAloneShowsFromTheFirstFrame) {
    struct Case {
        const char* name;
        bool publisher, developer;
        std::vector<std::string> shown; // the renderer's sprite each frame: "p", "d"
    } cases[] = {
        {"both", true, true, {"p", "p", "p", "p", "p", "d", "d", "d", "d", "d"}},
        {"developer only", false, true, {"d", "d", "d", "d", "d"}},
        {"publisher only", true, false, {"p", "p", "p", "p", "p"}},
    };
    for (const Case& c : cases) {
        LogoController* logos = MakeLogos(c.publisher, c.developer);
        std::vector<std::string> shown;
        // The limit of 30 only ends the loop if a controller never finishes; both logos need
        // eleven frames.
        for (int frame = 0; frame < 30 && logos->gameObject()->activeSelf(); ++frame) {
            dg::Engine::Step();
            // The frame in which the controller switches itself off shows no logo and is not
            // recorded, so two logos give ten entries.
            if (!logos->gameObject()->activeSelf()) break;
            // With a single logo the other pointer is null, so a frame with an empty renderer is
            // recorded under the absent logo's letter. That still breaks the expected list, which
            // holds only the present one's.
            shown.push_back(renderer->sprite == logos->publisher ? "p" : renderer->sprite == logos->developer ? "d" : "-");
        }
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_FALSE(system->isGameLogoShowing) << c.name;
        dg::DestroyImmediate(logos->gameObject());
        // The finished controller has cleared the flag. It is raised again so that the next row's
        // check sees it fall.
        system->isGameLogoShowing = true;
    }
}

TEST_F(LogoTest, OnAFirstLaunchTheLogosBeginTwoSecondsOfRealTimeLater) {
    LogoController* logos = MakeLogos(true, true, true);
    dg::Engine::Step(); // the controller's first frame: 0.02 s of real time have passed
    const float start = dg::Time::realtimeSinceStartup();
    int frames = 0;
    while (!logos->isInit && frames < 500) {
        dg::Engine::Step();
        ++frames;
    }
    // The delay is about 100 frames of 0.02 s. The tolerance is one frame plus a little rounding,
    // because the end of the wait is noticed only on a frame.
    EXPECT_NEAR(dg::Time::realtimeSinceStartup() - start, 2.f, 0.021f);
    EXPECT_EQ(renderer->sprite, nullptr); // the steps begin on the next frame
    dg::Engine::Step();
    EXPECT_EQ(renderer->sprite, logos->publisher);
}

TEST_F(LogoTest, TheMapLoadWaitsForTheLogosAndFollowsThem) {
    LogoController* logos = MakeLogos(true, true);
    KelProject::KelSystem::isDataSync = true;
    int frames = StepUntil(GameState::GAME_STATE_LOADING_MAP, 60);
    // The later check on the frame count means something only if the state was reached, so the
    // test stops here otherwise.
    ASSERT_GT(frames, 0);
    EXPECT_FALSE(logos->gameObject()->activeSelf());
    EXPECT_TRUE(log.Contains("Logo shown: developer"));
    // Ten frames of logos, the finishing frame, and the frame the machine applies the request in.
    EXPECT_GE(frames, 12);
}

// ---- the loading view -----------------------------------------------------------------------------------------

class LoadingViewTest : public shell_test::ShellTest {
protected:
    // The view stays inactive until its image and text are assigned, because enabling it already
    // uses them. The hint starts hidden too, so a test that finds it active knows that the view
    // switched it on.
    void SetUp() override {
        ShellTest::SetUp();
        auto* go = dg::GameObject::Create("LoadingView");
        go->SetActive(false);
        view = go->AddComponent<LoadingView>();
        auto* image = dg::GameObject::Create("Spinner");
        image->transform()->SetParent(go->transform(), false);
        view->image = image->transform();
        auto* hint = dg::GameObject::Create("Hint");
        hint->transform()->SetParent(go->transform(), false);
        hint->SetActive(false);
        hint->AddComponent<dg::TextMesh>();
        view->text = hint->AddComponent<KelProject::VRTextMesh>();
    }
    void TearDown() override {
        timetable_test::ForgetSchedulers();
        ShellTest::TearDown();
    }

    // Shows the view for a load into `scene` and lets it choose its hint.
    std::string Show(SceneID scene) {
        // The scene has to be set before the view is enabled, since the hint is chosen from it in
        // the step that follows.
        view->sceneId = scene;
        view->gameObject()->SetActive(true);
        dg::Engine::Step();
        const dg::GameObject* hint = view->text->gameObject();
        // The marker keeps a hidden hint apart from a visible one with empty text.
        std::string text = hint->activeSelf() ? hint->GetComponent<dg::TextMesh>()->text : "(hidden)";
        // Switched off again so that the next call enables the view afresh and the hint is chosen
        // anew.
        view->gameObject()->SetActive(false);
        return text;
    }

    // Zone 3 of the map: three ordinary locations and its bridge, none won yet.
    void MakeZone3() {
        auto* generator = dg::GameObject::Create("Generator")->AddComponent<KelProject::MapZombieGenerator>();
        for (int i = 0; i < 3; ++i)
            timetable_test::AddLocation(*generator, "Zone3_" + std::to_string(i), 31 + i, 3, {}, SceneID::Hospital);
        timetable_test::AddLocation(*generator, "Bridge_3", 39, 3, {}, SceneID::Bridge);
        // Called last, when all four locations exist, so that the bridge is registered with the
        // others.
        generator->RegisterLevels();
    }

    LoadingView* view = nullptr;
};

TEST_F(LoadingViewTest, TheHintFollowsTheFirstBaseAndTheSceneBeingLoaded) {
    // The expected texts are read from the view itself, so rewording a hint does not break the
    // test.
    const std::string gun = view->hintForGun, rotate = view->hintForRotate, recenter = view->hintForRecenter;
    MakeZone3();
    system->hasHandController = true;
    auto& profile = *system->userData;
    profile.setBattleValue(39, 0); // the bridge is open
    // Until location 4 is won, at -1 or 0, the gun hint shows whatever the scene. From 1 upwards
    // the scene decides: map and splash give the rotation hint, a battle scene gives recentering.
    struct Case {
        std::int32_t base; // battle value of location 4
        SceneID scene;
        std::string hint;
    } cases[] = {
        {-1, SceneID::Map, gun},
        {0, SceneID::Hospital, gun},
        {0, SceneID::Splash, gun},
        {1, SceneID::Map, rotate},
        {1, SceneID::Splash, rotate},
        {1, SceneID::Hospital, recenter},
        {7, SceneID::Bridge, recenter},
    };
    for (const Case& c : cases) {
        profile.setBattleValue(4, c.base);
        EXPECT_EQ(Show(c.scene), c.hint) << "base " << c.base << ", scene " << static_cast<int>(c.scene);
    }
    // A locked bridge, or a zone with more than three wins, asks for recentering on the map too.
    profile.setBattleValue(4, 1);
    profile.setBattleValue(39, -1);
    EXPECT_EQ(Show(SceneID::Map), recenter);
    profile.setBattleValue(39, 0);
    // Three wins with the bridge still at 0 make 3, which is not more than three, so the rotation
    // hint stays. The bridge's own win below makes 4 and brings recentering.
    for (int id : {31, 32, 33}) profile.setBattleValue(id, 1);
    EXPECT_EQ(Show(SceneID::Map), rotate);
    profile.setBattleValue(39, 1);
    EXPECT_EQ(Show(SceneID::Map), recenter);
}

TEST_F(LoadingViewTest, WithoutAHandControllerOnlyTheImageShowsAndItTurns) {
    system->hasHandController = false;
    view->sceneId = SceneID::Map;
    view->gameObject()->SetActive(true);
    // Checked before any frame has run: enabling alone has to show the image.
    EXPECT_TRUE(view->image->gameObject()->activeSelf());
    for (int i = 0; i < 10; ++i) dg::Engine::Step();
    EXPECT_FALSE(view->text->gameObject()->activeSelf());
    // Ten frames of 0.02 s at -180 degrees a second.
    EXPECT_NEAR(view->image->localEulerAngles().z, 324.f, 0.01f);
    view->gameObject()->SetActive(false);
    // activeSelf is the image's own switch, which stays on when only its parent is deactivated.
    // The view therefore has to turn the image off itself.
    EXPECT_FALSE(view->image->gameObject()->activeSelf());
}

// ---- the loading bar and the tips ---------------------------------------------------------------------------

struct Source : KelProject::IProgressable {
    float progress = 0.f;
    KelProject::ProgressableStatus status = KelProject::ProgressableStatus::Pending;
    float GetProgress() const override { return progress; }
    KelProject::ProgressableStatus GetProgressStatus() const override { return status; }
};

class LoadingBarTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // An empty static-text table: the caption's word stays English and the real catalogue is not read.
        KelProject::ConfigManager::instance().configLocalizeStatic = std::make_shared<KelProject::ConfigLocalizeStatic>();
        auto* go = dg::GameObject::Create("Bar");
        bar = go->AddComponent<KelProject::UILoadingController>();
        bar->progress = go->AddComponent<dg::UISlider>();
        bar->caption = dg::GameObject::Create("Caption")->AddComponent<dg::UILabel>();
        bar->percent = dg::GameObject::Create("Percent")->AddComponent<dg::UILabel>();
        bar->curLoadText = dg::GameObject::Create("Step")->AddComponent<dg::UILabel>();
    }
    void TearDown() override {
        // The manager is a singleton that outlives the test, so the empty table is taken out again
        // before it can reach other tests.
        KelProject::ConfigManager::instance().configLocalizeStatic.reset();
        EngineTest::TearDown();
    }
    KelProject::UILoadingController* bar = nullptr;
};

TEST_F(LoadingBarTest, TheCaptionCountsTheTruncatedPercentInRedAndTheEndIsAnnouncedOnce) {
    using S = KelProject::ProgressableStatus;
    // The bar reads this object through a pointer and its callback holds the counter by reference.
    // Both are locals, so the bar must not be updated once the test body has ended.
    Source source;
    int finished = 0;
    bar->onDownloadFinished = [&] { ++finished; };
    bar->SetObject(&source);
    // SetObject writes the caption at once, and a pending source gets no percentage.
    EXPECT_EQ(bar->caption->text, "Loading . . .");
    EXPECT_EQ(bar->progress->value(), 0.f);
    // The percentage is cut, not rounded: 0.379 gives 37 and 0.999 gives 99, so 100% appears only
    // at full progress. The bracketed code is label markup that colours what follows it.
    struct Case {
        float progress;
        S status;
        std::string caption;
    } cases[] = {
        {0.379f, S::Running, "Loading . . . [FF0000]37%"},
        {0.999f, S::Running, "Loading . . . [FF0000]99%"},
        {1.f, S::Finished, "Loading . . . [FF0000]100%"},
    };
    for (const Case& c : cases) {
        source.progress = c.progress;
        source.status = c.status;
        bar->UpdateAll();
        EXPECT_EQ(bar->caption->text, c.caption);
        // The number is part of the caption, so the separate percent label is held at a single
        // space.
        EXPECT_EQ(bar->percent->text, " ");
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(bar->curLoadText->text, "");
    // Nothing moved: nothing is written again and the end is not announced twice.
    bar->caption->text = "kept";
    // Progress and status are the same as in the last row, so any write would replace the marker
    // text and any second announcement would raise the counter.
    bar->UpdateAll();
    EXPECT_EQ(bar->caption->text, "kept");
    EXPECT_EQ(finished, 1);
}

TEST_F(LoadingBarTest, ASourceThatWasDestroyedIsNoLongerRead) {
    auto* go = dg::GameObject::Create("Loader");
    // Being both a component and a progress source, it dies with its game object, as a real loader
    // in the scene would.
    struct LoaderStandIn : dg::Component, Source {};
    auto* source = go->AddComponent<LoaderStandIn>();
    source->progress = 0.5f;
    source->status = KelProject::ProgressableStatus::Running;
    bar->SetObject(source);
    // A source that is already running shows its percentage from SetObject alone, without an
    // update.
    EXPECT_EQ(bar->caption->text, "Loading . . . [FF0000]50%");
    // Destroyed at once rather than at the end of a frame. Nobody calls SetObject again, so the
    // bar has to notice by itself that its source is gone.
    dg::DestroyImmediate(go);
    bar->caption->text = "kept";
    bar->UpdateAll(); // would read a dead component
    EXPECT_EQ(bar->caption->text, "kept");
}

TEST_F(LoadingBarTest, ATipRecordShowsItsTipCountedFromOneAndNoneOutsideTheList) {
    auto* go = dg::GameObject::Create("Tips");
    // Starts inactive, so the checks below prove that MyEnable activates it.
    go->SetActive(false);
    auto* tips = go->AddComponent<KelProject::LoadingTipCotroller>();
    for (int i = 0; i < 3; ++i) tips->tip.emplace_back(dg::GameObject::Create("Tip" + std::to_string(i + 1)));
    // An ID of n selects index n - 1: 1 is the first tip, 3 the last of the three, 4 is one past
    // the end. For 0 the subtraction gives -1, or 255 if it wraps in eight bits, and neither may
    // select a tip.
    struct Case {
        std::uint8_t id;
        std::vector<bool> shown;
    } cases[] = {
        {1, {true, false, false}},
        {3, {false, false, true}},
        {0, {false, false, false}},
        {4, {false, false, false}},
        {255, {false, false, false}},
    };
    // One controller serves all rows, so each row also shows that the previous tip is turned off:
    // tip 1 has to be gone when tip 3 comes.
    for (const Case& c : cases) {
        KelProject::ConfigLoadingTipRecord record;
        record.ID = c.id;
        tips->MyEnable(record);
        // The tip window itself opens even when the ID matches no tip.
        EXPECT_TRUE(go->activeSelf()) << int(c.id);
        std::vector<bool> shown;
        for (auto& t : tips->tip) shown.push_back(t->activeSelf());
        EXPECT_EQ(shown, c.shown) << int(c.id);
    }
    tips->MyDisable();
    EXPECT_FALSE(go->activeSelf());
    for (auto& t : tips->tip) EXPECT_FALSE(t->activeSelf());
}

} // namespace
} // namespace logo_test
