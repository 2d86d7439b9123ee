// The frame walk with the null back end's data model: culling, ordering, levels of detail, skinning, lines,
// trails, lights and the scene's fog and ambient settings.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/render/LODGroup.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "RenderFixture.h"

namespace {

using render_test::RenderTest;

// Runs frames with Engine::Step and reads back what reached the back end: a plan for each view,
// with its opaque and transparent items and built vertices, and the globals with lights and fog.
// Objects are set up first, then a step is run, then the plan is read, because a change shows only
// in the next frame's plan. Cube supplies the plain objects; SegmentsAround and Closed measure the
// meshes that the round primitives are drawn with.
class WalkTest : public RenderTest {
protected:
    // Returns the renderer, since that is what Drew and the plan's items are compared with. With a
    // null material the renderer keeps the one it starts with.
    dg::MeshRenderer* Cube(const char* name, dg::Vector3 at, std::shared_ptr<dg::Material> m = nullptr) {
        auto* go = dg::GameObject::Create(name);
        go->transform()->set_position(at);
        go->AddComponent<dg::MeshFilter>()->set_sharedMesh(dg::Mesh::Primitive(dg::PrimitiveType::Cube));
        auto* r = go->AddComponent<dg::MeshRenderer>();
        if (m) r->set_sharedMaterial(m);
        return r;
    }
};

TEST_F(WalkTest, CullsByFrustumLayerAndActivity) {
    dg::Camera* cam = MakeCamera({0, 0, -10});
    struct Case {
        const char* name;
        dg::Vector3 at;
        int layer;
        bool drawn;
    };
    // The cube at x 10.7 reaches from 10.2 to 11.2, so it has to be drawn for the part of it
    // inside the view. The two layer cases stand one unit off the centre, in plain sight, so that
    // only the mask can decide them.
    const Case cases[] = {
        {"ahead", {0, 0, 0}, 0, true},
        {"edge of view, half in", {10.7f, 0, 0}, 0, true},
        {"off to the side", {30, 0, 0}, 0, false},
        {"behind", {0, 0, -20}, 0, false},
        {"beyond the far plane", {0, 0, 1000}, 0, false},
        {"masked layer", {0, 1, 0}, 9, false},
        {"allowed layer", {0, -1, 0}, 8, true},
    };
    // Clears bit 9 and leaves the other layers on, which hides the masked case and keeps layer 8.
    cam->cullingMask = ~(1 << 9);
    std::vector<dg::MeshRenderer*> rs;
    for (const Case& c : cases) {
        rs.push_back(Cube(c.name, c.at));
        rs.back()->gameObject()->set_layer(c.layer);
    }
    // This cube and the disabled one stand where the case "ahead" is drawn, so only their own
    // state can keep them out.
    auto* hidden = Cube("inactive", {0, 0, 0});
    hidden->gameObject()->SetActive(false);
    auto* off = Cube("disabled", {0, 0, 0});
    off->set_enabled(false);
    dg::Engine::Step();
    ASSERT_EQ(backend->views.size(), 1u);
    for (std::size_t i = 0; i < rs.size(); ++i) {
        EXPECT_EQ(backend->Drew(rs[i]), cases[i].drawn) << cases[i].name;
        EXPECT_EQ(rs[i]->isVisible(), cases[i].drawn) << cases[i].name;
    }
    EXPECT_FALSE(backend->Drew(hidden));
    EXPECT_FALSE(backend->Drew(off));
    // With its only camera off, a frame must leave no view behind, not even the one from the step
    // before.
    cam->set_enabled(false);
    dg::Engine::Step();
    EXPECT_TRUE(backend->views.empty());
}

TEST_F(WalkTest, OpaqueGroupsByMaterialAndTransparentDrawsFarToNear) {
    MakeCamera({0, 0, -10});
    auto a = std::make_shared<dg::Material>("Standard");
    auto b = std::make_shared<dg::Material>("Standard");
    auto glass = std::make_shared<dg::Material>("Unlit/Transparent");
    // Made in the order a, b, a, so a plan left in creation order would fail the check that the
    // first two items share a material.
    Cube("a1", {0, 0, 0}, a);
    Cube("b1", {1, 0, 0}, b);
    Cube("a2", {2, 0, 0}, a);
    // The camera is at z -10, so the glass cubes are 12, 30 and 50 units away. Distance alone
    // would draw the one at 50 first; its sorting order of 1 outranks distance and puts it last.
    auto* nearGlass = Cube("near glass", {0, 0, 2}, glass);
    auto* farGlass = Cube("far glass", {0, 0, 20}, glass);
    auto* front = Cube("sorted in front", {0, 0, 40}, glass);
    front->sortingOrder = 1;
    dg::Engine::Step();
    const auto& plan = backend->views[0].plan;
    ASSERT_EQ(plan.opaque.size(), 3u);
    EXPECT_EQ(plan.opaque[0].material, plan.opaque[1].material) << "same material side by side";
    EXPECT_NE(plan.opaque[1].material, plan.opaque[2].material);
    ASSERT_EQ(plan.transparent.size(), 3u);
    EXPECT_EQ(plan.transparent[0].renderer, farGlass);
    EXPECT_EQ(plan.transparent[1].renderer, nearGlass);
    EXPECT_EQ(plan.transparent[2].renderer, front) << "a higher sorting order draws last, however far";
}

// The plans list their items in collection order and sort only indices: a plan a back end copies keeps reading
// its own items after the walk has gone on to the next view.
TEST_F(WalkTest, EachViewsPlanReadsItsOwnItems) {
    // The cameras share a place and differ in layer and depth: the first sees only layer 8, the
    // second only layer 9. Depth 0 comes before depth 1, which makes views[0] the first camera's.
    dg::Camera* first = MakeCamera({0, 0, -10});
    first->cullingMask = 1 << 8;
    first->depth = 0;
    dg::Camera* second = MakeCamera({0, 0, -10});
    second->cullingMask = 1 << 9;
    second->depth = 1;
    auto* a = Cube("a", {0, 0, 0});
    a->gameObject()->set_layer(8);
    auto* b1 = Cube("b1", {0, 0, 5});
    auto* b2 = Cube("b2", {0, 0, 0}, std::make_shared<dg::Material>("Unlit/Transparent"));
    b1->gameObject()->set_layer(9);
    b2->gameObject()->set_layer(9);
    dg::Engine::Step();
    ASSERT_EQ(backend->views.size(), 2u);
    const auto& one = backend->views[0].plan;
    const auto& two = backend->views[1].plan;
    ASSERT_EQ(one.opaque.size(), 1u);
    EXPECT_EQ(one.opaque[0].renderer, a);
    EXPECT_TRUE(one.transparent.empty());
    ASSERT_EQ(two.opaque.size(), 1u);
    EXPECT_EQ(two.opaque[0].renderer, b1);
    ASSERT_EQ(two.transparent.size(), 1u);
    EXPECT_EQ(two.transparent[0].renderer, b2);
    // Goes through the list with a range loop as well as by index, since both ways must lead to
    // this view's own items.
    std::size_t walked = 0;
    for (const dg::DrawItem& d : two.opaque) walked += d.renderer == b1;
    EXPECT_EQ(walked, 1u);
}

TEST_F(WalkTest, LodGroupsShowOneLevelByScreenHeight) {
    dg::Camera* cam = MakeCamera({0, 0, 0});
    auto* root = dg::GameObject::Create("Zombie");
    auto* hi = Cube("Hi", {0, 0, 0});
    // Both levels stand in the same place, so which of them is drawn depends on the group alone.
    auto* lo = Cube("Lo", {0, 0, 0});
    hi->transform()->SetParent(root->transform(), false);
    lo->transform()->SetParent(root->transform(), false);
    auto* lod = root->AddComponent<dg::LODGroup>();
    lod->SetLODs({dg::LOD(0.3f, {hi}), dg::LOD(0.05f, {lo})});
    // Sets the size from the two unit cubes; the heights worked out below rest on its being 1.
    lod->RecalculateBounds();
    EXPECT_NEAR(lod->size, 1.f, 1e-5f);
    // View height at distance d is 2 d tan(30 degrees) = 1.1547 d: the unit group is 0.3 of it at d = 2.887.
    struct Case {
        float distance;
        int level;
        bool hiDrawn, loDrawn;
    };
    // At 2 units the group fills 1 / 2.309 = 0.43 of the view, above 0.3, so level 0 shows. At 5
    // it fills 0.17, between the two limits, so level 1 shows. At 30 it fills 0.029, below 0.05,
    // so neither shows and the level is -1.
    const Case cases[] = {{2.f, 0, true, false}, {5.f, 1, false, true}, {30.f, -1, false, false}};
    for (const Case& c : cases) {
        root->transform()->set_position({0, 0, c.distance});
        dg::Engine::Step();
        EXPECT_EQ(lod->currentLOD(), c.level) << c.distance;
        EXPECT_EQ(backend->Drew(hi), c.hiDrawn) << c.distance;
        EXPECT_EQ(backend->Drew(lo), c.loDrawn) << c.distance;
    }
    // The loop left the group 30 units away, where it is culled, so a drawn cube proves the forced
    // level. Passing -1 then hands the choice back to the screen height.
    lod->ForceLOD(0);
    dg::Engine::Step();
    EXPECT_TRUE(backend->Drew(hi));
    lod->ForceLOD(-1);
    // The height of 0.029 now counts as 0.58, which is over the 0.3 that level 0 needs.
    dg::QualitySettings::lodBias = 20.f; // everything counts twenty times as big
    dg::Engine::Step();
    EXPECT_EQ(lod->currentLOD(), 0);
    lod->set_enabled(false);
    dg::Engine::Step();
    EXPECT_TRUE(backend->Drew(hi) && backend->Drew(lo)) << "without the group both show";
    (void)cam;
}

// Segments around a round primitive's form: the distinct angles of the vertices on its widest ring.
int SegmentsAround(const dg::Mesh& m) {
    // The form stands along y, so the distance from the axis takes only x and z. Vertices within
    // 0.001 of the largest distance count as the widest ring.
    float widest = 0.f;
    for (const dg::Vector3& v : m.vertices()) widest = std::fmax(widest, std::sqrt(v.x * v.x + v.z * v.z));
    std::set<long> angles;
    for (const dg::Vector3& v : m.vertices()) {
        if (std::fabs(std::sqrt(v.x * v.x + v.z * v.z) - widest) > 1e-3f) continue;
        float a = std::atan2(v.z, v.x);
        // atan2 gives pi or -pi for the same direction, depending on the sign of a tiny z. Adding
        // a full turn to -pi makes both round to 3142.
        if (a < -3.14159f) a += 6.2831853f; // the seam's two copies count once
        angles.insert(std::lround(a * 1000.f) % 6283);
    }
    return static_cast<int>(angles.size());
}

// Whether every edge of the mesh, its corners taken by position (a seam's copies are one corner), borders
// exactly two triangles: no hole at a pole or a seam.
bool Closed(const dg::Mesh& m) {
    // Positions are rounded to a ten-thousandth of a unit, so copies of a corner that differ only
    // in rounding error, normal or texture coordinate get the same key.
    auto key = [&](int i) {
        const dg::Vector3& v = m.vertices()[static_cast<std::size_t>(i)];
        return std::make_tuple(std::lround(v.x * 1e4f), std::lround(v.y * 1e4f), std::lround(v.z * 1e4f));
    };
    std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
    const auto& t = m.GetTriangles(0);
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        for (int e = 0; e < 3; ++e) {
            auto a = key(t[i + static_cast<std::size_t>(e)]), b = key(t[i + static_cast<std::size_t>((e + 1) % 3)]);
            // Two neighbouring triangles usually run along their shared edge in opposite
            // directions; putting the two ends in order makes both count towards one entry.
            ++edges[std::minmax(a, b)];
        }
    }
    for (const auto& [edge, count] : edges) {
        if (count != 2) return false;
    }
    // A mesh without a single triangle has no edge to fail on, so it must be turned down here.
    return !edges.empty();
}

