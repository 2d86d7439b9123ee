// Mesh names, detail levels, the variant table and builder, tangents and bone binding.
#include <cmath>

#include "BodyFixture.h"
#include "engine/render/LODGroup.h"
#include "zombie_body/ZombiePartDetectOnHit.h"

namespace body_test {
namespace {

using KelProject::MeshDynamicCutting;
using KelProject::ModelLOD;
using KelProject::ModelStatus;
using KelProject::ZombieMeshPartConfig;
using KelProject::ZombieModel;
using KelProject::ZombieModelData;
using KelProject::ZombiePart;
using KelProject::ZombiePartDetectOnHit;

// Checks how a zombie's body mesh is named, chosen, built and bound to its skeleton. Model, detail
// level and status give a mesh name; InitMeshes prepares the body, and ActivateModel shows one
// variant, building it first if the zombie does not have it yet. CalReloadModel sits above both
// and turns a mask of lost parts into a variant and an eye state. The supported levels are static
// data in ZombieModelData, so they outlive a single zombie. The last tests cover the hit boxes,
// which decide from a part and a mask or a roll.
TEST(ZombieMeshNames, FollowThePrefixVariantAndLetterScheme) {
    struct Case { ZombieModel model; ModelLOD lod; ModelStatus status; const char* name; };
    const Case cases[] = {
        {ZombieModel::Homeless, ModelLOD::Hi, ModelStatus::Head, "ZM_Cutoff_0014_H"},
        {ZombieModel::Dog, ModelLOD::Hi, ModelStatus::Full, "Z_Dog00_00_Idle_0000_H"},
        {ZombieModel::Boomer, ModelLOD::Hi, ModelStatus::Hands, "Z_Bombmer_0025_H"},
        {ZombieModel::Venom, ModelLOD::Med, ModelStatus::LeftLeg_RightHand_Head, "ZM003_Cutoff_0020_M"},
        {ZombieModel::Nurse, ModelLOD::Hi, ModelStatus::Full, "_0000_H"}, // no prefix still gets a name
    };
    // Venom at Med without left leg, right hand and head gives "ZM003_Cutoff", then "_0020", then
    // "_M". The number is the variant's place in the table of 26, in the order the variant table
    // test lists them. A model without a prefix yields a name that begins with the underscore.
    for (const Case& c : cases) EXPECT_EQ(ZombieModelData::GetMeshName(c.model, c.lod, c.status), c.name) << c.name;
}

class ZombieLodTest : public BodyTest {};

TEST_F(ZombieLodTest, AMissingAssetFolderGivesHiAndEveryFolderGivesMed) {
    testing_support::TempDir assets;
    dg::Resources::SetAssetRoot(assets.path());
    // The temporary root is still empty, so no level folder is found and the answer falls back to
    // Hi.
    EXPECT_EQ(ZombieModelData::CheckAvailableLODs(ZombieModel::Homeless), std::vector<ModelLOD>{ModelLOD::Hi});
    // The file is empty on purpose: the presence of the folder Homeless_M decides the level, not a
    // mesh inside it. With only that folder there, Med replaces the Hi fallback and is not added
    // to it.
    assets.Write("Zombies/ZombieAsset/Homeless_M/keep.txt", "");
    EXPECT_EQ(ZombieModelData::CheckAvailableLODs(ZombieModel::Homeless), std::vector<ModelLOD>{ModelLOD::Med});
    // A model without folder names has no level folder, though the asset folder itself exists: its one "H"
    // body must not be dropped for a level it lacks.
    EXPECT_EQ(ZombieModelData::CheckAvailableLODs(ZombieModel::Nurse), std::vector<ModelLOD>{ModelLOD::Hi});
    // Recorded once: a folder appearing later changes nothing for the run.
    ZombieModelData::InitZombieModel(ZombieModel::Machinist);
    // CheckAvailableLODs looked at the disk again on its second call for Homeless, whereas
    // InitZombieModel keeps its first answer. Machinist was recorded without a folder, as Hi, so
    // the second call must leave Hi supported and Med not.
    assets.Write("Zombies/ZombieAsset/Machinist_M/keep.txt", "");
    ZombieModelData::InitZombieModel(ZombieModel::Machinist);
    EXPECT_TRUE(ZombieModelData::SupportLOD(ZombieModel::Machinist, ModelLOD::Hi));
    EXPECT_FALSE(ZombieModelData::SupportLOD(ZombieModel::Machinist, ModelLOD::Med));
}

TEST_F(ZombieLodTest, OneLevelRemovesTheDetailGroupAndShowsOnlyTheVariant) {
    Body b = MakeBody();
    // The group is added by hand so that InitMeshes has something to remove.
    b.zombie->gameObject()->AddComponent<dg::LODGroup>();
    b.zombie->InitMeshes();
    ZombieModelData::ActivateModel(ZombieModel::Homeless, ModelStatus::Full, b.zombie);
    // The check for the group comes after a whole frame, so it holds whether the component goes at
    // once or at the end of the frame.
    dg::Engine::Step();
    EXPECT_EQ(b.zombie->gameObject()->GetComponent<dg::LODGroup>(), nullptr);
    ASSERT_EQ(b.zombie->skinnedMesh.size(), 1u);
    // Kept because the next ActivateModel replaces the contents of skinnedMesh. The last check
    // uses it to see that the old body was switched off and not merely dropped from the list,
    // which would leave two bodies drawn on top of each other.
    dg::GameObject* full = b.zombie->skinnedMesh[0].get();
    EXPECT_EQ(full->name(), "ZM_Cutoff_0000_H");
    ZombieModelData::ActivateModel(ZombieModel::Homeless, ModelStatus::Head, b.zombie);
    ASSERT_EQ(b.zombie->skinnedMesh.size(), 1u);
    EXPECT_EQ(b.zombie->skinnedMesh[0]->name(), "ZM_Cutoff_0014_H");
    EXPECT_TRUE(b.zombie->skinnedMesh[0]->activeSelf());
    EXPECT_EQ(b.zombie->skinnedMesh[0]->layer(), 12);
    EXPECT_FALSE(full->activeSelf());
}

// Which of the six pieces each variant keeps, written from the variant's name alone.
TEST(ZombieVariantTable, EveryRecordKeepsWhatItsNameDoesNotList) {
    // The position in this array is the record's index and the number in the mesh name: "Head" is
    // entry 14, hence ZM_Cutoff_0014_H. The loop pairs names and records by position alone, so a
    // change of order here or in the table breaks the match.
    static const char* const kNames[26] = {
        "Full", "RightLeg", "LeftLeg", "Legs", "RightHand", "RightLeg_RightHand", "LeftLeg_RightHand",
        "Legs_RightHand", "RightLeg_LeftHand", "LeftLeg_LeftHand", "Legs_LeftHand", "LeftHand", "RightLeg_Hands",
        "LeftLeg_Hands", "Head", "RightLeg_Head", "LeftLeg_Head", "Legs_Head", "RightHand_Head",
        "RightLeg_RightHand_Head", "LeftLeg_RightHand_Head", "LeftHand_Head", "RightLeg_LeftHand_Head",
        "LeftLeg_LeftHand_Head", "Hands_Head", "Hands"};
    const auto& records = ZombieMeshPartConfig::MechanicMeshPart();
    for (int i = 0; i < 26; ++i) {
        const std::string name = kNames[i];
        auto has = [&](const std::string& word) {
            // Underscores around both name and word make this a match on whole words. For
            // "LeftLeg_Hands" the search runs in "_LeftLeg_Hands_": "_LeftLeg_" and "_Hands_" are
            // found, "_LeftHand_" is not.
            return ("_" + name + "_").find("_" + word + "_") != std::string::npos;
        };
        // These plural words take both sides at once, so each has to count for left and right
        // below. "RightLeg_Hands" names neither "RightHand" nor "LeftHand", yet its record must
        // have lost both.
        const bool noHead = has("Head"), bothHands = has("Hands"), bothLegs = has("Legs");
        const auto& r = records[static_cast<std::size_t>(i)];
        SCOPED_TRACE(name);
        EXPECT_EQ(r.Head, !noHead);
        EXPECT_TRUE(r.Body);
        EXPECT_EQ(r.RightHand, !(has("RightHand") || bothHands));
        EXPECT_EQ(r.LeftHand, !(has("LeftHand") || bothHands));
        EXPECT_EQ(r.RightFoot, !(has("RightLeg") || bothLegs));
        EXPECT_EQ(r.LeftFoot, !(has("LeftLeg") || bothLegs));
        // Only Full (0) and Head (14) are marked for caching, the same two variants that are
        // present right after InitMeshes in the preparing test further down.
        EXPECT_EQ(r.cache, i == 0 || i == 14);
    }
}

class VariantBuilderTest : public BodyTest {};

TEST_F(VariantBuilderTest, VariantsMergeTheKeptPiecesInTheFixedOrder) {
    Body b = MakeBody();
    // Submesh i is triangle i: a variant's triangle list names its pieces by first index / 3.
    struct Case { ModelStatus status; std::vector<int> pieces; };
    // Losing the head drops piece 3 and losing both hands drops 2 and 5, so Hands_Head leaves 0, 1
    // and 4. What remains keeps the order of the source, whichever pieces are gone.
    const Case cases[] = {
        {ModelStatus::Full, {0, 1, 2, 3, 4, 5}},  // RF, body, RH, head, LF, LH
        {ModelStatus::Head, {0, 1, 2, 4, 5}},
        {ModelStatus::Hands, {0, 1, 3, 4}},
        {ModelStatus::Hands_Head, {0, 1, 4}},
        {ModelStatus::RightLeg_LeftHand_Head, {1, 2, 4}},
    };
    for (const Case& c : cases) {
        dg::Transform* made = b.cutter->GenerateMissingMesh(static_cast<int>(c.status));
        ASSERT_NE(made, nullptr);
        const auto& mesh = made->gameObject()->GetComponent<dg::SkinnedMeshRenderer>()->sharedMesh();
        std::vector<int> pieces;
        const std::vector<int> t = mesh->triangles();
        // Each piece owns three vertices, so piece 4 starts at index 12 and 12 / 3 gives 4 back.
        // This works only while the builder leaves the source's vertex indices as they are.
        for (std::size_t i = 0; i < t.size(); i += 3) pieces.push_back(t[i] / 3);
        EXPECT_EQ(pieces, c.pieces) << made->gameObject()->name();
        // All 18 vertices stay even when pieces are dropped; only the triangle list gets shorter.
        // Weights and tangents therefore remain one per source vertex, and the kept indices still
        // point at the right ones. The bind poses go by bone, of which the test skeleton's mesh
        // uses two.
        EXPECT_EQ(mesh->boneWeights().size(), 18u);
        EXPECT_EQ(mesh->bindposes().size(), 2u);
        EXPECT_EQ(mesh->tangents().size(), 18u);
    }
}

// The game's bodies are painted in vertex colours with no texture mapping: a variant keeps the paint, goes without
// tangents like its source, and building many variants says nothing is wrong.
TEST_F(VariantBuilderTest, AVertexColouredBodyWithoutMappingKeepsItsPaintAndNeedsNoTangents) {
    Body b = MakeBody();
    std::shared_ptr<dg::Mesh> source = SixPieceMesh();
    // Tangents follow the direction in which the texture coordinates grow, so without a mapping
    // there is nothing to derive them from.
    source->set_uv({});
    std::vector<dg::Color> paint;
    for (int i = 0; i < 18; ++i) paint.emplace_back(0.1f * static_cast<float>(i % 6), 0.5f, 0.2f, 1.f);
    source->set_colors(paint);
    // The mesh is swapped after MakeBody but before the first variant is built, so the builder has
    // to read what the renderer holds at build time.
    b.full->GetComponent<dg::SkinnedMeshRenderer>()->set_sharedMesh(source);
    for (ModelStatus status : {ModelStatus::Full, ModelStatus::Head, ModelStatus::LeftHand, ModelStatus::Hands}) {
        dg::Transform* made = b.cutter->GenerateMissingMesh(static_cast<int>(status));
        ASSERT_NE(made, nullptr);
        const auto& mesh = made->gameObject()->GetComponent<dg::SkinnedMeshRenderer>()->sharedMesh();
        ASSERT_EQ(mesh->colors().size(), paint.size());
        // Vertex 7 lies in piece 2, the right hand, and has red 0.1 since 7 % 6 is 1. The Hands
        // variant drops that piece's triangle, yet its colour is still found here because the
        // vertex arrays are kept whole.
        EXPECT_EQ(mesh->colors()[7].r, paint[7].r);
        EXPECT_TRUE(mesh->tangents().empty());
    }
    EXPECT_FALSE(log.Contains("tangents")) << log.lines().size() << " log lines";
}

TEST_F(VariantBuilderTest, PreparingBuildsFullAndHeadlessAndAVariantIsBuiltOnce) {
    Body b = MakeBody();
    b.zombie->InitMeshes();
    // The source mesh gives up its name and is hidden, so that the built Full variant can carry
    // "ZM_Cutoff_0000_H" and a lookup by name reaches that one.
    EXPECT_EQ(b.full->name(), "ZM_Cutoff_0000_H_Unused");
    EXPECT_FALSE(b.full->activeSelf());
    dg::Transform* root = b.zombie->transform();
    ASSERT_NE(root->Find("ZM_Cutoff_0000_H"), nullptr);
    ASSERT_NE(root->Find("ZM_Cutoff_0014_H"), nullptr);
    // RightHand, number 4, is not one of the prepared variants and appears only when ActivateModel
    // first asks for it.
    EXPECT_EQ(root->Find("ZM_Cutoff_0004_H"), nullptr);
    const int children = root->childCount();
    ZombieModelData::ActivateModel(ZombieModel::Homeless, ModelStatus::RightHand, b.zombie);
    ASSERT_EQ(root->childCount(), children + 1);
    dg::GameObject* built = b.zombie->skinnedMesh.at(0).get();
    EXPECT_EQ(built->name(), "ZM_Cutoff_0004_H");
    ZombieModelData::ActivateModel(ZombieModel::Homeless, ModelStatus::Full, b.zombie);
    ZombieModelData::ActivateModel(ZombieModel::Homeless, ModelStatus::RightHand, b.zombie);
    // Going to Full and back must reuse the child built before. The count alone would miss a
    // variant that was destroyed and built anew, so the pointer is compared as well.
    EXPECT_EQ(root->childCount(), children + 1);
    EXPECT_EQ(b.zombie->skinnedMesh.at(0).get(), built);
}

TEST_F(VariantBuilderTest, BuiltVariantsBindTheirBonesByPath) {
    Body b = MakeBody();
    b.zombie->InitMeshes();
    dg::GameObject* headless = b.zombie->transform()->Find("ZM_Cutoff_0014_H")->gameObject();
    auto* renderer = headless->GetComponent<dg::SkinnedMeshRenderer>();
    // Emptying the list first proves that activation binds the bones again; otherwise those set
    // when the variant was built would already satisfy the checks.
    renderer->bones.clear();
    ZombieModelData::ActivateModel(ZombieModel::Homeless, ModelStatus::Head, b.zombie);
    ASSERT_EQ(renderer->bones.size(), 2u);
    EXPECT_EQ(renderer->bones[0].get(), b.zombie->transform()->Find("Bip001"));
    // Paths start at the zombie's own transform and name every bone on the way down.
    EXPECT_EQ(renderer->bones[1].get(), b.zombie->transform()->Find("Bip001/Bip001 Pelvis/Bip001 Spine"));
    // A path the skeleton lacks leaves that bone empty, the others bound.
    auto* part = headless->GetComponent<KelProject::SkinnedMeshPart>();
    part->bonesName = {"Bip001", "Bip001/NoSuchBone"};
    // The missing bone keeps its slot as an empty entry. Skin weights refer to bones by index, so
    // leaving the slot out would shift each later bone onto the wrong vertices.
    part->MapMeshToParentBones(b.zombie->transform());
    EXPECT_NE(renderer->bones[0].get(), nullptr);
    EXPECT_EQ(renderer->bones[1].get(), nullptr);
}

TEST(VariantTangents, AKnownQuadAndADegenerateMapping) {
    dg::Mesh quad("Quad");
    quad.set_vertices({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)});
    // Here u grows with x and v with y, so the tangent must be (1, 0, 0). Its w is 1 because
    // normal cross tangent, (0, 0, 1) x (1, 0, 0), gives (0, 1, 0), the direction in which v
    // grows.
    quad.set_uv({dg::Vector2(0, 0), dg::Vector2(1, 0), dg::Vector2(1, 1), dg::Vector2(0, 1)});
    quad.set_normals(std::vector<Vector3>(4, Vector3(0, 0, 1)));
    quad.set_triangles({0, 1, 2, 0, 2, 3});
    MeshDynamicCutting::Solve(quad);
    ASSERT_EQ(quad.tangents().size(), 4u);
    for (const dg::Vector4& t : quad.tangents()) {
        EXPECT_NEAR(t.x, 1.f, 1e-5f);
        EXPECT_NEAR(t.y, 0.f, 1e-5f);
        EXPECT_NEAR(t.z, 0.f, 1e-5f);
        EXPECT_EQ(t.w, 1.f);
    }
    // Every texture coordinate the same: no gradient anywhere, yet unit tangents across the normal.
    quad.set_uv(std::vector<dg::Vector2>(4, dg::Vector2(0.5f, 0.5f)));
    // Equal coordinates make the determinant of the mapping zero, and dividing by it would give
    // infinities or NaN. Solve has to choose a direction of its own here, so the checks ask only
    // for a finite vector of length 1 with no part along the normal, and leave its direction in
    // the plane open.
    MeshDynamicCutting::Solve(quad);
    for (const dg::Vector4& t : quad.tangents()) {
        ASSERT_TRUE(std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.z));
        EXPECT_NEAR(std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z), 1.f, 1e-5f);
        EXPECT_NEAR(t.z, 0.f, 1e-5f);
    }
}

