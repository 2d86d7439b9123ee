// The death ragdoll on the engine's joints, and worn hats and shields.
#include "BodyFixture.h"
#include "engine/core/Engine.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "zombie_body/ZombieEquipment.h"
#include "zombie_body/ZombieRagdoll.h"

namespace body_test {
namespace {

using KelProject::Equipment;
using KelProject::EquipType;
using KelProject::RagdollBoneType;
using KelProject::RagdollEffect;
using KelProject::RagdollEffectType;
using KelProject::ZombieEquipment;
using KelProject::ZombieModel;
using KelProject::ZombieRagdoll;

// Puts the death ragdoll and worn equipment on small skeletons made in the test and checks what
// the engine holds afterwards. A ZombieRagdoll is constructed for a bone layout, CreateRagdoll
// adds its colliders, joints and bodies, and Cleanup takes them away again; Count tallies these
// under one root. A piece of equipment is put on through WearAuthored or EquipHat, worn down by
// BeHit, and changes the zombie's speeds until it breaks or InitEquipment removes it. Several
// tests reset the engine inside a loop, so objects from one round must not be used in the next.
struct Census {
    int capsules = 0, boxes = 0, spheres = 0, joints = 0, bodies = 0;
    float mass = 0.f;
};

Census Count(dg::GameObject* root) {
    Census c;
    c.capsules = static_cast<int>(root->GetComponentsInChildren<dg::CapsuleCollider>(true).size());
    c.boxes = static_cast<int>(root->GetComponentsInChildren<dg::BoxCollider>(true).size());
    c.spheres = static_cast<int>(root->GetComponentsInChildren<dg::SphereCollider>(true).size());
    c.joints = static_cast<int>(root->GetComponentsInChildren<dg::CharacterJoint>(true).size());
    // Masses are added up over the bodies so that a layout's shares can be checked against one
    // total for the whole zombie.
    for (dg::Rigidbody* b : root->GetComponentsInChildren<dg::Rigidbody>(true)) {
        ++c.bodies;
        c.mass += b->mass();
    }
    return c;
}

// The bat's bones, as its skeleton names them.
void Bat(dg::Transform* zombie) {
    dg::Transform* root = Bone(zombie, "Bone001", Vector3(0, 1, 0));
    dg::Transform* spine = Bone(root, "Bone002/Bone003/Bone004", Vector3(0, 0.1f, 0));
    Bone(spine, "Bone005/Bone006/Bone007_delete", Vector3(0, 0, 0.1f));
    // The l and r chains mirror each other, with equal depth and x offsets of opposite sign.
    dg::Transform* l = Bone(spine, "Bone016/Bone017/Bone018/Bone019", Vector3(-0.1f, 0, 0));
    Bone(l, "Bone020/Bone021", Vector3(-0.2f, 0, 0));
    dg::Transform* r = Bone(spine, "Bone029/Bone030/Bone031/Bone032", Vector3(0.1f, 0, 0));
    Bone(r, "Bone033/Bone034", Vector3(0.2f, 0, 0));
}

class RagdollTest : public BodyTest {};

TEST_F(RagdollTest, LayoutsBuildTheirBonesShapesJointsAndMass) {
    struct Case { const char* name; ZombieModel model; RagdollBoneType type; int bones, capsules, boxes, spheres, joints;
                  float mass; };
    // There is one joint fewer than bones, since the root bone has no parent to hang from: 15 and
    // 14, 5 and 4. Shapes are fewer still: the biped has 8 + 2 + 1 = 11 for 15 bones, so at least
    // four of them carry a body without a collider. Venom shares the biped's layout and differs in
    // mass alone.
    const Case cases[] = {
        {"biped", ZombieModel::Homeless, RagdollBoneType::HumanBone, 15, 8, 2, 1, 14, 20.f},
        {"venom", ZombieModel::Venom, RagdollBoneType::HumanBone, 15, 8, 2, 1, 14, 30.f},
        {"bat", ZombieModel::Desmodus, RagdollBoneType::Desmodus, 5, 0, 2, 1, 4, 20.f},
    };
    for (const Case& c : cases) {
        dg::Engine::Reset();
        dg::GameObject* root = dg::GameObject::Create(c.name);
        auto* zombie = root->AddComponent<KelProject::ZombieBase>();
        zombie->model = c.model;
        // The skeleton has to match the layout passed to the ragdoll, because bones are looked up
        // by name.
        if (c.type == RagdollBoneType::Desmodus) Bat(root->transform());
        else Biped(root->transform());
        ZombieRagdoll ragdoll(*zombie, c.type);
        // An empty name means that every bone of the layout was found. It is asserted before
        // building, as the counts below mean nothing for an incomplete skeleton.
        ASSERT_EQ(ragdoll.missingBone(), "") << c.name;
        ragdoll.CreateRagdoll();
        EXPECT_EQ(ragdoll.bones().size(), static_cast<std::size_t>(c.bones)) << c.name;
        const Census n = Count(root);
        EXPECT_EQ(n.capsules, c.capsules) << c.name;
        EXPECT_EQ(n.boxes, c.boxes) << c.name;
        EXPECT_EQ(n.spheres, c.spheres) << c.name;
        EXPECT_EQ(n.joints, c.joints) << c.name;
        EXPECT_EQ(n.bodies, c.bones) << c.name;
        EXPECT_NEAR(n.mass, c.mass, 1e-3f) << c.name;
    }
}

TEST_F(RagdollTest, AKneeCapsuleIsLongerThanTheShinAndTheChainHoldsUnderPhysics) {
    Body b = MakeBody(ZombieModel::Homeless, false);
    ZombieRagdoll ragdoll(*b.zombie, RagdollBoneType::HumanBone);
    ragdoll.CreateRagdoll();
    dg::Transform* knee = b.zombie->transform()->Find("Bip001")->Find("Bip001 Pelvis/Bip001 Spine/Bip001 L Thigh/Bip001 L Calf");
    auto* capsule = knee->gameObject()->GetComponent<dg::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    // The shin is 0.4 long and the capsule 1.3 times that, 0.52.
    EXPECT_NEAR(capsule->height(), 0.4f * 1.3f, 1e-4f);
    EXPECT_EQ(knee->gameObject()->layer(), ZombieRagdoll::kBipLayer);
    // A few frames of physics put the joints under load before they are asked whether they still
    // hold.
    dg::Engine::Step(5);
    for (dg::CharacterJoint* j : b.zombie->gameObject()->GetComponentsInChildren<dg::CharacterJoint>(true))
        EXPECT_TRUE(j->isConnected()) << j->gameObject()->name();
}

TEST_F(RagdollTest, CleanupLeavesNoBodiesAndPutsTheBonesBackOnTheZombieLayer) {
    Body b = MakeBody(ZombieModel::Homeless, false);
    ZombieRagdoll ragdoll(*b.zombie, RagdollBoneType::HumanBone);
    ragdoll.CreateRagdoll();
    // The bodies take part in two frames before Cleanup, so it has to remove them from a running
    // simulation and not just from the objects.
    dg::Engine::Step(2);
    ragdoll.Cleanup();
    const Census n = Count(b.zombie->gameObject());
    // No count can be negative, so a sum of zero means that each one is zero.
    EXPECT_EQ(n.bodies + n.joints + n.capsules + n.boxes + n.spheres, 0);
    // The bone list and its anchors outlive Cleanup, which removes components and restores layers
    // but leaves the skeleton standing.
    for (const auto& bone : ragdoll.bones())
        EXPECT_NE(bone->anchor->gameObject()->layer(), ZombieRagdoll::kBipLayer) << bone->name;
    // The loop shows only that no bone is left on the ragdoll's layer; this thigh shows which
    // layer they return to.
    EXPECT_EQ(b.zombie->transform()->Find("Bip001")->Find("Bip001 Pelvis/Bip001 Spine/Bip001 L Thigh")->gameObject()->layer(),
              ZombieRagdoll::kZombieLayer);
    dg::Engine::Step(2); // the world steps on without the removed bodies
}

TEST_F(RagdollTest, TheKillingPushIsScaled) {
    RagdollEffect push;
    push.SetForceEffect(Vector3(10, 0, 0), Vector3(1, 2, 3));
    EXPECT_EQ(push.type, RagdollEffectType::Force);
    // A plain force keeps 0.7 of the push, so 10 becomes 7, while the mixed effect below passes
    // its 10 on unscaled. The mixed effect also discards the height of the explosion point: 9 goes
    // in and -1 comes out.
    EXPECT_NEAR(push.force.x, 7.f, 1e-5f);
    RagdollEffect mix;
    mix.SetMixEffect(Vector3(10, 0, 0), Vector3(), 5.f, Vector3(4, 9, 6), 2.f);
    EXPECT_EQ(mix.force.x, 10.f);
    EXPECT_EQ(mix.explosionPoint.y, -1.f);
}

// Wearer has to run before Piece, which needs its result, and again after each engine reset.
class EquipmentTest : public BodyTest {
protected:
    // A zombie with a head and a right hand to fasten pieces to; the pieces come from the equipment templates.
    ZombieEquipment* Wearer(float speed) {
        Body b = MakeBody(ZombieModel::Homeless, false);
        zombie = b.zombie;
        // Set before anything is worn, because a shield lowers this speed and gives it back when
        // it breaks.
        zombie->originalSpeed = speed;
        auto* worn = zombie->gameObject()->AddComponent<ZombieEquipment>();
        worn->Head = zombie->transform()->Find("Bip001")->Find("Bip001 Pelvis/Bip001 Spine/Bip001 Spine1/Bip001 Spine2/Bip001 Neck/Bip001 Head");
        // Both slots share the head bone, so a shield needs no hand in the test skeleton.
        worn->RightHand = worn->Head;
        zombie->zombieEquipment = worn;
        return worn;
    }
    // A piece made in the test, worn the way a template's piece is.
    Equipment* Piece(ZombieEquipment& worn, EquipType type, std::uint16_t id, int hp, int attackBonus) {
        dg::GameObject* g = dg::GameObject::Create(type == EquipType::Hat ? "Hat" : "Shield");
        g->transform()->SetParent(worn.Head.get(), false);
        Equipment* piece = type == EquipType::Shield ? g->AddComponent<KelProject::ShieldEquipment>()
                                                     : g->AddComponent<Equipment>();
        // The bonus must be on the piece before WearAuthored, which passes it on to the zombie.
        piece->attackSpeed = attackBonus;
        worn.WearAuthored(piece, type, id, hp);
        return piece;
    }
    // Filled by Wearer and null until then. The zombie belongs to the engine, so the pointer goes
    // stale at a reset until Wearer runs again.
    KelProject::ZombieBase* zombie = nullptr;
};

TEST_F(EquipmentTest, AHitForExactlyTheHitPointsBreaksAndUndoesTheBonus) {
    ZombieEquipment* worn = Wearer(1.f);
    Equipment* hat = Piece(*worn, EquipType::Hat, 2, 30, 5);
    EXPECT_EQ(zombie->attackSpeed, 5);
    // Of 30 hit points 29 are taken and the hat stays on with 1. The next hit brings it to exactly
    // 0, which already counts as broken.
    worn->BeHit(29, EquipType::Hat, Vector3(), Vector3());
    EXPECT_TRUE(worn->hasHat());
    worn->BeHit(1, EquipType::Hat, Vector3(), Vector3());
    EXPECT_FALSE(worn->hasHat());
    EXPECT_TRUE(hat->isBroken());
    EXPECT_EQ(zombie->attackSpeed, 0);
    worn->BeHit(100, EquipType::Hat, Vector3(), Vector3()); // nothing left to hit
}

TEST_F(EquipmentTest, AShieldCapsTheSpeedUntilItBreaks) {
    ZombieEquipment* worn = Wearer(3.f);
    Piece(*worn, EquipType::Shield, 3, 10, 0);
    // The cap is 2: a speed of 3 comes down to 2, and the 3 is remembered for when the shield
    // breaks.
    EXPECT_EQ(zombie->originalSpeed, 2.f);
    worn->BeHit(10, EquipType::Shield, Vector3(), Vector3());
    EXPECT_FALSE(worn->hasShield());
    EXPECT_EQ(zombie->originalSpeed, 3.f);
}

TEST_F(EquipmentTest, AReusedZombieLosesItsOldPiecesAndBonusesSilently) {
    ZombieEquipment* worn = Wearer(3.f);
    Equipment* hat = Piece(*worn, EquipType::Hat, 1, 30, 4);
    Piece(*worn, EquipType::Shield, 3, 10, 0);
    // All zeros ask for no new equipment, yet the call still takes off what the last life wore.
    // Without that, the attack bonus of 4 and the speed cap would pass to the next one.
    worn->InitEquipment(0, 0, 0, 0);
    EXPECT_FALSE(worn->hasHat());
    EXPECT_FALSE(worn->hasShield());
    EXPECT_EQ(zombie->attackSpeed, 0);
    EXPECT_EQ(zombie->originalSpeed, 3.f);
    EXPECT_FALSE(hat->gameObject()->activeSelf());
    EXPECT_FALSE(hat->isBroken()) << "taken off, not broken";
}

// A template's own piece broken by a shot flies off under physics (a hat along the shot, a shield spinning
// off sideways), lands on the floor rather than falling through it, and after its time is back on its bone,
// hidden, for the zombie's next life to wear again.
TEST_F(EquipmentTest, ATemplatesOwnPieceFliesOffAndComesBackForTheNextLife) {
    for (EquipType type : {EquipType::Hat, EquipType::Shield}) {
        dg::Engine::Reset();
        const char* what = type == EquipType::Hat ? "hat" : "shield";
        dg::GameObject* floor = dg::GameObject::Create("Floor");
        floor->transform()->set_position(Vector3(0, -0.5f, 0));
        // One unit thick and centred at -0.5, the floor has its top at y = 0; the limit of -0.1
        // further down leaves room for a slight overlap on contact.
        floor->AddComponent<dg::BoxCollider>()->set_size(Vector3(400, 1, 400));
        ZombieEquipment* worn = Wearer(1.f);
        Equipment* piece = Piece(*worn, type, type == EquipType::Hat ? 2 : 3, 10, 0);
        // An offset from the bone makes the return testable: the piece must come back to this
        // exact place and not just to the bone's origin.
        piece->transform()->set_localPosition(Vector3(0, 0.1f, 0));
        // Bone and start are noted now because the break detaches the piece and sends it away.
        dg::Transform* bone = piece->transform()->parent();
        const Vector3 start = piece->transform()->position();
        // As the zombie hands on a shot along +x (its push, 3000 along the flight).
        worn->BeHit(10, type, start + Vector3(0.05f, 0, 0), Vector3(3000, 0, 0));
        ASSERT_NE(piece->GetComponent<dg::Rigidbody>(), nullptr) << what;
        EXPECT_EQ(piece->transform()->parent(), nullptr) << what << " still on the bone";
        EXPECT_TRUE(piece->gameObject()->activeSelf()) << what << " hidden instead of thrown";
        float spin = 0.f;
        for (int f = 0; f < 10; ++f) {
            dg::Engine::Step();
            // The highest spin of the ten frames is kept, since the shield may already have slowed
            // by the last one.
            spin = std::max(spin, piece->GetComponent<dg::Rigidbody>()->angularVelocity().magnitude());
        }
        const Vector3 flown = piece->transform()->position() - start;
        if (type == EquipType::Hat) EXPECT_GT(flown.x, 0.5f) << "the hat flies along the shot";
        else EXPECT_GT(spin, 1.f) << "the shield spins off";
        dg::Engine::Step(100); // 2.2 s after the break
        EXPECT_GT(piece->transform()->position().y, -0.1f) << what << " fell through the floor";
        // 110 frames made 2.2 s, or 0.02 s each, so these 50 bring the total to 3.2 s, by which
        // time the piece has to be back.
        dg::Engine::Step(50);
        EXPECT_EQ(piece->transform()->parent(), bone) << what;
        EXPECT_FALSE(piece->gameObject()->activeSelf()) << what;
        EXPECT_EQ(piece->GetComponent<dg::Rigidbody>(), nullptr) << what;
        EXPECT_EQ(piece->GetComponent<dg::Collider>(), nullptr) << what << " keeps the box it flew with";
        EXPECT_NEAR((piece->transform()->localPosition() - Vector3(0, 0.1f, 0)).magnitude(), 0.f, 1e-5f) << what;
        // Wearing the very same piece again shows that neither the break nor the flight leaves it
        // unusable.
        worn->WearAuthored(piece, type, type == EquipType::Hat ? 2 : 3, 10);
        EXPECT_TRUE(piece->gameObject()->activeSelf()) << what;
        EXPECT_TRUE(type == EquipType::Hat ? worn->hasHat() : worn->hasShield()) << what;
    }
}

TEST_F(EquipmentTest, HatsFromTheTemplatesAreScaledByTheirId) {
    for (std::uint16_t id : {1, 2}) {
        dg::Engine::Reset();
        ZombieEquipment* worn = Wearer(1.f);
        // Unlike Piece, this loads the hat by its id. Id 1 is enlarged to 1.2 and id 2 keeps its
        // size of 1.
        worn->EquipHat(id, 10);
        ASSERT_TRUE(worn->hasHat()) << "no hat template for id " << id;
        EXPECT_FLOAT_EQ(worn->HatEquip->transform()->localScale().x, id == 1 ? 1.2f : 1.f) << id;
    }
}

TEST(KnockOff, WeakForcesPushAwayFromThePlayerStrongOnesTurnUpAndAreCapped) {
    const Vector3 player(0, 0, 0), hat(0, 0, 10);
    // The shot points along x, but a force of 50 is too weak to set the direction: the hat goes
    // along z, from the player towards itself, with some lift and a fixed strength of 400.
    const Vector3 weak = Equipment::KnockOffForce(Vector3(50, 0, 0), player, hat);
    EXPECT_NEAR(weak.magnitude(), 400.f, 1e-3f);
    EXPECT_GT(weak.z, 0.f);
    EXPECT_GT(weak.y, 0.f);
    // The upward part is a quarter of the sideways part, and the whole is then cut to 1000 with
    // that ratio kept, which gives about 970 along x and 243 up.
    const Vector3 strong = Equipment::KnockOffForce(Vector3(5000, 0, 0), player, hat);
    EXPECT_NEAR(strong.magnitude(), 1000.f, 1e-2f);
    EXPECT_NEAR(strong.y / strong.x, 0.25f, 1e-4f);
    // Between the two limits nothing is replaced or capped: 200 sideways gets a lift of 200 / 4 =
    // 50.
    const Vector3 mid = Equipment::KnockOffForce(Vector3(200, 0, 0), player, hat);
    EXPECT_NEAR(mid.y, 50.f, 1e-3f);
}

} // namespace
} // namespace body_test