// Round primitives small on screen draw forms with fewer segments; each form is kept only while its outline
// strays at most about a pixel from the true circle, so that a prop or a zombie walking away never pops.
TEST_F(WalkTest, RoundPrimitivesLoseSegmentsOnlyWhileTheOutlineHoldsWithinAPixel) {
    MakeCamera({0, 0, 0});
    auto* go = dg::GameObject::Create("Ball");
    auto* filter = go->AddComponent<dg::MeshFilter>();
    go->AddComponent<dg::MeshRenderer>();
    auto drawnMesh = [&]() -> const dg::Mesh* {
        // Steps one frame and returns the mesh the plan really carries, which may not be the
        // filter's own. Null stands for a frame without exactly one opaque item, and callers check
        // for it before they read the mesh.
        dg::Engine::Step();
        if (backend->views.empty() || backend->views[0].plan.opaque.size() != 1) return nullptr;
        return backend->views[0].plan.opaque[0].mesh;
    };
    auto place = [&](std::shared_ptr<dg::Mesh> mesh, float distance, dg::Vector3 scale = dg::Vector3::one(),
                     dg::Quaternion turn = dg::Quaternion::identity()) {
        // Sets mesh, distance, scale and turn on every call, so nothing carries over from the case
        // before.
        filter->set_sharedMesh(std::move(mesh));
        go->transform()->set_position({0, 0, distance});
        go->transform()->set_localScale(scale);
        go->transform()->set_rotation(turn);
        return drawnMesh();
    };
    const dg::PrimitiveType round[] = {dg::PrimitiveType::Sphere, dg::PrimitiveType::Capsule, dg::PrimitiveType::Cylinder};
    for (dg::PrimitiveType type : round) {
        const auto full = dg::Mesh::Primitive(type);
        // Counts indices, three to a triangle, which makes no difference to the comparisons. The
        // loop moves outwards, so this number may only stay or fall.
        std::size_t lastTriangles = full->GetTriangles(0).size();
        std::set<const dg::Mesh*> checked;
        // A unit outline d units away stands 720 / (2 d tan 30 degrees) = 623.5 / d pixels across.
        for (float d = 1.f; d < 400.f; d *= 1.08f) {
            const dg::Mesh* m = place(full, d);
            ASSERT_TRUE(m) << static_cast<int>(type) << " at " << d;
            if (d < 5.f) EXPECT_EQ(m, full.get()) << "large on screen: the full mesh";
            int n = SegmentsAround(*m);
            ASSERT_GE(n, 4) << d;
            // The middle of a side of an n-sided outline falls short of the circle by radius * (1
            // - cos(pi / n)). At d = 30 the ball is 20.8 pixels across: 8 segments stray 0.79
            // pixels, within the limit of 1.25, while 6 would stray 1.39.
            float across = 623.5f / d;
            // The full mesh is the finest there is; every coarser form must keep to the bound.
            if (m != full.get()) EXPECT_LE(across / 2.f * (1.f - std::cos(3.14159265f / static_cast<float>(n))), 1.25f)
                << static_cast<int>(type) << " at " << d << " m: " << n << " segments, " << across << " px";
            EXPECT_LE(m->GetTriangles(0).size(), lastTriangles) << "never finer further away";
            lastTriangles = m->GetTriangles(0).size();
            // The same form comes up at many distances; the set keeps the edge count to one run
            // for each mesh.
            if (checked.insert(m).second) EXPECT_TRUE(Closed(*m)) << static_cast<int>(type) << ", " << n << " segments";
            // The same height; across, a form with few segments or rings may have no corner at the widest point.
            EXPECT_NEAR(m->bounds().size().y, full->bounds().size().y, 1e-4f) << "the same shape";
        }
        EXPECT_LT(lastTriangles * 2, full->GetTriangles(0).size()) << "far away the form is much cheaper";
    }

    const auto sphere = dg::Mesh::Primitive(dg::PrimitiveType::Sphere);
    // The sphere's own forms at 30, 25 and 15 units serve as the yardstick for the cases below, so
    // the cases need no fixed segment counts.
    const dg::Mesh* at30 = place(sphere, 30.f);
    ASSERT_NE(at30, sphere.get());
    struct Case {
        const char* name;
        std::shared_ptr<dg::Mesh> mesh;
        float distance;
        dg::Vector3 scale;
        dg::Quaternion turn;
        float lodBias;
        int segments; // of the form drawn; 0: the mesh itself
    };
    const int segmentsAt30 = SegmentsAround(*at30), segmentsAt15 = SegmentsAround(*place(sphere, 15.f));
    const int segmentsAt25 = SegmentsAround(*place(sphere, 25.f));
    ASSERT_GT(segmentsAt15, segmentsAt30);
    const dg::Quaternion tilted = dg::Quaternion::Euler(45, 45, 0);
    // What counts is largest scale * bias / distance. Scale 2 at 60 equals scale 1 at 30; a
    // stretch to 2, or a bias of 2, at 30 equals scale 1 at 15. The copied sphere has the same
    // corners but is not the shared primitive, so it is drawn as it is, however far away.
    const Case cases[] = {
        {"sphere turned: its corners' bounds do not count", sphere, 25.f, dg::Vector3::one(), tilted, 1.f, segmentsAt25},
        {"sphere twice as big twice as far", sphere, 60.f, {2, 2, 2}, {}, 1.f, segmentsAt30},
        {"sphere stretched on one axis counts its largest", sphere, 30.f, {1, 2, 1}, {}, 1.f, segmentsAt15},
        {"sphere counted twice as big", sphere, 30.f, dg::Vector3::one(), {}, 2.f, segmentsAt15},
        {"capsule: its round outline, not its length", dg::Mesh::Primitive(dg::PrimitiveType::Capsule), 30.f,
         dg::Vector3::one(), {}, 1.f, segmentsAt30},
        {"cylinder lying down", dg::Mesh::Primitive(dg::PrimitiveType::Cylinder), 30.f, dg::Vector3::one(),
         dg::Quaternion::Euler(0, 0, 90), 1.f, segmentsAt30},
        {"far cube: no other form", dg::Mesh::Primitive(dg::PrimitiveType::Cube), 300.f, dg::Vector3::one(), {}, 1.f, 0},
        {"far copy of a sphere", std::make_shared<dg::Mesh>(*sphere), 300.f, dg::Vector3::one(), {}, 1.f, 0},
    };
    for (const Case& c : cases) {
        // Set for every case, so the bias of 2 does not leak into the ones after it.
        dg::QualitySettings::lodBias = c.lodBias;
        const dg::Mesh* m = place(c.mesh, c.distance, c.scale, c.turn);
        ASSERT_TRUE(m) << c.name;
        if (c.segments == 0) EXPECT_EQ(m, c.mesh.get()) << c.name;
        else EXPECT_EQ(SegmentsAround(*m), c.segments) << c.name;
    }
}

