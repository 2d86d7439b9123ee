// Meshes: streams and triangles with their checks, normals and bounds, the procedural primitives, mesh assets
// and the mesh filter as scene files author it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Registry.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Mesh.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Template.h"
#include "support/EngineFixture.h"

namespace {

// The fixture adds nothing of its own. The table-driven tests clear its `log` before each case, so
// an error line left by one case cannot satisfy the check of the next.
class MeshTest : public testing_support::EngineTest {};

// One triangle that uses each of its three vertices once, so a stream must have exactly 3 entries
// and index 3 is the first one out of range. The tests change the mesh they get, so each case
// builds a fresh one.
dg::Mesh Triangle() {
    dg::Mesh m("tri");
    m.set_vertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m.SetTriangles({0, 1, 2}, 0);
    return m;
}

TEST_F(MeshTest, StreamsAndTrianglesAreCheckedAgainstTheVertices) {
    struct Case {
        const char* name;
        // A lambda that captures nothing converts to a plain function pointer, which keeps the
        // table a simple constant array; the mesh to act on comes in by reference.
        void (*act)(dg::Mesh&);
        // Null means the case must log nothing at all.
        const char* error; // fragment of the expected error line
        bool changed;      // whether the mesh took the value
    };
    const Case cases[] = {
        {"uv of the right length", [](dg::Mesh& m) { m.set_uv({{0, 0}, {0, 1}, {1, 0}}); }, nullptr, true},
        {"uv too short", [](dg::Mesh& m) { m.set_uv({{0, 0}}); }, "uv has 1 entries for 3 vertices", false},
        {"colours too long", [](dg::Mesh& m) { m.set_colors(std::vector<dg::Color>(4)); }, "colors has 4", false},
        {"index past the vertices", [](dg::Mesh& m) { m.SetTriangles({0, 1, 3}, 0); }, "index 3 is outside", false},
        {"negative index", [](dg::Mesh& m) { m.SetTriangles({0, -1, 2}, 0); }, "index -1 is outside", false},
        {"not whole triangles", [](dg::Mesh& m) { m.SetTriangles({0, 1}, 0); }, "not a multiple of 3", false},
        {"second submesh", [](dg::Mesh& m) { m.SetTriangles({2, 1, 0}, 1); }, nullptr, true},
        {"set_triangles refused keeps the old", [](dg::Mesh& m) { m.set_triangles({0, 1, 9}); }, "index 9", false},
    };
    for (const Case& c : cases) {
        log.Clear();
        dg::Mesh m = Triangle();
        // Read after Triangle() has set its vertices and triangles, so only the case's own action
        // can move it.
        std::uint32_t before = m.version();
        c.act(m);
        // The message on the second branch may call front() because gtest evaluates it only when
        // the check fails, which here means there is at least one line.
        if (c.error) EXPECT_TRUE(log.Contains(c.error)) << c.name;
        else EXPECT_TRUE(log.lines().empty()) << c.name << ": " << log.lines().front();
        EXPECT_EQ(m.version() != before, c.changed) << c.name;
        // Holds for accepted cases too: uv does not touch triangles, and the second submesh is
        // written at index 1. For the refused ones it shows that a bad list is turned down whole,
        // not half written.
        EXPECT_EQ(m.GetTriangles(0), (std::vector<int>{0, 1, 2})) << c.name;
    }
}

// The triangle count a back end resends triangles by: it moves with the submeshes and their triangles (and with
// a whole new mesh copied in), never with the vertex streams a skinned pose rewrites every frame.
TEST_F(MeshTest, TheTriangleCountMovesWithTheTrianglesAndNotWithTheStreams) {
    struct Case {
        const char* name;
        void (*act)(dg::Mesh&);
        bool moved;
    };
    // The last case assigns a mesh that never had triangles set. The count must still differ from
    // the old one, or a back end would go on drawing the triangles it already holds.
    const Case cases[] = {
        {"new vertices", [](dg::Mesh& m) { m.set_vertices({{0, 0, 0}, {0, 2, 0}, {2, 0, 0}}); }, false},
        {"new normals", [](dg::Mesh& m) { m.set_normals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}}); }, false},
        {"new colours", [](dg::Mesh& m) { m.set_colors(std::vector<dg::Color>(3)); }, false},
        {"normals worked out", [](dg::Mesh& m) { m.RecalculateNormals(); }, false},
        {"refused triangles", [](dg::Mesh& m) { m.SetTriangles({0, 1, 7}, 0); }, false},
        {"set_triangles refused", [](dg::Mesh& m) { m.set_triangles({0, 1, 9}); }, false},
        {"the same submesh's triangles turned", [](dg::Mesh& m) { m.SetTriangles({2, 1, 0}, 0); }, true},
        {"a second submesh", [](dg::Mesh& m) { m.SetTriangles({2, 1, 0}, 1); }, true},
        {"one submesh for all", [](dg::Mesh& m) { m.set_triangles({0, 2, 1}); }, true},
        {"fewer submeshes", [](dg::Mesh& m) { m.set_subMeshCount(0); }, true},
        {"emptied", [](dg::Mesh& m) { m.Clear(); }, true},
        {"another mesh copied in", [](dg::Mesh& m) { m = dg::Mesh("other"); }, true},
    };
    for (const Case& c : cases) {
        log.Clear();
        dg::Mesh m = Triangle();
        const std::uint32_t before = m.trianglesVersion();
        c.act(m);
        EXPECT_EQ(m.trianglesVersion() != before, c.moved) << c.name;
    }
}

