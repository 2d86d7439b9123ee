// The authored zombie bodies: every template spawns through the pool with no error line, carries its full-body
// mesh under the name the model data looks up, and that mesh is skinned so its rest pose stands where the hit
// shapes are. The loose pieces, hats, shields, the dissolve material and the row scene load as the game loads them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "ZombieFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "zombies/ZombieModelNames.h"
#include "battle/BulletHit.h"
#include "zombie_body/ZombiePartDetectOnHit.h"
#include "zombie_body/ZombieRagdoll.h"

namespace {

using namespace zombie_test;
using KelProject::BulletHit;
using KelProject::FastCollider;

// Submeshes of a full body, in the order the variant builder reads them.
enum Piece { RightFoot = 0, Body = 1, RightHand = 2, HeadPiece = 3, LeftFoot = 4, LeftHand = 5, Pieces = 6 };

// The naming scheme: "{prefix}_{variant:D4}_{letter}" in the model's high-detail folder.
struct Kind {
    ZombieModel model;
    const char* prefix;
    const char* folder;
};
const Kind kKinds[] = {
    {ZombieModel::Homeless, "ZM_Cutoff", "Homeless"},          {ZombieModel::CrawlCeiling, "Zombie_0006_Mesh", "Spider"},
    {ZombieModel::Rocky, "Z_Boss", "Rocky"},                   {ZombieModel::Dog, "Z_Dog00_00_Idle", "Dog"},
    {ZombieModel::Machinist, "ZM002_Cutoff", "Machinist"},     {ZombieModel::Desmodus, "ZBat_Fly_Mesh", "Desmodus"},
    {ZombieModel::Venom, "ZM003_Cutoff", "FatDaddy"},          {ZombieModel::Policeman, "Z_M_04_Cutoff", "Policeman"},
    {ZombieModel::Boomer, "Z_Bombmer", "Boomer"},              {ZombieModel::Troll, "Z_Troll", "Troll"},
    {ZombieModel::Toad, "ZToad_Mesh", "Toad"},                 {ZombieModel::Butcher, "Z_Butcher", "Butcher"},
    {ZombieModel::Scientist, "Z_Scientist", "Scientist"},
    // The models the model data gives no prefix: "_0000_H" in a folder of their own.
    {ZombieModel::FatDaddy, "", "Unlisted/FatDaddy"},          {ZombieModel::FatMommy, "", "Unlisted/FatMommy"},
    {ZombieModel::Thief, "", "Unlisted/Thief"},                {ZombieModel::Plumber, "", "Unlisted/Plumber"},
    {ZombieModel::Nurse, "", "Unlisted/Nurse"},                {ZombieModel::Devil, "", "Unlisted/Devil"},
    {ZombieModel::HomelessJump, "", "Unlisted/HomelessJump"},
    {ZombieModel::HomelessFastAppear, "", "Unlisted/HomelessFastAppear"},
    // The flying head: a skull, its neck stump and trailing spine on a skeleton of its own.
    {ZombieModel::FlyHead, "", "Unlisted/FlyHead"},
};

std::string MeshName(const Kind& k, int variant) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", variant);
    return std::string(k.prefix) + "_" + digits + "_H";
}

// Error and warning lines only: the game state machine of the fixture logs its steps as it runs.
class Complaints {
public:
    Complaints() {
        token_ = dg::Debug::AddCallback([this](std::string_view m, dg::LogType t) {
            if (t != dg::LogType::Log) lines.emplace_back(m);
        });
    }
    ~Complaints() { dg::Debug::RemoveCallback(token_); }
    std::string First() const { return lines.empty() ? "" : lines.front(); }
    std::vector<std::string> lines;

private:
    int token_;
};

class ZombieTemplatesTest : public ZombieTest {
protected:
    Complaints complaints;
    // Where the vertices of one submesh stand in the current pose, in world space.
    static dg::Bounds PieceBounds(dg::SkinnedMeshRenderer& r, int piece) {
        dg::Mesh baked;
        r.BakeMesh(baked);
        const dg::Matrix4x4& toWorld = r.transform()->localToWorldMatrix();
        const auto& tris = baked.GetTriangles(piece);
        dg::Bounds b(toWorld.MultiplyPoint3x4(baked.vertices()[static_cast<std::size_t>(tris.front())]), dg::Vector3());
        for (int i : tris) b.Encapsulate(toWorld.MultiplyPoint3x4(baked.vertices()[static_cast<std::size_t>(i)]));
        return b;
    }
};

