// World poses of transform hierarchies: the rebuild that bones go through after every animation step.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <set>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Template.h"
#include "support/EngineFixture.h"

namespace {

using dg::Matrix4x4;
using dg::Quaternion;
using dg::Transform;
using dg::Vector3;

class TransformTest : public testing_support::EngineTest {};

// The world matrix as the parent's world matrix times the local TRS matrix, the full 4x4 product.
Matrix4x4 FullProductWorld(const Transform* t) {
    const Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    return t->parent() ? FullProductWorld(t->parent()) * local : local;
}

bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// New objects' transforms, each the child of the one before (keeping its local values).
std::vector<Transform*> Chain(std::initializer_list<const char*> names) {
    std::vector<Transform*> chain;
    for (const char* name : names) {
        Transform* t = dg::GameObject::Create(name)->transform();
        if (!chain.empty()) t->SetParent(chain.back(), false);
        chain.push_back(t);
    }
    return chain;
}

// Chains and fans of transforms with random poses: zero and negative coordinates, mirroring and zero scales,
// turns of every size and none. The world matrix equals the full product's to the bit, signed zeros included,
// and so do the position, rotation and scale read from it, whichever node is read first.
TEST_F(TransformTest, WorldMatricesEqualTheFullProductToTheBit) {
    std::mt19937 rng(21);
    std::uniform_real_distribution<float> u(-3.f, 3.f);
    std::uniform_int_distribution<int> pick(0, 5);
    auto coordinate = [&] {
        switch (pick(rng)) {
        case 0: return 0.f;
        case 1: return -0.f;
        case 2: return 1.f;
        default: return u(rng);
        }
    };
    std::vector<Transform*> nodes;
    for (int i = 0; i < 200; ++i) {
        Transform* t = dg::GameObject::Create("n" + std::to_string(i))->transform();
        // A new root every 25 nodes, otherwise a random earlier node of the same tree (chains up to 25 deep).
        if (i % 25 != 0) {
            std::uniform_int_distribution<int> parent(i - i % 25, i - 1);
            t->SetParent(nodes[static_cast<std::size_t>(parent(rng))], false);
        }
        t->set_localPosition({coordinate(), coordinate(), coordinate()});
        if (pick(rng) != 0) t->set_localRotation(Quaternion::Euler(u(rng) * 120.f, u(rng) * 120.f, u(rng) * 120.f));
        if (pick(rng) < 3) t->set_localScale({coordinate(), coordinate(), coordinate()});
        nodes.push_back(t);
    }
    for (int pass = 0; pass < 2; ++pass) {
        // The second pass moves the roots and reads the leaves first, so parents are rebuilt on the way up.
        if (pass == 1) {
            for (std::size_t i = 0; i < nodes.size(); i += 25) nodes[i]->set_localPosition({u(rng), 0.f, -0.f});
        }
        for (std::size_t k = 0; k < nodes.size(); ++k) {
            const Transform* t = nodes[pass == 0 ? k : nodes.size() - 1 - k];
            const Matrix4x4 expected = FullProductWorld(t);
            const Matrix4x4& world = t->localToWorldMatrix();
            for (int e = 0; e < 16; ++e) {
                ASSERT_TRUE(SameBits(world.m[static_cast<std::size_t>(e)], expected.m[static_cast<std::size_t>(e)]))
                    << t->gameObject()->name() << " pass " << pass << " entry " << e << ": "
                    << world.m[static_cast<std::size_t>(e)] << " vs " << expected.m[static_cast<std::size_t>(e)];
            }
            const Vector3 p = t->position();
            EXPECT_TRUE(SameBits(p.x, expected.m[12]) && SameBits(p.y, expected.m[13]) && SameBits(p.z, expected.m[14]));
        }
    }
}

// Rotation and scale up the chain: the world rotation is the normalised product of the turns, the scale the
// product of the scales, and a point goes through the matrix as through position, rotation and scale.
TEST_F(TransformTest, RotationAndScaleComposeDownTheChain) {
    const std::vector<Transform*> abc = Chain({"a", "b", "c"});
    Transform *a = abc[0], *b = abc[1], *c = abc[2];
    a->set_localRotation(Quaternion::Euler(0, 90, 0));
    a->set_localScale({2, 2, 2});
    b->set_localPosition({0, 0, 1});
    b->set_localRotation(Quaternion::Euler(90, 0, 0));
    b->set_localScale({1, 3, 1});
    c->set_localPosition({0, 1, 0});
    EXPECT_EQ(c->lossyScale(), Vector3(2, 6, 2));
    EXPECT_EQ(c->rotation(), Quaternion::Euler(0, 90, 0) * Quaternion::Euler(90, 0, 0));
    const Vector3 viaMatrix = c->position();
    const Vector3 viaPose = b->position() + b->rotation() * Vector3::Scale(c->localPosition(), b->lossyScale());
    EXPECT_NEAR((viaMatrix - viaPose).magnitude(), 0.f, 1e-5f);
    a->set_localPosition({5, 0, 0}); // a root's move reaches the leaf
    EXPECT_NEAR((c->position() - (viaMatrix + Vector3(5, 0, 0))).magnitude(), 0.f, 1e-5f);
}

// A stored rotation is Quaternion::Normalize of what was set, to the bit: unit and non-unit quaternions, signed
// zeros, lengths too small or not finite (identity), and random ones.
TEST_F(TransformTest, LocalRotationIsTheNormalisedQuaternionToTheBit) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Quaternion> cases = {
        {0, 0, 0, 1},      {-0.f, 0, -0.f, -1}, {1, 2, 3, 4},     {3e-6f, 0, 0, 0}, {1e-7f, 1e-7f, 0, 0},
        {0, 0, 0, 0},      {inf, 0, 0, 1},      {nan, 0, 0, 1},   {1e30f, 1e30f, 0, 0}, {-0.5f, 0.5f, -0.5f, 0.5f},
    };
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-3.f, 3.f);
    for (int i = 0; i < 500; ++i) cases.emplace_back(u(rng), u(rng), u(rng), u(rng));
    Transform* t = dg::GameObject::Create("T")->transform();
    for (const Quaternion& q : cases) {
        t->set_localRotation(q);
        const Quaternion want = Quaternion::Normalize(q), got = t->localRotation();
        EXPECT_TRUE(SameBits(got.x, want.x) && SameBits(got.y, want.y) && SameBits(got.z, want.z) &&
                    SameBits(got.w, want.w))
            << "set (" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ") stored (" << got.x << ", " << got.y
            << ", " << got.z << ", " << got.w << ")";
    }
}

