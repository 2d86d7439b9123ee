// The builder that lays the standard hit shapes on a zombie skeleton.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "HitFixture.h"
#include "battle/ZombieBone.h"
#include "engine/physics/Collider.h"

namespace {

using dg::Vector3;
using hit_test::Near;
using KelProject::BonePartName;
using KelProject::FastCollider;
using KelProject::ZombiePart;
using KelProject::ZombiePartDetectOnHit;

// Skeleton builds the bone tree from the same path table that Bone looks bones up with, so both
// agree on every name. The tests put a FastCollider on the root, run AddColliderFast on it and
// then read the shapes and detectors back bone by bone.
class BuilderTest : public hit_test::HitTest {
protected:
    // A full skeleton under root: every bone 0.1 above its parent, except the first spine node 0.3 above the
    // pelvis (so the belly sets the body radius).
    static void Skeleton(dg::Transform* root) {
        // The 36 paths overlap, since a bone's path repeats those of its ancestors. Each joint is
        // looked up before it is created, so a shared one such as the pelvis is made once and the
        // order of the rows doesn't matter.
        for (int i = 0; i < 36; ++i) {
            std::stringstream path(KelProject::ZombieBone::GetNameByBonePartName(static_cast<BonePartName>(i)));
            dg::Transform* at = root;
            for (std::string joint; std::getline(path, joint, '/');) {
                dg::Transform* next = at->Find(joint);
                if (!next) {
                    dg::GameObject* g = dg::GameObject::Create(joint);
                    g->transform()->SetParent(at, false);
                    // The match is on the whole name, so Spine1 and Spine2 keep the 0.1 step.
                    g->transform()->set_localPosition({0, joint == "Bip001 Spine" ? 0.3f : 0.1f, 0});
                    next = g->transform();
                }
                at = next;
            }
        }
    }
    // Callers use the result unchecked, so Skeleton must have run on this root first.
    static dg::Transform* Bone(dg::Transform* root, BonePartName b) {
        return root->Find(KelProject::ZombieBone::GetNameByBonePartName(b));
    }
};

TEST_F(BuilderTest, LaysFourteenCapsulesOnThirteenBones) {
    dg::GameObject* root = dg::GameObject::Create("zombie");
    root->AddComponent<KelProject::ZombieBase>();
    Skeleton(root->transform());
    // Earlier shapes and coarse boxes on the skeleton go; a box on the root itself is not the skeleton's.
    Bone(root->transform(), BonePartName::KneeLeft)->gameObject()->AddComponent<dg::BoxCollider>();
    // The toe gets no shape from the builder, so this one would make the count below 14 if it
    // survived.
    Bone(root->transform(), BonePartName::ToeLeft)->gameObject()->AddComponent<FastCollider>();
    root->AddComponent<dg::BoxCollider>();
    // The builder is itself a FastCollider on the root, which is why the shapes are counted from
    // Bip001 down and not from the root.
    auto* builder = root->AddComponent<FastCollider>();

    builder->AddColliderFast();

    EXPECT_EQ(builder->zombieRoot.get(), root);
    // Twelve bones carry one capsule and the upper back carries two.
    EXPECT_EQ(builder->countNode, 14);
    EXPECT_FLOAT_EQ(builder->radiusBody, 0.16f); // half the 0.3 belly, plus 0.01
    EXPECT_EQ(root->transform()->Find("Bip001")->gameObject()->GetComponentsInChildren<dg::BoxCollider>(true).size(), 0u);
    EXPECT_NE(root->GetComponent<dg::BoxCollider>(), nullptr);
    const auto shapes = root->transform()->Find("Bip001")->gameObject()->GetComponentsInChildren<FastCollider>(true);
    EXPECT_EQ(shapes.size(), 13u);

    struct Row { BonePartName bone; ZombiePart part; int nodes; };
    const Row rows[] = {
        {BonePartName::Head, ZombiePart::Head, 1},
        {BonePartName::Pelvis, ZombiePart::BodyBelow, 1},
        {BonePartName::AbdominalLowCenter, ZombiePart::BodyBelow, 1},
        {BonePartName::AbdominalCenter, ZombiePart::BodyBelow, 1},
        {BonePartName::BackCenter, ZombiePart::BodyUpper, 2},
        {BonePartName::UpperArmLeft, ZombiePart::LeftArmUpper, 1},
        {BonePartName::ForeArmLeft, ZombiePart::LeftArmBelow, 1},
        {BonePartName::UpperArmRight, ZombiePart::RightArmUpper, 1},
        {BonePartName::ForeArmRight, ZombiePart::RightArmBelow, 1},
        {BonePartName::ThighLeft, ZombiePart::LeftLegUpper, 1},
        {BonePartName::KneeLeft, ZombiePart::LeftLegBelow, 1},
        {BonePartName::ThighRight, ZombiePart::RightLegUpper, 1},
        {BonePartName::KneeRight, ZombiePart::RightLegBelow, 1},
    };
    for (const Row& r : rows) {
        dg::Transform* bone = Bone(root->transform(), r.bone);
        auto* shape = bone->GetComponent<FastCollider>();
        auto* detector = bone->GetComponent<ZombiePartDetectOnHit>();
        const int id = static_cast<int>(r.bone);
        // The asserts end the test here, because the checks below dereference both pointers.
        ASSERT_NE(shape, nullptr) << id;
        ASSERT_NE(detector, nullptr) << id;
        EXPECT_EQ(static_cast<int>(shape->colliderNodes.size()), r.nodes) << id;
        EXPECT_EQ(detector->part, r.part) << id;
        EXPECT_EQ(detector->zombieRoot.get(), root) << id;
        // A capsule holds its own bone reference, apart from the shape that lists it; the builder
        // must make the two agree.
        for (auto& n : shape->colliderNodes) EXPECT_EQ(n.transform.get(), bone) << id;
    }

    // The head capsule is a short stub shifted back by half the head's height; it is laid first.
    const auto& head = Bone(root->transform(), BonePartName::Head)->GetComponent<FastCollider>()->colliderNodes[0];
    // Names count up from zero in laying order across the whole skeleton, not per bone. The head
    // is 0, pelvis and belly take 1 to 3, the back 4 and 5, the arms and legs 6 to 13.
    EXPECT_EQ(head.name, "Node 0");
    // The head top sits 0.1 above the head, so half of that gives x = -0.05. The ends lie only
    // 0.0001 apart, which makes the capsule nearly a sphere.
    EXPECT_TRUE(Near(head.firstPt, {-0.05f, 0, 0.00005f}));
    EXPECT_TRUE(Near(head.lastPt, {-0.05f, 0, -0.00005f}));
    EXPECT_FLOAT_EQ(head.radius, 0.1090137f);
    // The upper back carries two capsules, 0.24 long, at x 0.01 and -0.1, with the raised body radius.
    const auto& back = Bone(root->transform(), BonePartName::BackCenter)->GetComponent<FastCollider>()->colliderNodes;
    EXPECT_EQ(back[0].name, "Node 4");
    EXPECT_TRUE(Near(back[0].firstPt, {0.01f, 0, 0.12f}));
    EXPECT_TRUE(Near(back[1].lastPt, {-0.1f, 0, -0.12f}));
    EXPECT_FLOAT_EQ(back[1].radius, 0.16f);
    // A limb capsule runs from its bone to where the next bone sits in it.
    const auto& shin = Bone(root->transform(), BonePartName::KneeRight)->GetComponent<FastCollider>()->colliderNodes[0];
    EXPECT_EQ(shin.name, "Node 13");
    EXPECT_TRUE(Near(shin.firstPt, Vector3::zero()));
    // The foot is 0.1 above the calf in this skeleton, so the capsule ends at y = 0.1.
    EXPECT_TRUE(Near(shin.lastPt, {0, 0.1f, 0}));
    EXPECT_FLOAT_EQ(shin.radius, 0.07f);
}

TEST_F(BuilderTest, WithoutPartsEveryDetectorIsLowerBody) {
    dg::GameObject* root = dg::GameObject::Create("zombie");
    root->AddComponent<KelProject::ZombieBase>();
    Skeleton(root->transform());
    auto* builder = root->AddComponent<FastCollider>();
    builder->isPart = false;
    builder->AddColliderFast();
    const auto detectors = root->GetComponentsInChildren<ZombiePartDetectOnHit>(true);
    // One detector per bone, even on the back with its two capsules. Asserting the count first
    // also keeps the loop below from passing on an empty list.
    ASSERT_EQ(detectors.size(), 13u);
    for (auto* d : detectors) EXPECT_EQ(d->part, ZombiePart::BodyBelow) << d->gameObject()->name();
}

TEST_F(BuilderTest, ChangesNothingWithoutZombieOrSkeleton) {
    struct Case { const char* name; bool zombie; bool skeleton; };
    const Case cases[] = {{"no zombie", false, true}, {"no root bone", true, false}};
    for (const Case& c : cases) {
        // Each case starts from a fresh scene, so nothing the previous one built can be counted.
        dg::Engine::Reset();
        dg::GameObject* root = dg::GameObject::Create("zombie");
        if (c.zombie) root->AddComponent<KelProject::ZombieBase>();
        // Without a skeleton the root still gets a child, under another name, so the builder has
        // to miss Bip001 itself and not merely find no children.
        if (c.skeleton) Skeleton(root->transform());
        else dg::GameObject::Create("Bip002")->transform()->SetParent(root->transform(), false);
        auto* builder = root->AddComponent<FastCollider>();
        builder->AddColliderFast();
        // The one shape left is the builder.
        EXPECT_EQ(root->GetComponentsInChildren<FastCollider>(true).size(), 1u) << c.name;
        EXPECT_TRUE(root->GetComponentsInChildren<ZombiePartDetectOnHit>(true).empty()) << c.name;
        EXPECT_EQ(builder->countNode, 0) << c.name;
    }
}

TEST_F(BuilderTest, PartsFindTheirZombieAndSwitchTheirShape) {
    dg::GameObject* root = dg::GameObject::Create("zombie");
    auto* zombie = root->AddComponent<KelProject::ZombieBase>();
    Skeleton(root->transform());
    // Built by hand, without the builder: the detector looks for its zombie upward.
    dg::Transform* head = Bone(root->transform(), BonePartName::Head);
    auto* shape = head->gameObject()->AddComponent<FastCollider>();
    auto* detector = head->gameObject()->AddComponent<ZombiePartDetectOnHit>();
    detector->part = ZombiePart::Head;
    // The links checked below are read only after a frame has run; part is set before it, so the
    // zombie can file this detector as its head.
    dg::Engine::Step();
    EXPECT_EQ(detector->zombieRoot.get(), root);
    EXPECT_EQ(detector->fastCollider.get(), shape);
    EXPECT_EQ(zombie->headPart.get(), detector);
    // Switching goes through the shape's isActive flag, and an inactive shape misses every hit
    // test while its capsules stay in place.
    detector->DisableDetect();
    EXPECT_FALSE(shape->isActive);
    detector->EnableDetect();
    EXPECT_TRUE(shape->isActive);
}

} // namespace
