// What a zombie's body loses, through its life from the pool: an arm shot off, and the dissolve of a dead body
// that follows its death clip's "DeadDone".
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Template.h"
#include "zombie_body/ZombieModelData.h"
#include "zombie_body/ZombiePartDetectOnHit.h"
#include "zombies/ZombieFixture.h"

namespace body_test {
namespace {

using dg::Vector3;
using KelProject::ZombiePartDetectOnHit;
using zombie_test::ZombieBase;
using zombie_test::ZombieModel;
using zombie_test::ZombiePart;

class BodyLossTest : public zombie_test::ZombieTest {
protected:
    void SetUp() override {
        ZombieTest::SetUp();
        KelProject::ZombieModelData::Init();
        UseTemplate(ZombieModel::Homeless);
    }
    // A started zombie standing still where the shots come from the player.
    ZombieBase* Standing(std::int32_t hp) {
        ZombieBase* z = Started(ZombieModel::Homeless, hp);
        if (z) z->walkSpeed = 0.f;
        return z;
    }
    static ZombiePartDetectOnHit* BoxOf(ZombieBase& z, ZombiePart part) {
        for (ZombiePartDetectOnHit* box : z.GetComponentsInChildren<ZombiePartDetectOnHit>(true))
            if (box->part == part) return box;
        return nullptr;
    }
    // Kills it by damage through its body's hit box; the death is handled a frame later.
    static void ShootDead(ZombieBase& z) {
        ZombiePartDetectOnHit* body = BoxOf(z, ZombiePart::BodyUpper);
        ASSERT_NE(body, nullptr);
        body->BeHit(body->transform()->position(), Vector3(0, 0, 1), z.curTotalHP, false);
        dg::Engine::Step(2);
        ASSERT_TRUE(z.isDeadAlready);
    }
};

TEST_F(BodyLossTest, AHardArmShotShowsTheHandlessBodyAndDropsTheArm) {
    ZombieBase* z = Standing(100);
    ASSERT_NE(z, nullptr);
    ZombiePartDetectOnHit* arm = BoxOf(*z, ZombiePart::LeftArmBelow);
    ASSERT_NE(arm, nullptr);
    ASSERT_EQ(z->skinnedMesh.at(0)->name(), "ZM_Cutoff_0000_H");
    const Vector3 at = arm->transform()->position();
    arm->BeHit(at, Vector3(0, 0, 1), 24, false); // under a quarter of 100: the arm holds
    EXPECT_EQ(z->misspart, 0);
    arm->BeHit(at, Vector3(0, 0, 1), 25, false);
    EXPECT_EQ(z->misspart, static_cast<std::int32_t>(ZombiePart::LeftArmBelow));
    ASSERT_EQ(z->skinnedMesh.size(), 1u);
    EXPECT_EQ(z->skinnedMesh[0]->name(), "ZM_Cutoff_0011_H");
    EXPECT_TRUE(z->eyesVisible) << "a started zombie keeps its eyes through the change of body";
    dg::GameObject* loose = dg::GameObject::Find("LooseHandL(Clone)");
    if (!loose) loose = dg::GameObject::Find("Zombie_0001_HandL_Mesh_01(Clone)");
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->layer(), 17);
    EXPECT_NE(loose->GetComponent<dg::Rigidbody>(), nullptr);
    // The lost arm is gone for good: another hard hit on it drops nothing more.
    arm->BeHit(at, Vector3(0, 0, 1), 30, false);
    EXPECT_EQ(z->misspart, static_cast<std::int32_t>(ZombiePart::LeftArmBelow));
    // The next life from the pool starts whole.
    pool->Return(*z);
    ZombieBase* again = Standing(100);
    ASSERT_EQ(again, z);
    EXPECT_EQ(again->misspart, 0);
    EXPECT_EQ(again->skinnedMesh.at(0)->name(), "ZM_Cutoff_0000_H");
}

TEST_F(BodyLossTest, ADeadBodyDissolvesForOneSecondAfterItsDeathClipAndComesBackWithItsMaterial) {
    ZombieBase* z = Standing(100);
    ASSERT_NE(z, nullptr);
    auto* renderer = z->skinnedMesh.at(0)->GetComponent<dg::SkinnedMeshRenderer>();
    const auto own = renderer->sharedMaterials();
    ShootDead(*z);
    EXPECT_EQ(renderer->sharedMaterials(), own) << "the body keeps its look while it falls";
    ASSERT_TRUE(StepUntil([&] { return z->isDisposing; }, 200)) << "the death clip's \"DeadDone\" starts it";
    ASSERT_FALSE(renderer->sharedMaterials().empty());
    EXPECT_EQ(renderer->sharedMaterials()[0], KelProject::ZombieModelData::materialDissolve());
    Run(0.5f);
    const float amount = renderer->propertyBlock().GetFloat("_Cutoff");
    EXPECT_GT(amount, 0.1f) << "half way through";
    EXPECT_LT(amount, 0.9f);
    EXPECT_TRUE(z->gameObject()->activeSelf());
    ASSERT_TRUE(StepUntil([&] { return z->isDespawned; }, 30)) << "one second in all";
    EXPECT_FALSE(z->gameObject()->activeSelf());
    EXPECT_EQ(renderer->sharedMaterials(), own) << "back in the pool with its own material";
}

TEST_F(BodyLossTest, ABodyShowingNoMeshStillDissolvesAwayAndLeaves) {
    // Only the meshes shown are dissolved: a zombie whose template lost its body has none, and leaves as any.
    nlohmann::json bare = dg::Template::Load(zombie_test::ZombiePoolManager::TemplatePath(ZombieModel::Homeless))->json();
    auto& children = bare["children"];
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](const nlohmann::json& c) { return c.value("name", "") == "ZM_Cutoff_0000_H"; }),
                   children.end());
    pool->SetTemplate(ZombieModel::Homeless, dg::Template::FromJson(bare, "Homeless"));
    ZombieBase* z = Standing(100);
    ASSERT_NE(z, nullptr);
    ASSERT_TRUE(z->skinnedMesh.empty());
    ShootDead(*z);
    ASSERT_TRUE(StepUntil([&] { return z->isDespawned; }, 200));
    EXPECT_FALSE(z->gameObject()->activeSelf());
}