// Each edit, and the change versions and world matrices it must reach: the edited transform and everything
// under it read new versions (never one they reported before), everything else keeps its version, and every
// world matrix equals the full product afterwards. Physics, navigation, hit shapes and particles sync by these
// versions, so a version that stays after a change anywhere up the chain leaves them on the old pose.
TEST_F(TransformTest, ChangeVersionsFollowEveryEditUpTheChainAndNoOther) {
    Transform* root = dg::GameObject::Create("root")->transform();
    Transform* mid = dg::GameObject::Create("mid")->transform();
    Transform* leaf = dg::GameObject::Create("leaf")->transform();
    Transform* twin = dg::GameObject::Create("twin")->transform(); // mid's sibling
    Transform* other = dg::GameObject::Create("other")->transform();
    mid->SetParent(root, false);
    leaf->SetParent(mid, false);
    twin->SetParent(root, false);
    mid->set_localPosition({0, 1, 0});
    leaf->set_localPosition({0, 0, 2});
    other->set_localPosition({4, 0, 0});
    const std::vector<Transform*> all = {root, mid, leaf, twin, other};
    std::map<const Transform*, std::set<std::uint32_t>> seen;
    for (const Transform* t : all) seen[t].insert(t->changeVersion());
    struct Case {
        const char* name;
        std::function<void()> edit;
        std::vector<Transform*> changed;
    };
    const std::vector<Case> cases = {
        {"read only", [&] { (void)leaf->position(); (void)mid->rotation(); (void)root->lossyScale(); }, {}},
        {"root moved", [&] { root->set_localPosition({1, 2, 3}); }, {root, mid, leaf, twin}},
        {"mid turned", [&] { mid->set_localRotation(Quaternion::Euler(0, 30, 0)); }, {mid, leaf}},
        {"leaf scaled", [&] { leaf->set_localScale({2, 2, 2}); }, {leaf}},
        {"root turned in world", [&] { root->set_rotation(Quaternion::Euler(10, 0, 0)); }, {root, mid, leaf, twin}},
        {"mid placed in world", [&] { mid->set_position({5, 5, 5}); }, {mid, leaf}},
        {"unrelated root moved", [&] { other->set_localPosition({4, 1, 0}); }, {other}},
        {"leaf to other keeping local", [&] { leaf->SetParent(other, false); }, {leaf}},
        {"other moved with leaf", [&] { other->set_localPosition({3, 1, 0}); }, {other, leaf}},
        {"leaf back keeping world", [&] { leaf->SetParent(mid, true); }, {leaf}},
        {"mid to other", [&] { mid->SetParent(other, false); }, {mid, leaf}},
        {"mid back", [&] { mid->SetParent(root, false); }, {mid, leaf}},
        {"twin to root of its own", [&] { twin->SetParent(nullptr, true); }, {twin}},
        {"root moved without twin", [&] { root->set_localPosition({0, 0, 0}); }, {root, mid, leaf}},
        {"mid posed in one write", [&] { mid->SetLocalPositionAndRotation({0, 2, 0}, Quaternion(0, 1, 0, 1)); },
         {mid, leaf}},
        {"leaf posed in one write", [&] { leaf->SetLocalPositionAndRotation({1, 0, 2}, Quaternion::Euler(5, 0, 0)); },
         {leaf}},
        {"mid placed and turned in the world in one write",
         [&] { mid->SetPositionAndRotation({2, 2, 2}, Quaternion::Euler(0, 0, 30)); }, {mid, leaf}},
        // Edits in a row with no read between: the later ones find their subtree stale already.
        {"root then mid", [&] { root->set_localPosition({0, 1, 0}); mid->set_localRotation(Quaternion::Euler(0, 0, 9)); },
         {root, mid, leaf}},
        {"mid then root", [&] { mid->set_localScale({1, 2, 1}); root->set_rotation(Quaternion::Euler(0, 20, 0)); },
         {root, mid, leaf}},
        {"leaf then mid then leaf", [&] {
             leaf->set_localPosition({0, 0, 3});
             mid->set_position({1, 1, 1});
             leaf->set_rotation(Quaternion::Euler(0, 45, 0));
         }, {mid, leaf}},
        {"twin back, then root turned in world", [&] {
             twin->SetParent(root, true);
             root->set_rotation(Quaternion(0.f, 0.2f, 0.f, 0.9f));
         }, {root, mid, leaf, twin}},
    };
    for (const Case& c : cases) {
        // Every version is read just before the edit, as a reader that synced last frame would have.
        std::map<const Transform*, std::uint32_t> before;
        for (const Transform* t : all) before[t] = t->changeVersion();
        c.edit();
        // Leaves first: a stale parent is found on the way up.
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            const Transform* t = *it;
            const bool want = std::find(c.changed.begin(), c.changed.end(), t) != c.changed.end();
            const std::uint32_t v = t->changeVersion();
            EXPECT_EQ(v != before[t], want) << c.name << ": " << t->gameObject()->name();
            if (want) EXPECT_TRUE(seen[t].insert(v).second) << c.name << ": " << t->gameObject()->name() << " repeats a version";
            const Matrix4x4 expected = FullProductWorld(t);
            const Matrix4x4& world = t->localToWorldMatrix();
            for (int e = 0; e < 16; ++e) {
                EXPECT_TRUE(SameBits(world.m[static_cast<std::size_t>(e)], expected.m[static_cast<std::size_t>(e)]))
                    << c.name << ": " << t->gameObject()->name() << " entry " << e;
            }
        }
    }
}

