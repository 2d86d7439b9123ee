// What a zombie's body loses: an arm shot off, and the dissolve of a dead body.
#include "BodyFixture.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "zombie_body/ZombieParts.h"
#include "zombie_body/ZombiePartDetectOnHit.h"

namespace body_test {
namespace {

using KelProject::ZombiePart;
using KelProject::ZombiePartDetectOnHit;

class BodyLossTest : public BodyTest {
protected:
    void SetUp() override {
        BodyTest::SetUp();
        assets.Write("Zombies/ZombiePartAsset/Homeless/Zombie_0001_HandL_Mesh_01.json",
                     R"({"name": "LooseHandL", "children": [{"name": "Bip001"}]})");
        assets.Write("Materials/Dissolve_TexturCoords.json", R"({"name": "Dissolve", "shader": "Dissolve_TexturCoords"})");
        dg::Resources::SetAssetRoot(assets.path());
        KelProject::ZombieModelData::Init();
    }
    // A set-up zombie with a hit box on its left forearm.
    ZombiePartDetectOnHit* ArmBox(Body& b, std::int32_t hp) {
        dg::Transform* forearm = b.zombie->transform()->Find(
            "Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2/Bip001 Neck/Bip001 L Clavicle/"
            "Bip001 L UpperArm/Bip001 L Forearm");
        dg::GameObject* g = dg::GameObject::Create("ArmBox");
        g->transform()->SetParent(forearm, false);
        auto* box = g->AddComponent<ZombiePartDetectOnHit>();
        box->part = ZombiePart::LeftArmBelow;
        b.zombie->totalHP = hp;
        b.zombie->Init(nullptr, 1.f);
        dg::Engine::Step();
        return box;
    }
    testing_support::TempDir assets;
};

TEST_F(BodyLossTest, AHardArmShotShowsTheHandlessBodyAndDropsTheArm) {
    Body b = MakeBody();
    ZombiePartDetectOnHit* box = ArmBox(b, 100);
    ASSERT_EQ(b.zombie->skinnedMesh.at(0)->name(), "ZM_Cutoff_0000_H");
    box->BeHit(Vector3(-0.5f, 1.4f, 0), Vector3(0, 0, 1), 24, false); // under a quarter of 100: the arm holds
    EXPECT_EQ(b.zombie->misspart, 0);
    box->BeHit(Vector3(-0.5f, 1.4f, 0), Vector3(0, 0, 1), 25, false);
    EXPECT_EQ(b.zombie->misspart, static_cast<std::int32_t>(ZombiePart::LeftArmBelow));
    ASSERT_EQ(b.zombie->skinnedMesh.size(), 1u);
    EXPECT_EQ(b.zombie->skinnedMesh[0]->name(), "ZM_Cutoff_0011_H");
    EXPECT_TRUE(b.zombie->eyesVisible);
    dg::GameObject* loose = dg::GameObject::Find("LooseHandL(Clone)");
    if (!loose) loose = dg::GameObject::Find("LooseHandL");
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->layer(), 17);
    EXPECT_NE(loose->GetComponent<dg::Rigidbody>(), nullptr);
    // The lost arm is gone for good: another hard hit on it drops nothing more.
    box->BeHit(Vector3(-0.5f, 1.4f, 0), Vector3(0, 0, 1), 30, false);
    EXPECT_EQ(b.zombie->misspart, static_cast<std::int32_t>(ZombiePart::LeftArmBelow));
    // The next life starts whole.
    b.zombie->totalHP = 100;
    b.zombie->Init(nullptr, 1.f);
    EXPECT_EQ(b.zombie->skinnedMesh.at(0)->name(), "ZM_Cutoff_0000_H");
}

TEST_F(BodyLossTest, ADeadBodyDissolvesOverItsLastSecondAndComesBackWithItsMaterial) {
    Body b = MakeBody();
    ArmBox(b, 100);
    auto* renderer = b.zombie->skinnedMesh.at(0)->GetComponent<dg::SkinnedMeshRenderer>();
    const auto own = renderer->sharedMaterials();
    b.zombie->Kill(ZombiePart::BodyUpper);
    dg::Engine::Step(40); // 0.8 s
    EXPECT_EQ(renderer->sharedMaterials(), own);
    dg::Engine::Step(30); // 1.4 s: dissolving
    ASSERT_FALSE(renderer->sharedMaterials().empty());
    EXPECT_EQ(renderer->sharedMaterials()[0], KelProject::ZombieModelData::materialDissolve());
    const float amount = renderer->propertyBlock().GetFloat("_Amount");
    EXPECT_GT(amount, 0.1f);
    EXPECT_LT(amount, 0.7f);
    dg::Engine::Step(40); // past 2 s: gone, its meshes back to their own material
    EXPECT_FALSE(b.zombie->gameObject()->activeSelf());
    EXPECT_EQ(renderer->sharedMaterials(), own);
}

TEST_F(BodyLossTest, ABodyShowingNoMeshStillDissolvesAwayAndLeaves) {
    // Only the meshes shown are dissolved: a zombie whose variant could not be shown has none, and leaves as any.
    Body b = MakeBody(KelProject::ZombieModel::Homeless, false);
    ArmBox(b, 100);
    ASSERT_TRUE(b.zombie->skinnedMesh.empty());
    b.zombie->Kill(ZombiePart::BodyUpper);
    dg::Engine::Step(120);
    EXPECT_FALSE(b.zombie->gameObject()->activeSelf());
}

} // namespace
} // namespace body_test