TEST_F(WalkTest, SkinnedMeshesFollowTheirBonesOnTheCpu) {
    MakeCamera({0, 0, -10});
    auto* rig = dg::GameObject::Create("Rig");
    auto* b0 = dg::GameObject::Create("Hip");
    auto* b1 = dg::GameObject::Create("Knee");
    b0->transform()->SetParent(rig->transform(), false);
    b1->transform()->SetParent(b0->transform(), false);
    b1->transform()->set_localPosition({0, 1, 0});
    auto mesh = std::make_shared<dg::Mesh>("Leg");
    mesh->set_vertices({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 2, 0}});
    mesh->SetTriangles({0, 1, 3, 1, 2, 3}, 0);
    // Four bone indices come first, then their four weights. The last vertex keeps only 0.5 for
    // bone 1, and dividing by the sum of what is left makes it follow that bone fully.
    mesh->set_boneWeights({{0, 0, 0, 0, 1, 0, 0, 0}, {0, 1, 0, 0, 0.5f, 0.5f, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0},
                           {1, 7, 0, 0, 0.5f, 0.5f, 0, 0}}); // bone 7 does not exist: its weight is left out
    // Bind poses: the inverse of each bone's rest pose relative to the mesh.
    mesh->set_bindposes({dg::Matrix4x4::identity(),
                         dg::Matrix4x4::TRS({0, 1, 0}, dg::Quaternion::identity(), dg::Vector3::one()).inverse()});
    auto* skin = rig->AddComponent<dg::SkinnedMeshRenderer>();
    skin->set_sharedMesh(mesh);
    skin->bones = {b0->transform(), b1->transform()};

    dg::Mesh rest;
    // In the rest pose each bone's matrix cancels its bind pose, so baking must give back the
    // mesh's own vertices.
    skin->BakeMesh(rest);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rest.vertices()[static_cast<std::size_t>(i)], mesh->vertices()[static_cast<std::size_t>(i)]) << i;

    // The turn takes an offset (x, y) from the knee to (y, -x). Vertex 2 is (0, 1) above the knee
    // at (0, 1), so it lands on (1, 1); vertex 3 has the offset (1, 1) and lands on (1, 0).
    b1->transform()->set_localRotation(dg::Quaternion::Euler(0, 0, -90)); // knee bends to the right
    dg::Mesh bent;
    skin->BakeMesh(bent);
    EXPECT_EQ(bent.vertices()[0], dg::Vector3(0, 0, 0));
    EXPECT_EQ(bent.vertices()[2], dg::Vector3(1, 1, 0));
    EXPECT_EQ(bent.vertices()[1], dg::Vector3(0, 1, 0)) << "the knee itself does not move";
    EXPECT_EQ(bent.vertices()[3], dg::Vector3(1, 0, 0));

    dg::Engine::Step();
    const auto& items = backend->views[0].plan.opaque;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].mesh->vertices()[2], dg::Vector3(1, 1, 0)) << "drawn in world space as skinned";
    dg::DestroyImmediate(b1);
    dg::Engine::Step(); // a destroyed bone leaves its vertices with the renderer
    // Reads the views anew, because items refers to the frame before. Vertex 2 hung on the
    // destroyed bone alone, so it is back at its place in the mesh.
    EXPECT_EQ(backend->views[0].plan.opaque[0].mesh->vertices()[2], dg::Vector3(0, 2, 0));
}