// A reader keys what it derived from a world pose by the version it read with that pose. Every edit at or above a
// transform between two reads of its pose leaves it, at the second read, a version it did not have at the first
// and never had before, however stale its chain was at each edit; an edited transform's own version moves at once;
// a transform nothing above was edited keeps its version.
TEST_F(TransformTest, VersionsMoveBetweenPoseReadsWhateverWasStale) {
    const std::vector<Transform*> all = Chain({"root", "mid", "leaf"});
    Transform *root = all[0], *mid = all[1], *leaf = all[2];
    struct Step {
        const char* name;
        Transform* edited;
        Vector3 to;    // its new local position
        bool readPose; // every world pose read after the edit
    };
    const Step steps[] = {
        {"root moved, poses read", root, {1, 0, 0}, true},
        {"root moved", root, {2, 0, 0}, false},
        {"leaf moved in a stale chain", leaf, {0, 1, 0}, false},
        {"mid moved in a stale chain", mid, {0, 0, 1}, false},
        {"root moved again, poses read", root, {3, 0, 0}, true},
        {"leaf moved in a clean chain", leaf, {0, 2, 0}, false},
        {"mid moved over the stale leaf, poses read", mid, {0, 0, 2}, true},
        {"leaf moved alone, poses read", leaf, {0, 3, 0}, true},
    };
    std::map<const Transform*, std::uint32_t> atRead;
    std::map<const Transform*, bool> editedSince;
    std::map<const Transform*, std::set<std::uint32_t>> seen;
    for (const Transform* t : all) {
        (void)t->localToWorldMatrix();
        atRead[t] = t->changeVersion();
        seen[t].insert(t->changeVersion());
    }
    for (const Step& s : steps) {
        const std::uint32_t own = s.edited->changeVersion();
        s.edited->set_localPosition(s.to);
        EXPECT_NE(s.edited->changeVersion(), own) << s.name;
        for (const Transform* t : all) editedSince[t] = editedSince[t] || t->IsChildOf(s.edited);
        if (!s.readPose) continue;
        for (const Transform* t : all) {
            const std::string at = std::string(s.name) + ": " + t->gameObject()->name();
            const Matrix4x4 expected = FullProductWorld(t);
            for (int e = 0; e < 16; ++e) {
                EXPECT_TRUE(SameBits(t->localToWorldMatrix().m[static_cast<std::size_t>(e)],
                                     expected.m[static_cast<std::size_t>(e)])) << at << " entry " << e;
            }
            const std::uint32_t v = t->changeVersion();
            if (editedSince[t]) {
                EXPECT_NE(v, atRead[t]) << at;
                EXPECT_TRUE(seen[t].insert(v).second) << at << " repeats a version";
            } else {
                EXPECT_EQ(v, atRead[t]) << at;
            }
            atRead[t] = v;
            editedSince[t] = false;
        }
    }
}