class ReloadModelTest : public BodyTest {};

TEST_F(ReloadModelTest, MissingPartsPickTheVariantAndTheEyes) {
    // Casts a part to its integer value so that several can be joined with | into the mask
    // CalReloadModel takes.
    constexpr auto B = [](ZombiePart p) { return static_cast<std::int32_t>(p); };
    struct Case { std::int32_t parts; ModelStatus shown; bool eyes; };
    // One lost half is enough to lose the limb: RightArmBelow counts as the right hand and
    // LeftLegUpper as the left leg. The eyes go out only in the rows that lose the head, whatever
    // else is missing.
    const Case cases[] = {
        {B(ZombiePart::Head) | B(ZombiePart::RightArmBelow) | B(ZombiePart::LeftLegUpper),
         ModelStatus::LeftLeg_RightHand_Head, false},
        {B(ZombiePart::LeftArmUpper) | B(ZombiePart::RightArmUpper), ModelStatus::Hands, true},
        {B(ZombiePart::Head), ModelStatus::Head, false},
        {B(ZombiePart::RightLegBelow), ModelStatus::RightLeg, true},
        // No variant for these: the full body stays.
        {B(ZombiePart::LeftArmUpper) | B(ZombiePart::LeftArmBelow), ModelStatus::Full, true},
        {B(ZombiePart::BodyUpper), ModelStatus::Full, true},
        {B(ZombiePart::LeftArmUpper) | B(ZombiePart::RightArmUpper) | B(ZombiePart::LeftLegUpper) |
             B(ZombiePart::RightLegUpper), ModelStatus::Full, true},
        {0, ModelStatus::Full, true},
    };
    for (const Case& c : cases) {
        // Each case gets an emptied engine and a new body, so variants built or eyes hidden by the
        // previous case cannot influence it. Init runs again after the reset and before the body
        // is made.
        dg::Engine::Reset();
        ZombieModelData::Init();
        Body b = MakeBody();
        b.zombie->InitMeshes();
        ZombieModelData::ActivateModel(ZombieModel::Homeless, ModelStatus::Full, b.zombie);
        // Full is shown and the eyes are lit beforehand, so a row expecting false proves that the
        // call put them out, and a row expecting Full proves that the body was left alone.
        b.zombie->setEyes(true);
        ZombiePartDetectOnHit::CalReloadModel(c.parts, b.zombie->gameObject());
        ASSERT_EQ(b.zombie->skinnedMesh.size(), 1u) << c.parts;
        EXPECT_EQ(b.zombie->skinnedMesh[0]->name(),
                  ZombieModelData::GetMeshName(ZombieModel::Homeless, ModelLOD::Hi, c.shown)) << c.parts;
        EXPECT_EQ(b.zombie->eyesVisible, c.eyes) << c.parts;
    }
}