TEST_F(WalkTest, LinesAndTrailsBuildCameraFacingStrips) {
    dg::Camera* cam = MakeCamera({0, 0, -10});
    auto* line = dg::GameObject::Create("Beam")->AddComponent<dg::LineRenderer>();
    line->set_positionCount(3);
    line->SetPosition(0, {-2, 0, 0});
    line->SetPosition(1, {0, 0, 0});
    line->SetPosition(2, {2, 0, 0});
    line->SetPosition(3, {9, 9, 9}); // past the end: ignored
    line->startWidth = 0.5f;
    line->endWidth = 0.1f;
    line->startColor = dg::Color::red();
    line->endColor = dg::Color::blue();
    dg::Engine::Step();
    const auto& plan = backend->views[0].plan;
    ASSERT_EQ(plan.transparent.size(), 1u);
    // Three points give two vertices each, six in all. The two stretches between them take two
    // triangles each, which makes 12 indices.
    EXPECT_EQ(plan.transparent[0].indexCount, 12u);
    ASSERT_EQ(plan.vertices.size(), 6u);
    // Vertices come in pairs, one pair for each point: 0 and 1 span the start width, 4 and 5 the
    // end width.
    EXPECT_NEAR(dg::Vector3::Distance(plan.vertices[0].position, plan.vertices[1].position), 0.5f, 1e-5f);
    EXPECT_NEAR(dg::Vector3::Distance(plan.vertices[4].position, plan.vertices[5].position), 0.1f, 1e-5f);
    EXPECT_NEAR(plan.vertices[0].position.y - plan.vertices[1].position.y, 0.5f, 1e-5f) << "across the view";
    EXPECT_EQ(plan.vertices[5].color, dg::Color32(0, 0, 255, 255));
    // Takes the line away before the trail is tested; the plan read above belongs to the frame
    // already drawn.
    dg::DestroyImmediate(line->gameObject());

    auto* mover = dg::GameObject::Create("Bullet");
    auto* trail = mover->AddComponent<dg::TrailRenderer>();
    trail->time = 0.1f;
    trail->minVertexDistance = 0.5f;
    // Moves one unit a frame, more than the 0.5 needed, so each of the four frames leaves a point.
    // The later move to 3.2 covers only 0.2 and leaves none.
    for (int i = 0; i < 4; ++i) {
        mover->transform()->set_position({static_cast<float>(i), 0, 0});
        dg::Engine::Step();
    }
    EXPECT_EQ(trail->positionCount(), 4);
    mover->transform()->set_position({3.2f, 0, 0});
    dg::Engine::Step();
    EXPECT_EQ(trail->positionCount(), 4) << "moved less than minVertexDistance";
    // With emission off no new points come in, so the count can fall to zero once the old ones run
    // out of time.
    trail->emitting = false;
    dg::Engine::Step(10);
    EXPECT_EQ(trail->positionCount(), 0) << "points fade after `time`";
    // The trail has just run empty without taking its object along. One more point is laid with
    // the flag on, and when that fades the object goes too; it is looked up by name because the
    // pointers to it are no longer valid.
    trail->autodestruct = true;
    trail->emitting = true;
    dg::Engine::Step();
    trail->emitting = false;
    dg::Engine::Step(10);
    EXPECT_FALSE(dg::GameObject::Find("Bullet"));
    (void)cam;
}