// Position and rotation in one write, local or in the world: the same local values to the bit as the two
// writes (set_localPosition then set_localRotation, set_position then set_rotation), the same world matrices
// below it, and new versions on the same transforms: unit and non-unit quaternions, zero and non-finite ones,
// signed zeros.
TEST_F(TransformTest, OneWriteOfPositionAndRotationEqualsTheTwoWrites) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        Vector3 position;
        Quaternion rotation;
    };
    const Case cases[] = {
        {"unit", {1, 2, 3}, Quaternion::Euler(10, 20, 30)},
        {"not unit", {-0.f, 0.5f, -4}, {1, 2, 3, 4}},
        {"tiny", {0, 0, 0}, {1e-7f, 1e-7f, 0, 0}},
        {"zero", {7, -0.f, 0}, {0, 0, 0, 0}},
        {"not finite", {1, 1, 1}, {inf, 0, 0, 1}},
        {"not a number", {2, 0, 0}, {nan, 0, 0, 1}},
        {"huge", {0, 3, 0}, {1e30f, 1e30f, 0, 0}},
        {"signed zeros", {-0.f, -0.f, -0.f}, {-0.f, 0, -0.f, -1}},
    };
    // Two equal chains under turned, scaled parents; the middle one of each is written, the one way or the other.
    auto chain = [](const char* tag) {
        std::vector<Transform*> c;
        for (int i = 0; i < 3; ++i) {
            Transform* t = dg::GameObject::Create(std::string(tag) + std::to_string(i))->transform();
            if (i) t->SetParent(c.back(), false);
            t->set_localPosition({0.5f, 1.f, -0.25f});
            t->set_localRotation(Quaternion::Euler(15.f * static_cast<float>(i + 1), 40.f, 0.f));
            t->set_localScale({1.f, 2.f, 0.5f});
            c.push_back(t);
        }
        return c;
    };
    const std::vector<Transform*> one = chain("one"), two = chain("two");
    for (const Case& c : cases) for (const bool world : {false, true}) {
        // Poses read first, so both edits start from clean chains.
        for (std::size_t i = 0; i < one.size(); ++i) { (void)one[i]->position(); (void)two[i]->position(); }
        std::vector<std::uint32_t> before;
        for (const Transform* t : one) before.push_back(t->changeVersion());
        if (world) {
            one[1]->SetPositionAndRotation(c.position, c.rotation);
            two[1]->set_position(c.position);
            two[1]->set_rotation(c.rotation);
        } else {
            one[1]->SetLocalPositionAndRotation(c.position, c.rotation);
            two[1]->set_localPosition(c.position);
            two[1]->set_localRotation(c.rotation);
        }
        const std::string name = std::string(c.name) + (world ? " in the world" : " local");
        const Vector3 p1 = one[1]->localPosition(), p2 = two[1]->localPosition();
        const Quaternion q1 = one[1]->localRotation(), q2 = two[1]->localRotation();
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(SameBits(p1[k], p2[k])) << name << " position " << k;
        EXPECT_TRUE(SameBits(q1.x, q2.x) && SameBits(q1.y, q2.y) && SameBits(q1.z, q2.z) && SameBits(q1.w, q2.w))
            << name << " rotation";
        for (std::size_t i = 0; i < one.size(); ++i) {
            EXPECT_EQ(one[i]->changeVersion() != before[i], i >= 1) << name << " node " << i;
            const Matrix4x4 &a = one[i]->localToWorldMatrix(), &b = two[i]->localToWorldMatrix();
            for (int e = 0; e < 16; ++e) {
                EXPECT_TRUE(SameBits(a.m[static_cast<std::size_t>(e)], b.m[static_cast<std::size_t>(e)]))
                    << name << " node " << i << " entry " << e;
            }
        }
    }
}

