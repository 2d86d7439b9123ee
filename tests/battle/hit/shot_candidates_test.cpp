// The zombies' share of a shot's candidate search: the game's own test of the zombies' coarse colliders must
// give what the physics engine's cast gave for them, collider for collider and bit for bit, and leave to the
// engine what is not a zombie's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "HitFixture.h"
#include "battle/ShotCandidates.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/time/Time.h"
#include "foundation/KelDefine.h"
#include "foundation/KelUtil.h"

namespace {

using dg::Vector3;
using KelProject::GlobalLayersMask;
using KelProject::KelLayer;
using KelProject::KelUtil;
using KelProject::ShotCandidates;
using KelProject::ZombieBase;

class ShotCandidatesTest : public hit_test::HitTest {
protected:
    // A registered zombie whose root carries a box: the coarse collider the shots meet.
    static ZombieBase* Zombie(const std::string& name, Vector3 pos, Vector3 size, float yaw = 0.f,
                              Vector3 scale = Vector3(1, 1, 1)) {
        dg::GameObject* g = dg::GameObject::Create(name);
        g->set_layer(KelLayer::Zombie);
        g->transform()->set_position(pos);
        g->transform()->set_rotation(dg::Quaternion::Euler(0, yaw, 0));
        g->transform()->set_localScale(scale);
        auto* box = g->AddComponent<dg::BoxCollider>();
        box->set_isTrigger(true); // as the templates author it
        box->set_center({0, size.y / 2, 0});
        box->set_size(size);
        auto* z = g->AddComponent<ZombieBase>();
        z->Register();
        return z;
    }

    // The engine's cast of the zombies' layer along the same ray, the reference the game's search must match.
    static std::vector<dg::RaycastHit> Engine(const dg::Ray& ray, float radius, float length) {
        return radius > 0.f ? dg::Physics::SphereCastAll(ray, radius, length, GlobalLayersMask::ZombieMask)
                            : dg::Physics::RaycastAll(ray, length, GlobalLayersMask::ZombieMask);
    }
    static std::vector<dg::RaycastHit> Game(const dg::Ray& ray, float radius, float length) {
        std::vector<dg::RaycastHit> out;
        ShotCandidates::Zombies(ray, radius, length, out);
        return out;
    }
    // The hits in one order (both searches give theirs in no particular order), as comparable values.
    static std::vector<std::tuple<std::string, float, float, float, float, float, float, float>> Values(
        std::vector<dg::RaycastHit> hits) {
        std::vector<std::tuple<std::string, float, float, float, float, float, float, float>> out;
        for (const auto& h : hits) {
            out.emplace_back(h.collider ? h.collider->gameObject()->name() : "-", h.distance, h.point.x, h.point.y,
                             h.point.z, h.normal.x, h.normal.y, h.normal.z);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::string Names(const std::vector<dg::RaycastHit>& hits) {
        std::string out;
        for (auto& h : hits) out += (out.empty() ? "" : ",") + h.collider->gameObject()->name();
        return out;
    }
};

TEST_F(ShotCandidatesTest, EveryShotFindsWhatTheEngineCastFound) {
    // A crowd of turned and scaled zombies, some touching, one behind another, one far off the line.
    Zombie("front", {0, 0, 4}, {0.8f, 1.8f, 0.8f});
    Zombie("turned", {0.3f, 0, 6}, {0.9f, 1.7f, 0.6f}, 37.f);
    Zombie("big", {-0.6f, 0, 6.4f}, {1.7f, 2.7f, 1.7f}, 0.f, {1.2f, 1.1f, 1.2f});
    Zombie("behind", {0, 0, 9}, {0.8f, 1.8f, 0.8f}, 90.f);
    Zombie("aside", {7, 0, 5}, {0.8f, 1.8f, 0.8f});
    Zombie("close", {0.1f, 0, 0.4f}, {0.8f, 1.8f, 0.8f}, 15.f);
    struct Case {
        const char* name;
        Vector3 from, to;
        float radius;
        std::size_t found; // how many the engine meets, so that each case tests something
    };
    const Case cases[] = {
        {"a ray through the line of them", {0, 1.2f, -1}, {0, 1.2f, 20}, 0.f, 5},
        {"a rifle bullet through the line of them", {0, 1.2f, -1}, {0, 1.2f, 20}, 0.05f, 5},
        {"a fat shot grazing the turned one", {0.95f, 1.f, -1}, {0.95f, 1.f, 20}, 0.3f, 1},
        {"a slanted shot from above", {2, 3.f, -1}, {-2, 0.2f, 12}, 0.05f, 3},
        {"starting inside the close one: the ray passes it", {0.1f, 1.f, 0.4f}, {0.1f, 1.f, 20}, 0.f, 4},
        {"starting inside the close one: the sweep overlaps", {0.1f, 1.f, 0.4f}, {0.1f, 1.f, 20}, 0.05f, 5},
        {"too short to reach the second", {0, 1.2f, -1}, {0, 1.2f, 1.5f}, 0.05f, 1},
        {"over their heads", {0, 4.f, -1}, {0, 4.f, 20}, 0.05f, 0},
    };
    for (const Case& c : cases) {
        const dg::Ray ray(c.from, c.to - c.from);
        const float length = Vector3::Distance(c.to, c.from);
        const auto engine = Engine(ray, c.radius, length);
        EXPECT_EQ(engine.size(), c.found) << c.name << ": " << Names(engine);
        EXPECT_EQ(Values(Game(ray, c.radius, length)), Values(engine)) << c.name;
    }
}

TEST_F(ShotCandidatesTest, OnlyTheCollidersTheEngineWouldSeeOnALivingZombiesRoot) {
    ZombieBase* plain = Zombie("plain", {0, 0, 3}, {0.8f, 1.8f, 0.8f});
    ZombieBase* disabled = Zombie("disabled", {0, 0, 5}, {0.8f, 1.8f, 0.8f});
    disabled->GetComponent<dg::BoxCollider>()->set_enabled(false);
    ZombieBase* inactive = Zombie("inactive", {0, 0, 7}, {0.8f, 1.8f, 0.8f});
    inactive->gameObject()->SetActive(false);
    ZombieBase* ground = Zombie("on the ground layer", {0, 0, 9}, {0.8f, 1.8f, 0.8f});
    ground->gameObject()->set_layer(KelLayer::Ground);
    ZombieBase* destroyed = Zombie("destroyed", {0, 0, 11}, {0.8f, 1.8f, 0.8f});
    dg::DestroyImmediate(destroyed->GetComponent<dg::BoxCollider>());
    // A second collider added after the zombie was registered counts as well.
    auto* extra = plain->gameObject()->AddComponent<dg::SphereCollider>();
    extra->set_center({0, 1, 0.6f});
    extra->set_radius(0.2f);
    const dg::Ray ray({0, 1, -1}, {0, 0, 1});
    std::vector<dg::RaycastHit> hits = Game(ray, 0.05f, 30.f);
    std::sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.distance < b.distance; });
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider.get(), plain->GetComponent<dg::BoxCollider>());
    EXPECT_EQ(hits[1].collider.get(), extra);

