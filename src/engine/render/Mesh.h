#pragma once
// Geometry shared by renderers: vertex streams, triangle lists per submesh, skinning data and bounds.
// Meshes are shared (std::shared_ptr); a renderer that wants its own copy clones it (MeshFilter::mesh()).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector.h"
#include "engine/render/BoundsMath.h"

namespace dg {

// Up to four bones moving one vertex; weights are expected to sum to 1.
struct BoneWeight {
    int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
    float weight0 = 0, weight1 = 0, weight2 = 0, weight3 = 0;
    bool operator==(const BoneWeight&) const = default;
};

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class Mesh {
public:
    Mesh();
    explicit Mesh(std::string name);
    Mesh(const Mesh& other); // a copy with its own identity (back ends cache by uid)
    Mesh& operator=(const Mesh& other);

    std::string name;

    // Streams. Every non-empty stream other than vertices must have one entry per vertex; a stream of the
    // wrong length is refused with an error line (set vertices first).
    const std::vector<Vector3>& vertices() const { return vertices_; }
    void set_vertices(std::vector<Vector3> v);
    const std::vector<Vector3>& normals() const { return normals_; }
    void set_normals(std::vector<Vector3> v);
    const std::vector<Vector4>& tangents() const { return tangents_; }
    void set_tangents(std::vector<Vector4> v);
    const std::vector<Vector2>& uv() const { return uv_; }
    void set_uv(std::vector<Vector2> v);
    const std::vector<Vector2>& uv2() const { return uv2_; }
    void set_uv2(std::vector<Vector2> v);
    const std::vector<Color>& colors() const { return colors_; }
    void set_colors(std::vector<Color> v);
    const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
    void set_boneWeights(std::vector<BoneWeight> v);
    // One matrix per bone: the inverse of the bone's local-to-mesh matrix in the bind pose.
    const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
    void set_bindposes(std::vector<Matrix4x4> v) { bindposes_ = std::move(v); Touch(); }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // Triangles, three indices each, per submesh. Indices past the vertices or a count that is not a multiple
    // of three are refused with an error line.
    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    void set_subMeshCount(int count); // new submeshes start empty; extra ones are dropped
    const std::vector<int>& GetTriangles(int submesh) const; // empty for an unknown submesh
    void SetTriangles(std::vector<int> triangles, int submesh, bool calculateBounds = true);
    std::vector<int> triangles() const;          // every submesh, in order
    void set_triangles(std::vector<int> triangles); // makes the mesh a single submesh
    // False when a submesh's indices reach past the vertices (vertices shrank under old triangles):
    // draws skip such a submesh instead of reading past the streams.
    bool SubmeshDrawable(int submesh) const;

    const Bounds& bounds() const { return bounds_; }
    void set_bounds(const Bounds& b) { bounds_ = b; }
    void RecalculateBounds();
    void RecalculateNormals(); // area-weighted face normals, shared by vertices that share an index
    void RecalculateTangents();
    // Empties every stream and submesh (keeps the name).
    void Clear();

    // Identity and change counter: back ends re-upload a mesh whose version moved.
    std::uint64_t uid() const { return uid_; }
    std::uint32_t version() const { return version_; }
    // Moves whenever the submeshes or their triangles change (not the vertex streams): a back end sends a mesh's
    // triangles again only then.
    std::uint32_t trianglesVersion() const { return trianglesVersion_; }
    // A mesh rewritten every frame over the same triangles (a skinned pose): back ends light it as the detailed
    // body it comes from, whatever its vertex count. The mark belongs to this object and is not copied.
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }

    // A mesh asset (JSON under the asset root, e.g. "Meshes/Crate"), cached by path; null with an error line.
    static std::shared_ptr<Mesh> Load(std::string_view path);
    // A mesh asset from JSON text (tests, generated content); null with an error line naming `where`.
    static std::shared_ptr<Mesh> FromJson(const nlohmann::json& j, std::string_view where);
    // Procedural primitives, shared (clone before changing them).
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);
    // The form of a shared round primitive (sphere, capsule, cylinder) to draw while its round outline (the
    // unit diameter times the largest scale) stands `pixelsAcross` pixels across on screen: the same shape with
    // fewer segments the smaller it is, the full mesh while it is large. `m` itself for every other mesh (a
    // clone included).
    static const Mesh& PrimitiveDetailFor(const Mesh& m, float pixelsAcross);
    // "Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad", or else a mesh asset path.
    static std::shared_ptr<Mesh> Find(std::string_view nameOrPath);
    static void ClearCache();

private:
    void Touch() { ++version_; }
    void TouchTriangles() {
        ++trianglesVersion_;
        Touch();
    }
    bool CheckStream(std::size_t size, const char* what) const;
    std::vector<Vector3> vertices_, normals_;
    std::vector<Vector4> tangents_;
    std::vector<Vector2> uv_, uv2_;
    std::vector<Color> colors_;
    std::vector<BoneWeight> boneWeights_;
    std::vector<Matrix4x4> bindposes_;
    std::vector<std::vector<int>> submeshes_;
    std::vector<int> submeshLimit_; // largest index + 1 of each submesh
    Bounds bounds_;
    std::uint64_t uid_;
    std::uint32_t version_ = 0;
    std::uint32_t trianglesVersion_ = 0;
    bool dynamic_ = false;
};

// Scene files name a mesh by primitive ("Cube") or asset path; clones share it.
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static void Read(const nlohmann::json& v, std::shared_ptr<Mesh>& o, FieldReader& r);
    static void Copy(const std::shared_ptr<Mesh>& s, std::shared_ptr<Mesh>& d, const CloneMap&) { d = s; }
};

} // namespace dg