// A rotation set in the world is stored as Quaternion::Normalize(Inverse(parent's rotation) * Normalize(q)) to
// the bit: under parents whose world rotation is of length 1 and ones whose is not quite, for unit, long, zero
// and non-finite quaternions.
TEST_F(TransformTest, WorldRotationIsStoredAsTheNormalisedLocalOneToTheBit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Quaternion> parentTurns = {Quaternion::identity(), Quaternion::Euler(0, 90, 0),
                                           Quaternion::Euler(10, 20, 30), Quaternion(0.1f, 0.7f, -0.3f, 0.6f)};
    std::vector<Quaternion> turns = {Quaternion::identity(), Quaternion::Euler(5, -60, 2), {1, 2, 3, 4},
                                     {0, 0, 0, 0}, {nan, 0, 0, 1}, {-0.f, 0, -0.f, -1}};
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> u(-1.f, 1.f);
    for (int i = 0; i < 40; ++i) {
        parentTurns.emplace_back(u(rng), u(rng), u(rng), u(rng));
        turns.push_back(Quaternion::Euler(u(rng) * 180.f, u(rng) * 180.f, u(rng) * 180.f));
    }
    const std::vector<Transform*> chain = Chain({"top", "parent", "t"});
    Transform *top = chain[0], *parent = chain[1], *t = chain[2];
    top->set_localRotation(Quaternion::Euler(0, 33, 0));
    int unitParents = 0;
    for (const Quaternion& pt : parentTurns) {
        parent->set_localRotation(pt);
        const Quaternion pr = parent->rotation();
        unitParents += Quaternion::Dot(pr, pr) == 1.f;
        for (const Quaternion& q : turns) {
            t->set_rotation(q);
            const Quaternion want = Quaternion::Normalize(Quaternion::Inverse(pr) * Quaternion::Normalize(q));
            const Quaternion got = t->localRotation();
            EXPECT_TRUE(SameBits(got.x, want.x) && SameBits(got.y, want.y) && SameBits(got.z, want.z) &&
                        SameBits(got.w, want.w))
                << "parent (" << pt.x << ", " << pt.y << ", " << pt.z << ", " << pt.w << ") turn (" << q.x << ", "
                << q.y << ", " << q.z << ", " << q.w << ")";
        }
        // A root takes the normalised rotation itself.
        top->set_rotation(pt);
        const Quaternion want = Quaternion::Normalize(pt), got = top->localRotation();
        EXPECT_TRUE(SameBits(got.x, want.x) && SameBits(got.y, want.y) && SameBits(got.z, want.z) &&
                    SameBits(got.w, want.w));
        top->set_localRotation(Quaternion::Euler(0, 33, 0));
    }
    // Both kinds of parent were met (the rounding decides which a rotation is).
    EXPECT_GT(unitParents, 0);
    EXPECT_LT(unitParents, static_cast<int>(parentTurns.size()));
}