    // The whole candidate cast meets the zombie on the ground layer through the engine, once.
    std::vector<dg::RaycastHit> all;
    ASSERT_TRUE(KelUtil::GetZombieColForGun({0, 1, -1}, {0, 1, 29}, 0.05f, all));
    EXPECT_EQ(Names(all), "plain,plain,on the ground layer");

    // Triggers are met only while the queries hit triggers.
    dg::Physics::set_queriesHitTriggers(false);
    EXPECT_EQ(Names(Game(ray, 0.05f, 30.f)), "plain") << "the sphere is no trigger";
    dg::Physics::set_queriesHitTriggers(true);

    // A zero direction or a broken radius finds nothing, as the engine's cast does.
    EXPECT_TRUE(Game(dg::Ray({0, 1, -1}, Vector3()), 0.05f, 30.f).empty());
    EXPECT_TRUE(Game(ray, -1.f, 30.f).empty());
}

TEST_F(ShotCandidatesTest, AZombieMovedBetweenShotsIsMetWhereItIsNow) {
    ZombieBase* z = Zombie("walker", {0, 0, 5}, {0.8f, 1.8f, 0.8f});
    const dg::Ray ray({0, 1, -1}, {0, 0, 1});
    ASSERT_EQ(Game(ray, 0.05f, 30.f).size(), 1u);
    // In the same frame, so a cache kept for the frame alone would miss the move.
    z->transform()->set_position({3, 0, 5});
    EXPECT_TRUE(Game(ray, 0.05f, 30.f).empty());
    z->transform()->set_position({0, 0, 8});
    const auto hits = Game(ray, 0.05f, 30.f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(Values(hits), Values(Engine(ray, 0.05f, 30.f)));
}

TEST_F(ShotCandidatesTest, AZombieChangedBetweenShotsOfOneFrameIsTakenAsItIsNow) {
    // The first shot works the zombie's box out for the frame; what changes on the zombie before the next shot of
    // the same frame must count at once, both ways, as it does for the engine's cast.
    struct Case {
        const char* name;
        void (*change)(ZombieBase&);
        void (*back)(ZombieBase&);
    };
    const Case cases[] = {
        {"switched off", [](ZombieBase& z) { z.gameObject()->SetActive(false); },
         [](ZombieBase& z) { z.gameObject()->SetActive(true); }},
        {"moved to the ground layer", [](ZombieBase& z) { z.gameObject()->set_layer(KelLayer::Ground); },
         [](ZombieBase& z) { z.gameObject()->set_layer(KelLayer::Zombie); }},
        {"its box disabled", [](ZombieBase& z) { z.GetComponent<dg::BoxCollider>()->set_enabled(false); },
         [](ZombieBase& z) { z.GetComponent<dg::BoxCollider>()->set_enabled(true); }},
        {"triggers left out of the queries", [](ZombieBase&) { dg::Physics::set_queriesHitTriggers(false); },
         [](ZombieBase&) { dg::Physics::set_queriesHitTriggers(true); }},
    };
    const dg::Ray ray({0, 1, -1}, {0, 0, 1});
    for (const Case& c : cases) {
        ZombieBase* z = Zombie(c.name, {0, 0, 5}, {0.8f, 1.8f, 0.8f});
        Zombie("a bystander", {4, 0, 5}, {0.8f, 1.8f, 0.8f}); // away from the line, its box worked out as well
        ASSERT_EQ(Game(ray, 0.05f, 30.f).size(), 1u) << c.name;
        c.change(*z);
        EXPECT_EQ(Values(Game(ray, 0.05f, 30.f)), Values(Engine(ray, 0.05f, 30.f))) << c.name;
        EXPECT_TRUE(Game(ray, 0.05f, 30.f).empty()) << c.name;
        c.back(*z);
        EXPECT_EQ(Values(Game(ray, 0.05f, 30.f)), Values(Engine(ray, 0.05f, 30.f))) << c.name << ", undone";
        EXPECT_EQ(Game(ray, 0.05f, 30.f).size(), 1u) << c.name << ", undone";
        dg::DestroyImmediate(z->gameObject());
    }
    // A box destroyed after the frame's first shot is never reached again.
    ZombieBase* z = Zombie("its box destroyed", {0, 0, 5}, {0.8f, 1.8f, 0.8f});
    ASSERT_EQ(Game(ray, 0.05f, 30.f).size(), 1u);
    dg::DestroyImmediate(z->GetComponent<dg::BoxCollider>());
    EXPECT_TRUE(Game(ray, 0.05f, 30.f).empty());
}

TEST_F(ShotCandidatesTest, AZombieBroughtOntoTheLineBetweenShotsOfOneFrameIsMet) {
    // A zombie off the line is worked out by the frame's first shot, whole and shape by shape; whatever brings it
    // onto the line before the next shot of the same frame must count at once, for that shot and the ones after
    // it (which find the zombie's shapes worked out again), as it does for the engine's cast.
    struct Case {
        const char* name;
        Vector3 at, center, size; // the zombie's place, its box's centre and size
        float yaw;
        void (*change)(ZombieBase&);
    };
    const Case cases[] = {
        {"moved", {4, 0, 5}, {0, 0.9f, 0}, {0.8f, 1.8f, 0.8f}, 0.f,
         [](ZombieBase& z) { z.transform()->set_position({0.2f, 0, 5}); }},
        {"turned across it", {3, 0, 5}, {0, 0.9f, 0}, {0.4f, 1.8f, 8.f}, 0.f,
         [](ZombieBase& z) { z.transform()->set_rotation(dg::Quaternion::Euler(0, 90.f, 0)); }},
        {"grown over it", {2, 0, 5}, {-1, 0.9f, 0}, {0.8f, 1.8f, 0.8f}, 0.f,
         [](ZombieBase& z) { z.transform()->set_localScale({2, 1, 2}); }},
        {"carried by what it hangs from", {4, 0, 5}, {0, 0.9f, 0}, {0.8f, 1.8f, 0.8f}, 0.f,
         [](ZombieBase& z) {
             dg::GameObject* holder = dg::GameObject::Create("holder");
             z.transform()->SetParent(holder->transform());
             holder->transform()->set_position({-3.9f, 0, 0});
         }},
        {"given a second collider that reaches it", {4, 0, 5}, {0, 0.9f, 0}, {0.8f, 1.8f, 0.8f}, 30.f,
         [](ZombieBase& z) {
             auto* sphere = z.gameObject()->AddComponent<dg::SphereCollider>();
             sphere->set_center({-4, 1, 0}); // in the zombie's own frame: turned, so it lands off x = 0 slightly
             sphere->set_radius(1.5f);
         }},
        {"joined by a zombie made on the line", {4, 0, 5}, {0, 0.9f, 0}, {0.8f, 1.8f, 0.8f}, 0.f,
         [](ZombieBase&) { Zombie("newcomer", {0, 0, 7}, {0.8f, 1.8f, 0.8f}); }},
    };
    const dg::Ray ray({0, 1, -1}, {0, 0, 1});
    for (const Case& c : cases) {
        ZombieBase* z = Zombie(c.name, c.at, c.size, c.yaw);
        z->GetComponent<dg::BoxCollider>()->set_center(c.center);
        Zombie("far off", {-6, 0, 12}, {0.8f, 1.8f, 0.8f});
        EXPECT_TRUE(Game(ray, 0.05f, 30.f).empty()) << c.name;
        EXPECT_TRUE(Engine(ray, 0.05f, 30.f).empty()) << c.name;
        c.change(*z);
        for (const char* shot : {"the next shot", "the shot after"}) {
            const auto engine = Engine(ray, 0.05f, 30.f);
            EXPECT_EQ(engine.size(), 1u) << c.name << ", " << shot << ": " << Names(engine);
            EXPECT_EQ(Values(Game(ray, 0.05f, 30.f)), Values(engine)) << c.name << ", " << shot;
        }
        // Each case on its own: the scene emptied of its zombies.
        std::vector<dg::GameObject*> roots;
        for (const auto& [id, zombie] : ZombieBase::registered()) {
            if (zombie) roots.push_back(zombie->transform()->root()->gameObject());
        }
        for (dg::GameObject* root : roots) dg::DestroyImmediate(root);
    }
}

TEST_F(ShotCandidatesTest, AZombiesFarApartShapesAreEachMetOnceItsShapesStand) {
    // One zombie's shapes spread wide (a box on the root, a sphere three metres to its side): once the frame's
    // first shot has worked them out, a shot past either one, or between them, finds what the engine finds.
    ZombieBase* z = Zombie("spread", {0, 0, 5}, {0.8f, 1.8f, 0.8f});
    auto* sphere = z->gameObject()->AddComponent<dg::SphereCollider>();
    sphere->set_center({3, 1, 0});
    sphere->set_radius(0.3f);
    struct Case {
        const char* name;
        float x, radius;
        std::size_t found;
    };
    const Case cases[] = {
        {"the box", 0.f, 0.05f, 1},       {"the sphere", 3.f, 0.05f, 1},       {"between them", 1.5f, 0.05f, 0},
        {"the sphere's edge", 3.34f, 0.05f, 1}, {"just past its edge", 3.36f, 0.05f, 0}, {"a ray at the box", 0.f, 0.f, 1},
    };
    ASSERT_EQ(Game(dg::Ray({0, 1, -1}, {0, 0, 1}), 0.05f, 30.f).size(), 1u);
    for (const Case& c : cases) {
        const dg::Ray ray({c.x, 1, -1}, {0, 0, 1});
        const auto engine = Engine(ray, c.radius, 30.f);
        EXPECT_EQ(engine.size(), c.found) << c.name << ": " << Names(engine);
        EXPECT_EQ(Values(Game(ray, c.radius, 30.f)), Values(engine)) << c.name;
    }
}

TEST_F(ShotCandidatesTest, EquallyNearZombiesComeInTheOrderTheyWereMade) {
    // Two zombies pressed into one spot, their boxes' faces level: the resolution takes the first made first.
    Zombie("first", {0, 0, 5}, {0.8f, 1.8f, 0.8f});
    Zombie("second", {0, 0, 5}, {0.8f, 1.8f, 0.8f});
    std::vector<dg::RaycastHit> candidates;
    ASSERT_TRUE(KelUtil::GetZombieColForGun({0, 1, 0}, {0, 1, 20}, 0.05f, candidates));
    EXPECT_EQ(Names(candidates), "first,second");
}

} // namespace