// A kill falls as a ragdoll only when the gun in hand pushes with 3000 or more; the body is built in the
// zombie's physics step after the death, not in the hit.
TEST_F(BodyLossTest, AKillFallsAsARagdollOnlyFromAGunForceOf3000) {
    struct Case {
        float force;
        bool ragdoll;
    };
    const Case cases[] = {{0.f, false}, {2999.f, false}, {3000.f, true}, {8000.f, true}};
    KelProject::GunController* gun = HoldGunPushing(0.f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.force);
        gun->gunConfig->ragdollForcePower = c.force / 100.f;
        ZombieBase* z = Standing(10);
        ASSERT_NE(z, nullptr);
        ZombiePartDetectOnHit* body = BoxOf(*z, ZombiePart::BodyUpper);
        body->BeHit(body->transform()->position(), Vector3(0, 0, 1), 1000, false);
        EXPECT_EQ(z->ragdoll(), nullptr) << "not in the hit";
        dg::Engine::Step(3); // the death a frame later, the body in the next physics step
        ASSERT_TRUE(z->isDeadAlready);
        EXPECT_EQ(z->ragdoll() != nullptr, c.ragdoll);
        EXPECT_EQ(z->GetComponentsInChildren<dg::Rigidbody>(true).empty(), !c.ragdoll);
        z->Despawn();
        EXPECT_TRUE(z->GetComponentsInChildren<dg::Rigidbody>(true).empty()) << "the pool takes it back whole";
    }
}

TEST_F(BodyLossTest, ASkeletonMissingABoneKeepsItsPoseAndNamesTheBone) {
    nlohmann::json broken = dg::Template::Load(zombie_test::ZombiePoolManager::TemplatePath(ZombieModel::Homeless))->json();
    // Bip001 / Pelvis / Spine / R Thigh: its calf (and the foot under it) is cut away.
    bool cut = false;
    std::function<void(nlohmann::json&)> drop = [&](nlohmann::json& node) {
        if (!node.contains("children")) return;
        auto& children = node["children"];
        const auto before = children.size();
        children.erase(std::remove_if(children.begin(), children.end(),
                                      [](const nlohmann::json& c) { return c.value("name", "") == "Bip001 R Calf"; }),
                       children.end());
        cut = cut || children.size() != before;
        for (auto& c : children) drop(c);
    };
    drop(broken);
    ASSERT_TRUE(cut);
    pool->SetTemplate(ZombieModel::Homeless, dg::Template::FromJson(broken, "Homeless"));
    HoldGunPushing(5000.f);
    ZombieBase* z = Standing(10);
    ASSERT_NE(z, nullptr);
    log.Clear();
    ShootDead(*z);
    dg::Engine::Step(2);
    EXPECT_EQ(z->ragdoll(), nullptr);
    EXPECT_TRUE(z->GetComponentsInChildren<dg::Rigidbody>(true).empty());
    EXPECT_TRUE(log.Contains("Bip001 R Calf")) << "the missing bone is named";
}

} // namespace
} // namespace body_test