TEST(HeadShotRoll, OnlyBodyAndLimbHitsTurnIntoHeadHits) {
    struct Case { const char* name; ZombiePart part; float r, p; bool onAir, shotgun; ZombieModel model; bool head; };
    // The roll r wins only when it is strictly below the chance p: 0.2 against 0.3 takes the head,
    // 0.3 against 0.3 does not. So chance 0 fails even on a roll of 0, and chance 1 succeeds at
    // 0.999. The airborne rows use chance 0, which leaves the air rule alone to decide: a Toad in
    // the air loses its head to either gun, a Desmodus only to the shotgun.
    const Case cases[] = {
        {"a head box never rolls", ZombiePart::Head, 0.f, 1.f, true, true, ZombieModel::Toad, false},
        {"chance 0 keeps the part", ZombiePart::BodyUpper, 0.f, 0.f, false, false, ZombieModel::Homeless, false},
        {"chance 1 takes the head", ZombiePart::LeftLegBelow, 0.999f, 1.f, false, false, ZombieModel::Homeless, true},
        {"roll below the chance", ZombiePart::RightArmUpper, 0.2f, 0.3f, false, false, ZombieModel::Homeless, true},
        {"roll at the chance", ZombiePart::RightArmUpper, 0.3f, 0.3f, false, false, ZombieModel::Homeless, false},
        {"airborne toad", ZombiePart::BodyBelow, 0.9f, 0.f, true, false, ZombieModel::Toad, true},
        {"toad on the ground", ZombiePart::BodyBelow, 0.9f, 0.f, false, false, ZombieModel::Toad, false},
        {"shotgun, airborne", ZombiePart::BodyBelow, 0.9f, 0.f, true, true, ZombieModel::Desmodus, true},
        {"rifle, airborne", ZombiePart::BodyBelow, 0.9f, 0.f, true, false, ZombieModel::Desmodus, false},
        {"shield", ZombiePart::Shield, 0.f, 1.f, true, true, ZombieModel::Toad, false},
        {"hat", ZombiePart::Hat, 0.f, 1.f, true, true, ZombieModel::Toad, false},
        {"pumpkin", ZombiePart::Pumpkin, 0.f, 1.f, true, true, ZombieModel::Toad, false},
        {"stone", ZombiePart::Stone, 0.f, 1.f, true, true, ZombieModel::Toad, false},
        {"environment", ZombiePart::Enviroment, 0.f, 1.f, true, true, ZombieModel::Toad, false},
    };
    // The rows for head, shield, hat, pumpkin, stone and environment combine roll 0, chance 1,
    // airborne, shotgun and Toad. Every way to a head hit is open there, so only the part itself
    // can keep the answer false.
    for (const Case& c : cases)
        EXPECT_EQ(ZombiePartDetectOnHit::RollsToHead(c.part, c.r, c.p, c.onAir, c.shotgun, c.model), c.head) << c.name;
}

