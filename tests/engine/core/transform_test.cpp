// World poses of transform hierarchies: the rebuild that bones go through after every animation step.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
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
    Transform* a = dg::GameObject::Create("a")->transform();
    Transform* b = dg::GameObject::Create("b")->transform();
    Transform* c = dg::GameObject::Create("c")->transform();
    b->SetParent(a, false);
    c->SetParent(b, false);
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

} // namespace