// Every component's transform is its object's: the transform itself, components added later, and those of
// objects made from a template or cloned.
TEST_F(TransformTest, EveryComponentReachesItsObjectsTransform) {
    dg::GameObject* a = dg::GameObject::Create("a");
    dg::GameObject* child = dg::GameObject::Create("child");
    child->transform()->SetParent(a->transform(), false);
    a->AddComponent<dg::BoxCollider>();
    child->AddComponent<dg::BoxCollider>();
    dg::GameObject* copy = dg::Instantiate(a);
    auto made = dg::Template::FromJson(nlohmann::json::parse(R"({"name": "M", "components": [{"type": "BoxCollider"}],
        "children": [{"name": "K", "components": [{"type": "BoxCollider"}]}]})"), "Prefab/M");
    dg::GameObject* fromTemplate = dg::Instantiate(made);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(fromTemplate, nullptr);
    ASSERT_EQ(copy->transform()->childCount(), 1);
    ASSERT_EQ(fromTemplate->transform()->childCount(), 1);
    for (dg::GameObject* g : {a, child, copy, copy->transform()->GetChild(0)->gameObject(), fromTemplate,
                              fromTemplate->transform()->GetChild(0)->gameObject()}) {
        ASSERT_NE(g->transform(), nullptr);
        EXPECT_EQ(g->transform()->transform(), g->transform()) << g->name();
        for (dg::Component* c : g->GetComponents<dg::Component>()) {
            EXPECT_EQ(c->transform(), g->transform()) << g->name() << ": " << c->type().name;
        }
    }
}

// A world value read between edits is the one of that moment: reads and edits interleaved down a chain, as a
// walker reads its pose, moves, turns, and its bones are read again.
TEST_F(TransformTest, ReadsBetweenEditsSeeEachEdit) {
    std::vector<Transform*> chain;
    for (int i = 0; i < 6; ++i) {
        Transform* t = dg::GameObject::Create("c" + std::to_string(i))->transform();
        if (i) t->SetParent(chain.back(), false);
        t->set_localPosition({0, 1, 0});
        chain.push_back(t);
    }
    Transform* top = chain.front();
    Transform* end = chain.back();
    EXPECT_EQ(end->position(), Vector3(0, 6, 0));
    top->set_localPosition({1, 1, 0});
    EXPECT_EQ(end->position(), Vector3(1, 6, 0));
    chain[2]->set_localPosition({0, 1, 3});
    EXPECT_EQ(chain[1]->position(), Vector3(1, 2, 0)); // above the edit: unmoved
    EXPECT_EQ(end->position(), Vector3(1, 6, 3));
    top->set_localRotation(Quaternion::Euler(0, 0, 90)); // +y turns to -x
    EXPECT_NEAR((end->position() - Vector3(-4, 1, 3)).magnitude(), 0.f, 1e-5f);
    top->set_localRotation(Quaternion::identity());
    top->set_localPosition({0, 1, 0});
    EXPECT_EQ(end->position(), Vector3(0, 6, 3));
}