TEST_F(MeshTest, ShrinkingVerticesUnderOldTrianglesMakesTheSubmeshUndrawable) {
    dg::Mesh m = Triangle();
    EXPECT_TRUE(m.SubmeshDrawable(0));
    // The submesh still refers to vertex 2 while only vertices 0 and 1 are left.
    m.set_vertices({{0, 0, 0}, {1, 1, 0}});
    EXPECT_FALSE(m.SubmeshDrawable(0));
    // A submesh that does not exist gets the same mild answers: not drawable, and an empty
    // triangle list.
    EXPECT_FALSE(m.SubmeshDrawable(5));
    EXPECT_TRUE(m.GetTriangles(5).empty());
    m.RecalculateNormals(); // must not read past the vertices
    // There is still one normal per vertex, although the only triangle can no longer be used.
    EXPECT_EQ(m.normals().size(), 2u);
}

TEST_F(MeshTest, NormalsPointOutOfClockwiseFacesAndBoundsHoldEveryVertex) {
    dg::Mesh m = Triangle(); // clockwise seen from -z
    // The edges from the first corner are (0,1,0) and (1,0,0); their cross product is (0,0,-1),
    // which is the normal expected at all three corners.
    m.RecalculateNormals();
    for (const auto& n : m.normals()) EXPECT_EQ(n, dg::Vector3(0, 0, -1));
    // Each vertex supplies at least one extreme: the first the lowest x and highest y, the second
    // the highest x and z and the lowest y, the third the lowest z. Leaving any of them out would
    // change the box.
    m.set_vertices({{-1, 2, 3}, {4, -5, 6}, {0, 0, -7}});
    m.RecalculateBounds();
    EXPECT_EQ(m.bounds().min(), dg::Vector3(-1, -5, -7));
    EXPECT_EQ(m.bounds().max(), dg::Vector3(4, 2, 6));
    dg::Mesh copy(m);
    EXPECT_NE(copy.uid(), m.uid()); // back ends cache by identity: a copy must not alias the original
    EXPECT_EQ(copy.vertices(), m.vertices());
}