TEST_F(ZombieTemplatesTest, EveryKindSpawnsWithItsNamedSkinnedBodyStandingInItsHitShapes) {
    for (const Kind& k : kKinds) {
        const std::string name(KelProject::ZombieModelName(k.model));
        complaints.lines.clear();
        UseTemplate(k.model);
        ZombieBase* z = Started(k.model, 100);
        ASSERT_NE(z, nullptr) << name;
        EXPECT_TRUE(complaints.lines.empty()) << name << ": " << complaints.First();

        // The full body is shown by default, under the name the model data asks for: the variant builder's
        // copy of the authored body, which stays hidden under "_Unused" with the mesh asset.
        const std::string full = MeshName(k, 0);
        dg::Transform* body = z->transform()->Find(full);
        ASSERT_NE(body, nullptr) << name << " has no " << full;
        EXPECT_TRUE(body->gameObject()->activeInHierarchy()) << name;
        auto* shown = body->GetComponent<dg::SkinnedMeshRenderer>();
        ASSERT_TRUE(shown && shown->sharedMesh()) << name;
        dg::Transform* authored = z->transform()->Find(full + "_Unused");
        ASSERT_NE(authored, nullptr) << name;
        EXPECT_FALSE(authored->gameObject()->activeSelf()) << name;
        auto* r = authored->GetComponent<dg::SkinnedMeshRenderer>();
        ASSERT_NE(r, nullptr) << name;
        ASSERT_TRUE(r->sharedMesh()) << name;
        const dg::Mesh& mesh = *r->sharedMesh();
        EXPECT_EQ(mesh.name, full) << name;
        EXPECT_EQ(dg::Mesh::Load(std::string("Zombies/ZombieAsset/") + k.folder + "/" + full), r->sharedMesh()) << name;
        // The shown copy keeps every triangle and the paint, on the same bones.
        EXPECT_EQ(shown->sharedMesh()->triangles(), mesh.triangles()) << name;
        EXPECT_EQ(shown->sharedMesh()->colors().size(), mesh.colors().size()) << name;
        EXPECT_EQ(shown->bones.size(), r->bones.size()) << name;

        // Six pieces, every one with triangles; one material each; every bone found, one per bind pose.
        ASSERT_EQ(mesh.subMeshCount(), Pieces) << name;
        for (int p = 0; p < Pieces; ++p) EXPECT_FALSE(mesh.GetTriangles(p).empty()) << name << " piece " << p;
        EXPECT_EQ(r->sharedMaterials().size(), static_cast<std::size_t>(Pieces)) << name;
        ASSERT_EQ(r->bones.size(), mesh.bindposes().size()) << name;
        for (std::size_t b = 0; b < r->bones.size(); ++b) EXPECT_TRUE(r->bones[b]) << name << " bone " << b;
        ASSERT_EQ(mesh.boneWeights().size(), static_cast<std::size_t>(mesh.vertexCount())) << name;
        for (const dg::BoneWeight& w : mesh.boneWeights()) {
            ASSERT_LT(std::max({w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3}),
                      static_cast<int>(r->bones.size())) << name;
        }

        // Posed by its bones, the head piece holds the head capsule and nothing sinks into the ground.
        const dg::Vector3 headCentre = z->headCollider->colliderNodes.front().GetWorldCenter();
        dg::Bounds head = PieceBounds(*r, HeadPiece);
        head.Expand(0.02f);
        EXPECT_TRUE(head.Contains(headCentre)) << name << ": head capsule outside the head";
        const float ground = z->transform()->position().y;
        for (int p = 0; p < Pieces; ++p) EXPECT_GT(PieceBounds(*r, p).min().y, ground - 0.05f) << name << " piece " << p;
        pool->Return(*z);
    }
}