TEST_F(WalkTest, LightsAreRankedAndCappedAndSettingsComeFromTheScene) {
    MakeCamera({0, 0, 0});
    auto light = [](const char* name, dg::LightType type, float intensity, dg::Vector3 at) {
        auto* l = dg::GameObject::Create(name)->AddComponent<dg::Light>();
        l->type = type;
        l->intensity = intensity;
        l->transform()->set_position(at);
        return l;
    };
    // The far lamp is made before the near one, so the order checked below cannot come from
    // creation. The lamp with intensity 0 is left out, which is why four lights give three
    // entries.
    light("far point", dg::LightType::Point, 1.f, {0, 0, 100});
    light("near point", dg::LightType::Point, 1.f, {0, 0, 1});
    light("sun", dg::LightType::Directional, 0.5f, {});
    light("off", dg::LightType::Point, 0.f, {});
    // A lower quality level lights fewer lamps per pixel but drops none: the far lamp is still in the frame.
    dg::QualitySettings::SetQualityLevel(0);
    // Has to follow SetQualityLevel, which writes the level's own count over this one.
    dg::QualitySettings::pixelLightCount = 1;
    dg::Engine::Step();
    ASSERT_EQ(backend->globals.lights.size(), 3u);
    // The sun leads although it is the weakest of the three; the two lamps of equal strength then
    // follow by distance from the camera.
    EXPECT_EQ(backend->globals.lights[0].type, dg::LightType::Directional);
    EXPECT_EQ(backend->globals.lights[1].position, dg::Vector3(0, 0, 1));
    EXPECT_EQ(backend->globals.lights[2].position, dg::Vector3(0, 0, 100));
    EXPECT_EQ(backend->globals.pixelLamps, 1);
    // Levels set their own count, from none to eight; the frame carries the main light and eight lamps at most.
    const int lamps[] = {0, 2, 3, 4, 6, 8};
    for (int level = 0; level < 6; ++level) {
        dg::QualitySettings::SetQualityLevel(level);
        EXPECT_EQ(dg::QualitySettings::pixelLightCount, lamps[level]) << level;
    }
    // The loop above ended on level 5 with its eight lamps. There are now twelve lit point lamps
    // and the sun; the frame keeps the sun and eight of them, nine lights in all.
    for (int i = 0; i < 10; ++i) light("more", dg::LightType::Point, 1.f, {0, 0, 2.f + static_cast<float>(i)});
    dg::Engine::Step();
    ASSERT_EQ(backend->globals.lights.size(), 9u);
    EXPECT_EQ(backend->globals.lights[0].type, dg::LightType::Directional);
    EXPECT_EQ(backend->globals.pixelLamps, 8);
    dg::QualitySettings::SetQualityLevel(1);

    testing_support::TempDir dir;
    dir.Write("Scenes/build.json", R"({"scenes": ["Foggy", "Plain"]})");
    dir.Write("Scenes/Foggy.json", R"({"settings": {"fog": true, "fogMode": "Exponential", "fogDensity": 0.05,
        "fogColor": "#808080", "ambientLight": [0.1, 0.2, 0.3, 1], "music": "Battle"}, "objects": []})");
    dir.Write("Scenes/Plain.json", R"({"settings": {"fogMode": "Sideways"}, "objects": []})");
    // The asset root must be set before the build list is reloaded, as the list is found under it;
    // index 0 is then Foggy and index 1 is Plain.
    dg::Resources::SetAssetRoot(dir.path());
    dg::SceneManager::ReloadBuildList();
    ASSERT_TRUE(dg::SceneManager::LoadSceneImmediate(0));
    // The scene files hold no objects, so a camera has to be made after each load for the frame to
    // have a view.
    MakeCamera();
    dg::Engine::Step();
    EXPECT_TRUE(backend->globals.fog);
    EXPECT_EQ(backend->globals.fogMode, dg::FogMode::Exponential);
    EXPECT_FLOAT_EQ(backend->globals.fogDensity, 0.05f);
    EXPECT_EQ(backend->globals.ambientLight, dg::Color(0.1f, 0.2f, 0.3f, 1));
    // Set in code after the load, and the next frame must carry it: the scene file gives only the
    // starting value.
    dg::RenderSettings::fogDensity = 0.02f; // the game changes fog between loads
    dg::Engine::Step();
    EXPECT_FLOAT_EQ(backend->globals.fogDensity, 0.02f);

    // Emptied so that the message looked for below can come only from the second load.
    log.Clear();
    // Unlike LoadSceneImmediate, this takes effect during the next step, so the new camera is made
    // only after that step.
    dg::SceneManager::LoadScene(1);
    dg::Engine::Step();
    MakeCamera();
    dg::Engine::Step();
    EXPECT_FALSE(backend->globals.fog) << "a new scene starts from the defaults";
    // "Sideways" names no fog mode, so the default stays, neither Foggy's mode nor a failed load,
    // and the log names the file and the field.
    EXPECT_EQ(backend->globals.fogMode, dg::FogMode::ExponentialSquared);
    EXPECT_TRUE(log.Contains("Scenes/Plain.json: object \"settings\", field \"fogMode\"")) << log.lines().front();
}

