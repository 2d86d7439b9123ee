// The thin query on the zombies' flat lists of capsules: it answers exactly as the capsules' own tests, shape by
// shape in list order, whatever changed between shots, and never reaches a zombie, shape, capsule or bone that is
// gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "HitFixture.h"
#include "engine/math/Quaternion.h"
#include "foundation/KelUtil.h"

namespace {

using dg::Quaternion;
using dg::Vector3;
using KelProject::FastCollider;
using KelProject::FastColliderNode;
using KelProject::KelUtil;
using KelProject::ShotSegment;

bool SameBits(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

// A zombie: hips on the root with a two-capsule shape, a head, an arm of two bones whose forearm shape carries a
// second capsule on the hand below it.
struct Walker {
    dg::GameObject* root = nullptr;
    std::vector<dg::Transform*> bones;
    std::vector<FastCollider*> shapes;
    dg::Transform* hand = nullptr;
};

class FlatWalkTest : public hit_test::HitTest {
public:
    // Public: the cases' changes reach the scene through the fixture.
    Walker MakeWalker(Vector3 at) {
        Walker w;
        w.root = dg::GameObject::Create("zombie");
        w.root->set_layer(KelProject::KelLayer::Zombie);
        w.root->transform()->set_position(at);
        w.root->AddComponent<KelProject::ZombieBase>();
        FastCollider* hips = Shape("hips", {0, 1, 0}, {0.1f, 0, 0}, {-0.1f, 0, 0}, 0.15f, w.root->transform());
        AddCapsule(*hips, {0, 0.3f, 0}, {0, 0.1f, 0}, 0.14f);
        FastCollider* head = Shape("head", {0, 0.7f, 0}, {0, 0.05f, 0}, {0, -0.05f, 0}, 0.11f, hips->transform());
        FastCollider* upper = Shape("upper", {0.3f, 0.4f, 0}, {0, 0, 0}, {0.25f, 0, 0}, 0.05f, hips->transform());
        FastCollider* fore = Shape("fore", {0.25f, 0, 0}, {0, 0, 0}, {0.22f, 0, 0}, 0.045f, upper->transform());
        dg::GameObject* hand = dg::GameObject::Create("hand");
        hand->transform()->SetParent(fore->transform(), false);
        hand->transform()->set_localPosition({0.22f, 0, 0});
        KelProject::FastColliderNode node;
        node.Init("Node 1", hand->transform());
        node.firstPt = {0, 0, 0};
        node.lastPt = {0.08f, 0, 0};
        node.radius = 0.04f;
        fore->colliderNodes.push_back(node);
        w.hand = hand->transform();
        w.shapes = {hips, head, upper, fore};
        w.bones = {hips->transform(), head->transform(), upper->transform(), fore->transform(), w.hand};
        return w;
    }

    void SetUp() override {
        HitTest::SetUp();
        Build();
    }
    void Build() {
        walkers.clear();
        walls.clear();
        list.clear();
        for (int i = 0; i < 6; ++i) walkers.push_back(MakeWalker({-6.f + 2.5f * static_cast<float>(i), 0, 6}));
        // A wall of the scene, under no zombie.
        walls.push_back(Shape("wall", {0, 1, 9}, {-2, 0, 0}, {2, 0, 0}, 0.3f));
        for (const Walker& w : walkers)
            for (FastCollider* s : w.shapes) list.emplace_back(s);
        list.emplace_back(walls[0]);
        list.emplace_back(nullptr); // a gone shape's place
    }

    float U() { return std::uniform_real_distribution<float>(-1.f, 1.f)(rng); }
    Vector3 UVec() { return {U(), U(), U()}; }

    // A shot from near the origin through a random capsule of the list, passing within a few radii of its axis.
    void AimedShot(Vector3& from, Vector3& to) {
        std::vector<const FastColliderNode*> nodes;
        for (const dg::Ref<FastCollider>& r : list)
            if (r)
                for (const FastColliderNode& n : r->colliderNodes)
                    if (n.transform) nodes.push_back(&n);
        const FastColliderNode& n = *nodes[static_cast<std::size_t>(rng() % nodes.size())];
        const Vector3 a = n.GetWorldFirstPt(), b = n.GetWorldLastPt();
        const Vector3 through = Vector3::Lerp(a, b, 0.5f + 0.6f * U()) + UVec() * (2.f * n.GetWorldRadius());
        from = Vector3(U(), 1.5f + U(), 0);
        to = from + (through - from) * (1.3f + 0.5f * U());
    }

    // What the shapes' capsules say of a shot, each shape in list order: its first capsule the exact test finds.
    struct Answer {
        std::vector<const FastCollider*> shapes;
        std::vector<Vector3> points;
    };
    Answer Expected(Vector3 from, Vector3 to) const {
        Answer a;
        for (const dg::Ref<FastCollider>& r : list) {
            const FastCollider* shape = r.get();
            if (!shape || !shape->isActive) continue;
            for (const FastColliderNode& n : shape->colliderNodes) {
                Vector3 p;
                if (n.IsLineSegmentIntersect(from, to, p)) {
                    a.shapes.push_back(shape);
                    a.points.push_back(p);
                    break;
                }
            }
        }
        return a;
    }
    // The same from the capsules' screened tests, as the shapes walked them one by one.
    Answer PerCapsuleWalk(Vector3 from, Vector3 to) const {
        Answer a;
        const ShotSegment shot(from, to);
        for (const dg::Ref<FastCollider>& r : list) {
            const FastCollider* shape = r.get();
            if (!shape || !shape->isActive) continue;
            for (const FastColliderNode& n : shape->colliderNodes) {
                Vector3 p;
                if (n.IsLineSegmentIntersectScreened(shot, p)) {
                    a.shapes.push_back(shape);
                    a.points.push_back(p);
                    break;
                }
            }
        }
        return a;
    }
    Answer Query(Vector3 from, Vector3 to) const {
        std::vector<Vector3> points;
        std::vector<dg::Ref<FastCollider>> touched;
        KelUtil::GetColForGun(from, to, list, 0.f, points, touched);
        Answer a;
        for (const dg::Ref<FastCollider>& t : touched) a.shapes.push_back(t.get());
        a.points = points;
        return a;
    }

    static ::testing::AssertionResult Same(const Answer& got, const Answer& want) {
        if (got.shapes != want.shapes) return ::testing::AssertionFailure() << "different shapes touched";
        for (std::size_t i = 0; i < got.points.size(); ++i)
            if (!SameBits(got.points[i], want.points[i]))
                return ::testing::AssertionFailure() << "point " << i << " differs";
        return ::testing::AssertionSuccess();
    }

    std::mt19937 rng{39};
    std::vector<Walker> walkers;
    std::vector<FastCollider*> walls;
    std::vector<dg::Ref<FastCollider>> list;
};

TEST_F(FlatWalkTest, AnswersAsTheCapsulesOwnTestsWhateverChangedBetweenShots) {
    struct Case {
        const char* name;
        std::function<void(FlatWalkTest&)> change; // applied before each round of shots
    };
    const Case cases[] = {
        {"nothing", [](FlatWalkTest&) {}},
        {"the crowd walked",
         [](FlatWalkTest& t) {
             for (Walker& w : t.walkers)
                 w.root->transform()->set_position(w.root->transform()->position() + Vector3(t.U(), 0, t.U()) * 0.3f);
         }},
        {"every bone turned",
         [](FlatWalkTest& t) {
             for (Walker& w : t.walkers)
                 for (dg::Transform* b : w.bones)
                     b->set_localRotation(Quaternion::Euler(t.U() * 90.f, t.U() * 180.f, t.U() * 90.f));
         }},
        {"the arms scaled, unevenly and mirrored",
         [](FlatWalkTest& t) {
             for (Walker& w : t.walkers)
                 w.bones[2]->set_localScale({1.f + 0.5f * t.U(), 1.f + 0.5f * t.U(), t.U() < 0 ? -1.f : 1.5f});
         }},
        {"a bone moved along its parent",
         [](FlatWalkTest& t) {
             Walker& w = t.walkers[static_cast<std::size_t>(t.rng() % t.walkers.size())];
             w.bones[3]->set_localPosition(w.bones[3]->localPosition() + t.UVec() * 0.2f);
         }},
        {"ends and radius changed",
         [](FlatWalkTest& t) {
             // Far past the reach the heads joined with, so a bound kept from before would turn hits away.
             for (Walker& w : t.walkers) {
                 FastColliderNode& n = w.shapes[1]->colliderNodes[0];
                 n.firstPt = t.UVec() * 0.6f;
                 n.lastPt = t.UVec() * 0.6f;
                 n.radius = 0.05f + 0.1f * std::fabs(t.U());
             }
         }},
        {"a radius grown alone",
         [](FlatWalkTest& t) {
             for (Walker& w : t.walkers) w.shapes[3]->colliderNodes[0].radius *= 1.5f;
         }},
        {"a capsule added",
         [](FlatWalkTest& t) {
             FastCollider* s = t.walkers[static_cast<std::size_t>(t.rng() % t.walkers.size())].shapes[2];
             AddCapsule(*s, t.UVec() * 0.2f, t.UVec() * 0.2f, 0.06f);
         }},
        {"a capsule removed",
         [](FlatWalkTest& t) {
             FastCollider* s = t.walkers[static_cast<std::size_t>(t.rng() % t.walkers.size())].shapes[0];
             if (s->colliderNodes.size() > 1) s->colliderNodes.erase(s->colliderNodes.begin());
         }},
        {"a capsule put on another zombie's bone",
         [](FlatWalkTest& t) { t.walkers[0].shapes[2]->colliderNodes[0].transform = t.walkers[1].bones[1]; }},
        {"an arm taken by another zombie",
         [](FlatWalkTest& t) { t.walkers[2].bones[2]->SetParent(t.walkers[3].bones[0], false); }},
        {"shapes switched off and on",
         [](FlatWalkTest& t) {
             for (Walker& w : t.walkers) w.shapes[1]->isActive = t.U() > 0.f;
         }},
    };
    for (const Case& c : cases) {
        int hits = 0;
        for (int round = 0; round < 4; ++round) {
            c.change(*this);
            for (int i = 0; i < 60; ++i) {
                Vector3 from, to;
                AimedShot(from, to);
                const Answer want = Expected(from, to);
                // Twice: the first query after the change reads the bones afresh, the second the kept values.
                ASSERT_TRUE(Same(Query(from, to), want)) << c.name << ", round " << round << ", shot " << i;
                ASSERT_TRUE(Same(Query(from, to), want)) << c.name << ", round " << round << ", shot " << i;
                ASSERT_TRUE(Same(PerCapsuleWalk(from, to), want)) << c.name << ", round " << round << ", shot " << i;
                hits += static_cast<int>(want.shapes.size());
            }
        }
        EXPECT_GT(hits, 60) << c.name << ": too few shots touched anything to tell";
    }
}

TEST_F(FlatWalkTest, NothingGoneIsEverReached) {
    // Each case takes something away after a query has laid the crowd's capsules out flat; a shot through where
    // it was finds nothing of it (the sanitizer build sees any read of what was freed), and the other zombies
    // still answer.
    struct Case {
        const char* name;
        std::function<void(FlatWalkTest&)> take;
        bool endFrame; // the engine steps a frame before the shot
        bool allTaken; // none of the zombie's shapes may be touched afterwards
    };
    const Case cases[] = {
        {"the zombie destroyed at once", [](FlatWalkTest& t) { dg::DestroyImmediate(t.walkers[0].root); }, false, true},
        {"the zombie destroyed at the end of the frame", [](FlatWalkTest& t) { dg::Destroy(t.walkers[0].root); },
         true, true},
        {"the shapes destroyed",
         [](FlatWalkTest& t) {
             for (FastCollider* s : t.walkers[0].shapes) dg::DestroyImmediate(s);
         },
         false, true},
        {"the capsules removed",
         [](FlatWalkTest& t) {
             for (FastCollider* s : t.walkers[0].shapes) s->colliderNodes.clear();
         },
         false, true},
        {"the capsules' bones destroyed, the shapes kept",
         [](FlatWalkTest& t) {
             // The forearm shape keeps only its capsule on the hand, the others lose theirs; then the hand goes.
             FastCollider* fore = t.walkers[0].shapes[3];
             for (FastCollider* s : t.walkers[0].shapes)
                 if (s != fore) s->colliderNodes.clear();
             fore->colliderNodes.erase(fore->colliderNodes.begin());
             dg::DestroyImmediate(t.walkers[0].hand->gameObject());
         },
         false, true},
        {"a capsule's bone destroyed, nothing else changed",
         [](FlatWalkTest& t) { dg::DestroyImmediate(t.walkers[0].hand->gameObject()); }, false, false},
        {"the arm destroyed at the end of the frame",
         [](FlatWalkTest& t) { dg::Destroy(t.walkers[0].bones[2]->gameObject()); }, true, false},
    };
    for (const Case& c : cases) {
        dg::Engine::Reset();
        Build();
        // Shots along z through each capsule's middle of the first zombie, and one through the second zombie.
        std::vector<std::pair<Vector3, Vector3>> gone;
        for (FastCollider* s : walkers[0].shapes)
            for (const FastColliderNode& n : s->colliderNodes) {
                const Vector3 mid = (n.GetWorldFirstPt() + n.GetWorldLastPt()) * 0.5f;
                gone.emplace_back(Vector3(mid.x, mid.y, 0), Vector3(mid.x, mid.y, 8.5f));
            }
        const Vector3 other = walkers[1].shapes[0]->colliderNodes[0].GetWorldCenter();
        for (const auto& [from, to] : gone) ASSERT_FALSE(Query(from, to).shapes.empty()) << c.name;

        std::vector<const FastCollider*> taken(walkers[0].shapes.begin(), walkers[0].shapes.end());
        c.take(*this);
        if (c.endFrame) dg::Engine::Step();
        for (const auto& [from, to] : gone) {
            const Answer got = Query(from, to);
            EXPECT_TRUE(Same(got, Expected(from, to))) << c.name;
            if (!c.allTaken) continue;
            for (const FastCollider* s : got.shapes)
                EXPECT_EQ(std::find(taken.begin(), taken.end(), s), taken.end()) << c.name;
        }
        const Answer still = Query(Vector3(other.x, other.y, 0), Vector3(other.x, other.y, 8.5f));
        ASSERT_EQ(still.shapes.size(), 1u) << c.name;
        EXPECT_EQ(still.shapes[0], walkers[1].shapes[0]) << c.name;
    }
}

} // namespace