// A parent's children in order as the edits that reorder them leave it, against a plain list, for counts of
// children on either side of the few a transform holds in itself (up to nine, so the list moves to the heap and
// is reordered there): new children, a child leaving for another parent, every sibling-index form, a child
// destroyed at once, and all detached. After each edit every child is at its index, GetChild answers null past
// the ends, paths find each child, and moving the parent reaches every child's version and world position.
TEST_F(TransformTest, ChildrenKeepTheirOrderThroughEveryReorderingEdit) {
    Transform* parent = dg::GameObject::Create("parent")->transform();
    Transform* elsewhere = dg::GameObject::Create("elsewhere")->transform();
    std::vector<Transform*> model;
    int made = 0;
    auto add = [&] {
        Transform* t = dg::GameObject::Create("k" + std::to_string(made++))->transform();
        t->set_localPosition({static_cast<float>(made), 0.f, 0.f});
        t->SetParent(parent, false);
        model.push_back(t);
    };
    auto check = [&](const std::string& step) {
        ASSERT_EQ(parent->childCount(), static_cast<int>(model.size())) << step;
        EXPECT_EQ(parent->GetChild(-1), nullptr) << step;
        EXPECT_EQ(parent->GetChild(static_cast<int>(model.size())), nullptr) << step;
        std::vector<std::uint32_t> before;
        for (std::size_t i = 0; i < model.size(); ++i) {
            EXPECT_EQ(parent->GetChild(static_cast<int>(i)), model[i]) << step << ": child " << i;
            EXPECT_EQ(model[i]->GetSiblingIndex(), static_cast<int>(i)) << step;
            EXPECT_EQ(parent->Find(model[i]->gameObject()->name()), model[i]) << step;
            EXPECT_EQ(model[i]->parent(), parent) << step;
            (void)model[i]->position(); // cleaned, so the parent's move below walks down to it
            before.push_back(model[i]->changeVersion());
        }
        parent->set_localPosition(parent->localPosition() + Vector3(0.f, 1.f, 0.f));
        for (std::size_t i = 0; i < model.size(); ++i) {
            EXPECT_NE(model[i]->changeVersion(), before[i]) << step << ": child " << i << " missed by the walk";
            EXPECT_EQ(model[i]->position(), parent->position() + model[i]->localPosition()) << step;
        }
    };
    struct Edit {
        const char* name;
        std::function<void()> apply;
    };
    auto at = [&](std::size_t i) { return model[std::min(i, model.size() - 1)]; };
    auto move = [&](Transform* t, std::size_t to) {
        std::erase(model, t);
        model.insert(model.begin() + static_cast<std::ptrdiff_t>(std::min(to, model.size())), t);
    };
    const std::vector<Edit> edits = {
        {"one added", [&] { add(); }},
        {"the middle one to the front", [&] { Transform* t = at(model.size() / 2); t->SetAsFirstSibling(); move(t, 0); }},
        {"the first one to the back", [&] { Transform* t = model.front(); t->SetAsLastSibling(); move(t, model.size()); }},
        {"the last one to index 1", [&] { Transform* t = model.back(); t->SetSiblingIndex(1); move(t, 1); }},
        {"the second one past the end", [&] { Transform* t = at(1); t->SetSiblingIndex(99); move(t, model.size()); }},
        {"the third one to a negative index", [&] { Transform* t = at(2); t->SetSiblingIndex(-4); move(t, 0); }},
        {"the second one leaves", [&] { Transform* t = at(1); t->SetParent(elsewhere, true); std::erase(model, t); }},
        {"the first one destroyed at once", [&] {
             Transform* t = model.front();
             std::erase(model, t);
             dg::DestroyImmediate(t->gameObject());
         }},
    };
    check("none");
    for (int round = 0; round < 4; ++round) {
        // Each round starts with more children than the last: 1, 4, 7 and 9 before the edits.
        while (static_cast<int>(model.size()) < 1 + 3 * round - (round == 3 ? 1 : 0)) add();
        for (const Edit& e : edits) {
            if (model.empty() && std::string(e.name) != "one added") add();
            e.apply();
            check("round " + std::to_string(round) + " with " + std::to_string(model.size()) + ": " + e.name);
            add();
        }
    }
    const std::vector<Transform*> last = model;
    parent->DetachChildren();
    model.clear();
    check("detached");
    for (Transform* t : last) EXPECT_EQ(t->parent(), nullptr);
    // A parent with children on the heap destroyed with them: nothing left (the sanitiser holds the rest).
    for (Transform* t : last) t->SetParent(parent, true);
    EXPECT_EQ(parent->childCount(), static_cast<int>(last.size()));
    dg::DestroyImmediate(parent->gameObject());
    dg::DestroyImmediate(elsewhere->gameObject());
    dg::Engine::Step();
    EXPECT_EQ(dg::Engine::ObjectCount(), 0u);
}