TEST_F(MeshTest, PrimitivesHaveTheClassicSizesAndFaceOutwards) {
    struct Case {
        const char* name;
        dg::Vector3 size;
    };
    // Plane and Quad are flat, so their box has zero size along the axis they face.
    const Case cases[] = {{"Cube", {1, 1, 1}},     {"Sphere", {1, 1, 1}}, {"Capsule", {1, 2, 1}},
                          {"Cylinder", {1, 2, 1}}, {"Plane", {10, 0, 10}}, {"Quad", {1, 1, 0}}};
    for (const Case& c : cases) {
        auto m = dg::Mesh::Find(c.name);
        ASSERT_TRUE(m) << c.name;
        EXPECT_EQ(m->bounds().size(), c.size) << c.name;
        EXPECT_EQ(m->bounds().center, dg::Vector3()) << c.name;
        // These are ASSERTs because the winding check below indexes the normals with vertex
        // indices; a shorter list would be read past its end.
        ASSERT_EQ(m->normals().size(), m->vertices().size()) << c.name;
        ASSERT_EQ(m->uv().size(), m->vertices().size()) << c.name;
        const auto& t = m->GetTriangles(0);
        // Without this an empty mesh would pass the winding check, since its loop would never run.
        ASSERT_GT(t.size(), 0u) << c.name;
        // Every triangle is wound so that its face normal agrees with the normals of its corners.
        int wrong = 0;
        for (std::size_t i = 0; i < t.size(); i += 3) {
            const auto& v = m->vertices();
            const auto& n = m->normals();
            auto a = static_cast<std::size_t>(t[i]), b = static_cast<std::size_t>(t[i + 1]), d = static_cast<std::size_t>(t[i + 2]);
            // Only the sign of the dot product matters, so neither vector is normalised. On curved
            // shapes the corner normals differ from the face's, hence the sum of the three. A
            // triangle with no area gives 0 and counts as wrong.
            dg::Vector3 f = dg::Vector3::Cross(v[b] - v[a], v[d] - v[a]);
            if (dg::Vector3::Dot(f, n[a] + n[b] + n[d]) <= 0.f) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << c.name;
        EXPECT_EQ(dg::Mesh::Find(c.name), m) << c.name << ": primitives are shared";
    }
    // The quad faces -z, towards a camera looking down +z.
    for (const auto& n : dg::Mesh::Find("Quad")->normals()) EXPECT_EQ(n, dg::Vector3(0, 0, -1));
    for (const auto& n : dg::Mesh::Find("Plane")->normals()) EXPECT_EQ(n, dg::Vector3(0, 1, 0));
}

TEST_F(MeshTest, MeshAssetsLoadWithSubmeshesAndSkinningOrFailWithTheirPath) {
    testing_support::TempDir dir;
    // Two triangles share an edge but sit in separate submeshes, the second vertex is split evenly
    // between two bones, and "normals" is left out on purpose for the check further down.
    dir.Write("Meshes/Strip.json", R"({
      "vertices": [[0,0,0],[0,1,0],[1,0,0],[1,1,0]],
      "uv": [[0,0],[0,1],[1,0],[1,1]],
      "submeshes": [[0,1,2],[2,1,3]],
      "boneWeights": [{"bones":[0],"weights":[1]},{"bones":[0,1],"weights":[0.5,0.5]},{"bones":[1],"weights":[1]},{"bones":[1],"weights":[1]}],
      "bindposes": [[1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1], [1,0,0,0, 0,1,0,0, 0,0,1,0, -1,0,0,1]]
    })");
    struct Bad {
        const char* file;
        const char* text;
        const char* error;
    };
    // Each asset breaks one rule. BadIndex gives its indices under "triangles", where Strip uses
    // "submeshes", so both spellings are read.
    const Bad bad[] = {
        {"Meshes/NotJson", "{", "is not valid JSON"},
        {"Meshes/ShortUv", R"({"vertices": [[0,0,0]], "uv": [[0,0],[1,1]]})", "\"uv\" must have one entry per vertex"},
        {"Meshes/BadIndex", R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,1,5]})", "index 5 past the 3 vertices"},
        {"Meshes/BadVertex", R"({"vertices": [[0,0]]})", "\"vertices\"[0] must hold 3 numbers"},
        {"Meshes/BadWeights", R"({"vertices": [[0,0,0]], "boneWeights": [{"bones":[0,1,2,3,4],"weights":[1,0,0,0,0]}]})", "1 to 4 entries"},
    };
    // Assets are asked for without an extension, while the files on disk end in .json.
    for (const Bad& b : bad) dir.Write(std::string(b.file) + ".json", b.text);
    dg::Resources::SetAssetRoot(dir.path());

    auto m = dg::Mesh::Load("Meshes/Strip");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->subMeshCount(), 2);
    EXPECT_EQ(m->GetTriangles(1), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(m->boneWeights()[1].boneIndex1, 1);
    EXPECT_FLOAT_EQ(m->boneWeights()[1].weight1, 0.5f);
    // The matrix is listed column by column: the -1 is the thirteenth number, so it starts the
    // fourth column and reads back as row 0, column 3, the x translation.
    EXPECT_FLOAT_EQ(m->bindposes()[1](0, 3), -1.f);
    EXPECT_EQ(m->normals().size(), 4u) << "normals are made when the asset has none";
    EXPECT_EQ(dg::Mesh::Load("Meshes/Strip"), m) << "assets are cached";

    for (const Bad& b : bad) {
        log.Clear();
        EXPECT_FALSE(dg::Mesh::Load(b.file)) << b.file;
        // The path must be in the log as well as the reason, so that whoever wrote the asset can
        // tell which file to mend.
        EXPECT_TRUE(log.Contains(b.file) && log.Contains(b.error)) << b.file << ": " << (log.lines().empty() ? "" : log.lines().front());
    }
    log.Clear();
    // An absent file gives its own message, apart from those for files that exist but cannot be
    // used.
    EXPECT_FALSE(dg::Mesh::Load("Meshes/Absent"));
    EXPECT_TRUE(log.Contains("Meshes/Absent was not found"));
}