TEST_F(WalkTest, QualityLevelsClampAndSpritesCarryTheirTexture) {
    log.Clear();
    // There are six levels, 0 to 5, so 9 is pulled down to 5 with a message in the log.
    dg::QualitySettings::SetQualityLevel(9);
    EXPECT_EQ(dg::QualitySettings::GetQualityLevel(), 5);
    EXPECT_TRUE(log.Contains("outside 0..5"));
    dg::QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(dg::QualitySettings::GetQualityLevel(), 0);

    MakeCamera();
    auto tex = dg::Texture2D::Solid(8, 8, dg::Color::green());
    auto* sr = dg::GameObject::Create("Icon")->AddComponent<dg::SpriteRenderer>();
    sr->sprite = dg::Sprite::Create(tex, {0, 0, 8, 8});
    sr->color = dg::Color(1, 1, 1, 0.5f);
    // The sprite's colour and the block's colour take separate ways: the first goes into the
    // vertices, the second stays in the block that the item carries.
    dg::MaterialPropertyBlock block;
    block.SetColor("_Color", dg::Color::red());
    sr->SetPropertyBlock(block);
    dg::Engine::Step();
    const auto& items = backend->views[0].plan.transparent;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].texture, tex.get());
    ASSERT_TRUE(items[0].block);
    EXPECT_EQ(items[0].block->GetColor("_Color"), dg::Color::red());
    // Half of 255 is 127.5, which is rounded up to 128.
    EXPECT_EQ(backend->views[0].plan.vertices[0].color.a, 128);
    // Eight pixels make 0.08 units, and half of that on either side of the centre puts vertex 0,
    // the lower left corner, at -0.04 on both axes.
    EXPECT_NEAR(dg::Vector3::Distance(backend->views[0].plan.vertices[0].position, {-0.04f, -0.04f, 0}), 0.f, 1e-5f)
        << "8 pixels at 100 to the unit, centred";
}

} // namespace