// Points and vectors taken into a transform's space equal the full inverse's to the bit, whichever transform was
// inverted last: two transforms in turn, one moved between reads, one whose matrix differs only in a sign.
TEST_F(TransformTest, InverseTransformsFollowWhicheverMatrixIsRead) {
    Transform* a = dg::GameObject::Create("a")->transform();
    Transform* b = dg::GameObject::Create("b")->transform();
    a->set_localPosition({1, 2, 3});
    a->set_localRotation(Quaternion::Euler(10, 20, 30));
    b->set_localPosition({-1, 2, 3});
    b->set_localRotation(Quaternion::Euler(10, 20, 30));
    const Vector3 p(0.5f, -2.f, 4.f);
    struct Read {
        const char* name;
        Transform* t;
        Vector3 moveTo; // applied first when not zero
    };
    const Read reads[] = {
        {"a", a, {}}, {"a again", a, {}}, {"b", b, {}}, {"a after b", a, {}}, {"a moved", a, {7, 0, 0}},
        {"b after a moved", b, {}}, {"b moved onto a's place", b, {7, 0, 0}}, {"a after b matched it", a, {}},
    };
    for (const Read& r : reads) {
        if (r.moveTo != Vector3()) r.t->set_localPosition(r.moveTo);
        const Matrix4x4 inverse = r.t->localToWorldMatrix().inverse();
        const Vector3 point = r.t->InverseTransformPoint(p), vector = r.t->InverseTransformVector(p);
        const Vector3 wantPoint = inverse.MultiplyPoint3x4(p), wantVector = inverse.MultiplyVector(p);
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(SameBits(point[k], wantPoint[k])) << r.name << " point " << k;
            EXPECT_TRUE(SameBits(vector[k], wantVector[k])) << r.name << " vector " << k;
        }
    }
}

} // namespace

namespace {

// Euler angles turn z first, then x, then y: each axis's half-angle sine and cosine, multiplied as qy * qx * qz.
// Zero angles (most keyed axes of a clip) are taken without the sine and cosine; the quaternion must be that of
// the sine and cosine to the bit, signed zeros, tiny angles whose half rounds to zero, NaN and infinities
// included.
Quaternion EulerByFormula(float x, float y, float z) {
    auto half = [](float deg) { return deg * dg::Mathf::Deg2Rad * 0.5f; };
    const Quaternion qx{std::sin(half(x)), 0.f, 0.f, std::cos(half(x))};
    const Quaternion qy{0.f, std::sin(half(y)), 0.f, std::cos(half(y))};
    const Quaternion qz{0.f, 0.f, std::sin(half(z)), std::cos(half(z))};
    return qy * qx * qz;
}

TEST(EulerTest, ZeroAxesGiveTheSineAndCosinesQuaternionToTheBit) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float angles[] = {0.f, -0.f, tiny, -tiny, 1e-30f, 30.f, -25.f, 90.f, 180.f, -360.f, 1e6f, inf, -inf, nan};
    for (float x : angles) {
        for (float y : angles) {
            for (float z : angles) {
                const Quaternion got = Quaternion::Euler(x, y, z), want = EulerByFormula(x, y, z);
                const float g[4] = {got.x, got.y, got.z, got.w}, w[4] = {want.x, want.y, want.z, want.w};
                for (int k = 0; k < 4; ++k) {
                    // A NaN's sign and payload are the compiler's to choose (they differ between the optimised
                    // and the debug build); a NaN is only held to come out a NaN.
                    if (std::isnan(w[k])) {
                        ASSERT_TRUE(std::isnan(g[k])) << "Euler(" << x << ", " << y << ", " << z << ") component " << k;
                        continue;
                    }
                    ASSERT_EQ(std::bit_cast<std::uint32_t>(g[k]), std::bit_cast<std::uint32_t>(w[k]))
                        << "Euler(" << x << ", " << y << ", " << z << ") component " << k;
                }
            }
        }
    }
}

} // namespace