TEST_F(MeshTest, MeshFilterTakesPrimitivesOrAssetsFromFilesAndCopiesBeforeChanges) {
    auto t = dg::Template::FromJson(nlohmann::json::parse(R"({"name": "Crate", "components": [
        {"type": "MeshFilter", "primitive": "Cube"}],
        "children": [{"name": "Bad", "components": [{"type": "MeshFilter", "mesh": "Meshes/Missing"}]}]})"),
                                    "Prefab/Crate");
    // The child's missing mesh does not stop the crate from being built; the problem is collected
    // in the template's errors, under the child's name.
    dg::GameObject* crate = dg::Instantiate(t);
    ASSERT_TRUE(crate);
    auto* f = crate->GetComponent<dg::MeshFilter>();
    EXPECT_EQ(f->sharedMesh(), dg::Mesh::Primitive(dg::PrimitiveType::Cube));
    ASSERT_FALSE(t->errors().empty());
    EXPECT_NE(t->errors().front().find("Bad"), std::string::npos) << t->errors().front();
    EXPECT_NE(t->errors().front().find("no mesh \"Meshes/Missing\""), std::string::npos) << t->errors().front();

    // A clone shares the mesh; changing one filter's own mesh leaves the shared cube alone.
    dg::GameObject* clone = dg::Instantiate(crate);
    auto* g = clone->GetComponent<dg::MeshFilter>();
    EXPECT_EQ(g->sharedMesh(), f->sharedMesh());
    // The first mesh() call gives this filter a copy of its own and puts it in place of the shared
    // mesh, so `own` may be changed freely.
    dg::Mesh* own = g->mesh();
    own->set_vertices({});
    EXPECT_NE(g->sharedMesh(), f->sharedMesh());
    // A cube has 24 vertices, 4 for each of 6 faces, because corners are not shared between faces
    // with different normals. Had the emptied mesh been the shared one, this would be 0.
    EXPECT_EQ(dg::Mesh::Primitive(dg::PrimitiveType::Cube)->vertexCount(), 24);
    EXPECT_EQ(g->mesh(), own) << "the copy is made once";
}

} // namespace