class HitBoxTest : public BodyTest {};

TEST_F(HitBoxTest, ABoxGoesOffWithItsLimb) {
    constexpr auto B = [](ZombiePart p) { return static_cast<std::int32_t>(p); };
    struct Case { ZombiePart box; std::int32_t missing; bool detects; };
    // Losing one half of a limb or of the trunk also silences the other half, as LeftArmUpper does
    // for LeftArmBelow. The two sides are independent, the head's box ignores a lost trunk or arm,
    // and a hat's box still detects after the head is gone.
    const Case cases[] = {
        {ZombiePart::LeftArmBelow, B(ZombiePart::LeftArmUpper), false},
        {ZombiePart::BodyUpper, B(ZombiePart::BodyBelow), false},
        {ZombiePart::Head, B(ZombiePart::BodyUpper) | B(ZombiePart::LeftArmUpper), true},
        {ZombiePart::Head, B(ZombiePart::Head), false},
        {ZombiePart::RightLegUpper, B(ZombiePart::LeftLegUpper), true},
        {ZombiePart::Hat, B(ZombiePart::Head), true},
    };
    for (const Case& c : cases) {
        // The box stands alone, with no zombie above it: the answer depends only on its part and
        // the mask passed in.
        auto* box = dg::GameObject::Create("Box")->AddComponent<ZombiePartDetectOnHit>();
        box->part = c.box;
        EXPECT_EQ(box->NeedDetectWithMissPart(c.missing), c.detects) << static_cast<int>(c.box) << "/" << c.missing;
    }
}

} // namespace
} // namespace body_test