TEST_F(ZombieTemplatesTest, TheHeadlessBodyIsTheFullBodyLessItsHead) {
    for (const Kind& k : kKinds) {
        const std::string dir = std::string("Zombies/ZombieAsset/") + k.folder + "/";
        auto full = dg::Mesh::Load(dir + MeshName(k, 0));
        auto headless = dg::Mesh::Load(dir + MeshName(k, 14));
        ASSERT_TRUE(full && headless) << k.prefix;
        EXPECT_EQ(headless->name, MeshName(k, 14));
        ASSERT_EQ(headless->subMeshCount(), Pieces) << k.prefix;
        EXPECT_EQ(headless->vertexCount(), full->vertexCount()) << k.prefix;
        for (int p = 0; p < Pieces; ++p) {
            if (p == HeadPiece) EXPECT_TRUE(headless->GetTriangles(p).empty()) << k.prefix;
            else EXPECT_EQ(headless->GetTriangles(p), full->GetTriangles(p)) << k.prefix << " piece " << p;
        }
    }
    EXPECT_TRUE(complaints.lines.empty()) << complaints.First();
}

TEST_F(ZombieTemplatesTest, LoosePiecesHoldOnlyTheirPiece) {
    struct Part {
        const char* model;
        const char* number;
    };
    const Part models[] = {{"Homeless", "Zombie_0001_"}, {"Machinist", "Zombie_0002_"}, {"Policeman", "Zombie_0002_"}};
    const std::pair<const char*, int> pieces[] = {
        {"Head", HeadPiece}, {"HandL", LeftHand}, {"HandR", RightHand}, {"LegL", LeftFoot}, {"LegR", RightFoot}};
    for (const Part& m : models) {
        for (const auto& [piece, index] : pieces) {
            const std::string path = std::string("Zombies/ZombiePartAsset/") + m.model + "/" + m.number + piece + "_Mesh_01";
            auto t = dg::Template::Load(path);
            ASSERT_TRUE(t) << path;
            dg::GameObject* o = dg::Instantiate(*t);
            auto* r = o->GetComponentInChildren<dg::SkinnedMeshRenderer>();
            ASSERT_TRUE(r && r->sharedMesh()) << path;
            for (int p = 0; p < r->sharedMesh()->subMeshCount(); ++p)
                EXPECT_EQ(r->sharedMesh()->GetTriangles(p).empty(), p != index) << path << " piece " << p;
            EXPECT_EQ(o->layer(), 17) << path;
            for (const auto& bone : r->bones) EXPECT_TRUE(bone) << path;
        }
    }
    EXPECT_TRUE(complaints.lines.empty()) << complaints.First();
}

TEST_F(ZombieTemplatesTest, HatsShieldsAndTheDissolveMaterialLoad) {
    const std::pair<const char*, ZombiePart> worn[] = {
        {"Prefab/Equipment/Hat/ZC_HatHalf_0000_Mesh", ZombiePart::Hat},
        {"Prefab/Equipment/Hat/ZC_HatHalf_0002_Mesh", ZombiePart::Hat},
        {"Prefab/Equipment/Shield/Zombie@Zombie_0001_IdleShield_0001", ZombiePart::Shield},
        {"Prefab/Equipment/Shield/Zombie@Zombie_0002_IdleShield_0001", ZombiePart::Shield},
    };
    for (const auto& [path, part] : worn) {
        auto t = dg::Template::Load(path);
        ASSERT_TRUE(t) << path;
        dg::GameObject* o = dg::Instantiate(*t);
        auto* equip = o->GetComponent<Equipment>();
        ASSERT_NE(equip, nullptr) << path;
        ASSERT_EQ(equip->fastColliders.size(), 1u) << path;
        EXPECT_TRUE(equip->fastColliders.front()) << path;
        auto* detector = o->GetComponent<KelProject::ZombiePartDetectOnHit>();
        ASSERT_NE(detector, nullptr) << path;
        EXPECT_EQ(detector->part, part) << path;
    }
    auto dissolve = dg::Material::Load("Materials/Dissolve_TexturCoords");
    ASSERT_TRUE(dissolve);
    EXPECT_TRUE(dissolve->HasProperty("_Amount"));
    EXPECT_TRUE(complaints.lines.empty()) << complaints.First();
}

TEST_F(ZombieTemplatesTest, TheRowSceneLoadsEveryBodyAndTheMaimedOne) {
    const int index = dg::SceneManager::BuildIndexOf("ZombieRow");
    ASSERT_GE(index, 0);
    ASSERT_TRUE(dg::SceneManager::LoadSceneImmediate(index));
    EXPECT_TRUE(complaints.lines.empty()) << complaints.First();
    int bodies = 0;
    bool maimed = false;
    for (auto* r : dg::FindObjectsOfType<dg::SkinnedMeshRenderer>()) {
        ++bodies;
        if (r->gameObject()->name() == "ZM_Cutoff_0018_H") {
            maimed = true;
            const dg::Mesh& m = *r->sharedMesh();
            EXPECT_TRUE(m.GetTriangles(HeadPiece).empty());
            EXPECT_TRUE(m.GetTriangles(RightHand).empty());
            EXPECT_FALSE(m.GetTriangles(LeftHand).empty());
        }
    }
    EXPECT_EQ(bodies, 15) << "thirteen kinds, the flying head and the maimed one";
    EXPECT_TRUE(maimed);
    // Its eyes went with its head: none glow over the stump.
    dg::GameObject* headless = dg::GameObject::Find("HomelessMaimed");
    ASSERT_NE(headless, nullptr);
    for (dg::Transform* t : headless->GetComponentsInChildren<dg::Transform>(true))
        EXPECT_NE(t->gameObject()->name(), "Eyes") << "the maimed Homeless kept its eyes";
}

} // namespace

// A shot from the front that passes just beside the chest at an arm takes that arm (a quarter of the zombie's hit
// points in one hit), while a shot through the chest stays a body hit. The arm boxes must stand clear of the
// body's box for a player to reach them at all.
TEST_F(ZombieTemplatesTest, AShotBesideTheChestTakesTheArmItMeets) {
    const std::pair<const char*, ZombiePart> arms[] = {
        {"Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2/Bip001 Neck/Bip001 L Clavicle/Bip001 L UpperArm",
         ZombiePart::LeftArmUpper},
        {"Bip001/Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2/Bip001 Neck/Bip001 R Clavicle/Bip001 R UpperArm",
         ZombiePart::RightArmUpper}};
    for (ZombieModel model : {ZombieModel::Homeless, ZombieModel::Machinist, ZombieModel::Policeman}) {
        UseTemplate(model);
        for (const auto& [path, part] : arms) {
            const std::string what = std::string(KelProject::ZombieModelName(model)) + " " + path;
            ZombieBase* z = Spawn(model, 100);
            ASSERT_NE(z, nullptr) << what;
            dg::Engine::Step();
            const dg::Vector3 ahead = z->transform()->forward(), side = z->transform()->right();
            auto partHit = [&](dg::Vector3 through, dg::Vector3& at) {
                std::vector<BulletHit> hits;
                std::int32_t count = 0;
                z->IsBulletHit(through + ahead * 6.f, through - ahead * 6.f, 0.05f, hits, 2, false, count);
                if (hits.empty() || !hits.front().hitObject) return static_cast<KelProject::ZombiePartDetectOnHit*>(nullptr);
                at = hits.front().hitPosition;
                return hits.front().hitObject->GetComponent<KelProject::ZombiePartDetectOnHit>();
            };
            dg::Transform* arm = z->transform()->Find(path);
            ASSERT_NE(arm, nullptr) << what;
            const dg::Vector3 centre = arm->GetComponent<FastCollider>()->colliderNodes.front().GetWorldCenter();
            const float outward = dg::Vector3::Dot(centre - z->transform()->position(), side) > 0.f ? 1.f : -1.f;
            dg::Vector3 at;
            auto* chest = partHit(z->bodyPart->transform()->position(), at);
            ASSERT_NE(chest, nullptr) << what;
            EXPECT_EQ(chest->part, ZombiePart::BodyUpper) << what;
            auto* hit = partHit(centre + side * (outward * 0.04f), at);
            ASSERT_NE(hit, nullptr) << what << ": the shot beside the chest met nothing";
            ASSERT_EQ(hit->part, part) << what;
            complaints.lines.clear();
            hit->BeHit(at, -ahead, 40, false);
            EXPECT_FALSE(z->isDead()) << what;
            EXPECT_NE(z->misspart & static_cast<std::int32_t>(part), 0) << what << " kept its arm";
            EXPECT_TRUE(complaints.lines.empty()) << what << ": " << complaints.First();
            pool->Return(*z);
        }
    }
}

// A zombie killed by a shot falls as a ragdoll of its own skeleton (the two-legged one, the dog's, the bat's, the
// flying head's): bodies and joints on the layout's bones, no complaint about a missing bone, and after the fall
// every part lies on the floor, none through it, the body carried along the shot.
TEST_F(ZombieTemplatesTest, AZombieKilledByAShotFallsAsARagdollOntoTheFloor) {
    dg::GameObject* floor = dg::GameObject::Create("Floor");
    floor->transform()->set_position(dg::Vector3(0, -0.5f, 10));
    floor->AddComponent<dg::BoxCollider>()->set_size(dg::Vector3(40, 1, 40));
    struct Case {
        ZombieModel model;
        const char* root;
        std::size_t joints;
    };
    const Case cases[] = {{ZombieModel::Homeless, "Bip001", 14}, {ZombieModel::Machinist, "Bip001", 14},
                          {ZombieModel::CrawlCeiling, "Bip001", 14}, {ZombieModel::Dog, "Bip001", 14},
                          {ZombieModel::Desmodus, "Bone001", 4}, {ZombieModel::FlyHead, "ZM_0003_BoneRoot", 4}};
    HoldGunPushing(3000.f); // the weakest push that knocks a kill over
    for (const Case& c : cases) {
        const std::string name(KelProject::ZombieModelName(c.model));
        complaints.lines.clear();
        UseTemplate(c.model);
        ZombieBase* z = Started(c.model, 10);
        ASSERT_NE(z, nullptr) << name;
        z->walkSpeed = 0.f;
        Run(0.5f);
        dg::Transform* root = z->transform()->Find(c.root);
        ASSERT_NE(root, nullptr) << name;
        const dg::Vector3 before = root->position();
        const dg::Vector3 restPosition = root->localPosition();
        dg::Transform* head = z->headCollider->transform();
        const float headBefore = head->position().y;
        const dg::Vector3 shot(0, 0, 1); // from the player at the origin, away along +z
        z->BeHit(1000, ZombiePart::BodyUpper, before, shot, false, false);
        dg::Engine::Step(3); // the death a frame later, the ragdoll in the next physics step
        ASSERT_NE(z->ragdoll(), nullptr) << name << ": " << complaints.First();
        EXPECT_EQ(z->GetComponentsInChildren<dg::CharacterJoint>(true).size(), c.joints) << name;
        Run(0.9f);
        EXPECT_TRUE(complaints.lines.empty()) << name << ": " << complaints.First();
        for (dg::Rigidbody* part : z->GetComponentsInChildren<dg::Rigidbody>(true))
            EXPECT_GT(part->transform()->position().y, -0.08f) << name << " " << part->gameObject()->name()
                                                                << " sank through the floor";
        EXPECT_LT(root->position().y, 0.6f * before.y) << name << ": the body still stands";
        EXPECT_LT(head->position().y, 0.6f * headBefore) << name << ": the head did not come down";
        EXPECT_GT(root->position().z - before.z, 0.15f) << name << ": the shot did not push the body";
        z->Despawn();
        EXPECT_EQ(z->GetComponentsInChildren<dg::Rigidbody>(true).size(), 0u) << name;
        // Back in the pool the skeleton stands as it was made: its next life's hit shapes hang on these bones.
        EXPECT_LT((root->localPosition() - restPosition).magnitude(), 1e-4f) << name << ": the fall moved the skeleton";
    }
}
