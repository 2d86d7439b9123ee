/*
 * Holds mesh geometry, derives normals, tangents and bounds from it, and builds meshes from JSON
 * assets that are cached by path. Vertices have to be set first, because the setters for the other
 * per-vertex streams and for triangles check against the current vertex count and refuse what does
 * not fit. Accepted stream and triangle changes move the version counters that back ends watch.
 * Loading runs from Find through Load to FromJson, which checks the data itself and returns null
 * on the first error, so a half-filled mesh never reaches the cache.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <map>

#include "engine/core/Log.h"
#include "engine/render/AssetJson.h"
#include "engine/resources/Resources.h"

namespace dg {
namespace {

// The atomic increment gives each mesh a distinct number even when meshes are built on several
// threads. Counting starts at 1, so 0 is not handed out.
std::uint64_t NextUid() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// The map is allocated once and never freed, so it stays usable while other statics are destroyed
// at exit. std::less<> lets Load look up a string_view without building a std::string first.
std::map<std::string, std::shared_ptr<Mesh>, std::less<>>& Cache() {
    static auto* cache = new std::map<std::string, std::shared_ptr<Mesh>, std::less<>>();
    return *cache;
}

// The registration is a side effect of initialising this constant at start-up; the value itself is
// not read. The lambda reaches the map through Cache(), so it does not depend on the order of
// static initialisation.
[[maybe_unused]] const bool kPrunable = Resources::AddUnloader([] { return Resources::PruneUnused(Cache()); });

// The length must match n exactly. On a false return, out may already hold the numbers that came
// before the bad one, so callers have to discard it.
bool ReadFloats(const nlohmann::json& v, float* out, int n) {
    if (!v.is_array() || static_cast<int>(v.size()) != n) return false;
    for (int i = 0; i < n; ++i) {
        if (!v[static_cast<std::size_t>(i)].is_number()) return false;
        out[i] = v[static_cast<std::size_t>(i)].get<float>();
    }
    return true;
}

// A missing key counts as success and leaves out empty, which is how optional streams work; a key
// that is present but is not a list is an error. T must be laid out as N consecutive floats, since
// each element is filled through a float pointer.
template <class T, int N>
bool ReadList(const nlohmann::json& j, const char* key, std::vector<T>& out, std::string& error) {
    if (!j.contains(key)) return true;
    const auto& list = j[key];
    if (!list.is_array()) {
        error = std::string("\"") + key + "\" must be a list";
        return false;
    }
    out.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!ReadFloats(list[i], reinterpret_cast<float*>(&out[i]), N)) {
            error = std::string("\"") + key + "\"[" + std::to_string(i) + "] must hold " + std::to_string(N) + " numbers";
            return false;
        }
    }
    return true;
}

bool ReadIndices(const nlohmann::json& v, std::vector<int>& out) {
    if (!v.is_array()) return false;
    out.clear();
    out.reserve(v.size());
    for (auto& e : v) {
        // A number written as 3.0 is stored as floating point and is refused here, even though its
        // value is whole.
        if (!e.is_number_integer()) return false;
        auto i = e.get<std::int64_t>();
        // The range is checked in 64 bits before narrowing to int. An unsigned value too large for
        // int64 turns negative in the conversion and is refused as well.
        if (i < 0 || i > 0x7fffffff) return false;
        out.push_back(static_cast<int>(i));
    }
    return true;
}

} // namespace

Mesh::Mesh() : uid_(NextUid()) {}
Mesh::Mesh(std::string n) : name(std::move(n)), uid_(NextUid()) {}

// The version counters and the dynamic mark are left at their defaults. That is sound because the
// copy has a new uid, so nothing can have been cached for it yet.
Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices_(o.vertices_), normals_(o.normals_), tangents_(o.tangents_), uv_(o.uv_), uv2_(o.uv2_),
      colors_(o.colors_), boneWeights_(o.boneWeights_), bindposes_(o.bindposes_), submeshes_(o.submeshes_),
      submeshLimit_(o.submeshLimit_), bounds_(o.bounds_), uid_(NextUid()) {}

// The uid stays the same, since this is still the same object to a back end. Its counters
// therefore have to move forward rather than be copied from o: a copied value could equal one
// already uploaded and hide the change.
Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    name = o.name;
    vertices_ = o.vertices_;
    normals_ = o.normals_;
    tangents_ = o.tangents_;
    uv_ = o.uv_;
    uv2_ = o.uv2_;
    colors_ = o.colors_;
    boneWeights_ = o.boneWeights_;
    bindposes_ = o.bindposes_;
    submeshes_ = o.submeshes_;
    submeshLimit_ = o.submeshLimit_;
    bounds_ = o.bounds_;
    TouchTriangles();
    return *this;
}

bool Mesh::CheckStream(std::size_t size, const char* what) const {
    // An empty stream passes for any vertex count, which is how a caller removes a stream.
    if (size == 0 || size == vertices_.size()) return true;
    Debug::LogError("Mesh \"" + name + "\": " + what + " has " + std::to_string(size) + " entries for " +
                    std::to_string(vertices_.size()) + " vertices; refused");
    return false;
}

// Leaves the other streams, the triangles and the bounds as they are. Callers that change the
// extent need RecalculateBounds, and triangles that now reach too far are caught by
// SubmeshDrawable.
void Mesh::set_vertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    Touch();
}
void Mesh::set_normals(std::vector<Vector3> v) {
    if (CheckStream(v.size(), "normals")) { normals_ = std::move(v); Touch(); }
}
void Mesh::set_tangents(std::vector<Vector4> v) {
    if (CheckStream(v.size(), "tangents")) { tangents_ = std::move(v); Touch(); }
}
void Mesh::set_uv(std::vector<Vector2> v) {
    if (CheckStream(v.size(), "uv")) { uv_ = std::move(v); Touch(); }
}
void Mesh::set_uv2(std::vector<Vector2> v) {
    if (CheckStream(v.size(), "uv2")) { uv2_ = std::move(v); Touch(); }
}
void Mesh::set_colors(std::vector<Color> v) {
    if (CheckStream(v.size(), "colors")) { colors_ = std::move(v); Touch(); }
}
void Mesh::set_boneWeights(std::vector<BoneWeight> v) {
    if (CheckStream(v.size(), "boneWeights")) { boneWeights_ = std::move(v); Touch(); }
}

// submeshes_ and submeshLimit_ must keep the same length, as both are indexed by submesh number. A
// new submesh gets limit 0, which suits an empty list.
void Mesh::set_subMeshCount(int count) {
    if (count < 0) count = 0;
    submeshes_.resize(static_cast<std::size_t>(count));
    submeshLimit_.resize(static_cast<std::size_t>(count), 0);
    TouchTriangles();
}

const std::vector<int>& Mesh::GetTriangles(int submesh) const {
    static const std::vector<int> empty;
    if (submesh < 0 || submesh >= subMeshCount()) return empty;
    return submeshes_[static_cast<std::size_t>(submesh)];
}

// All checks run before anything is stored, so a refused call leaves the mesh and its counters
// untouched. An empty list is valid and empties the submesh.
void Mesh::SetTriangles(std::vector<int> tris, int submesh, bool calculateBounds) {
    if (submesh < 0) {
        Debug::LogError("Mesh \"" + name + "\": submesh " + std::to_string(submesh) + " does not exist");
        return;
    }
    if (tris.size() % 3 != 0) {
        Debug::LogError("Mesh \"" + name + "\": " + std::to_string(tris.size()) +
                        " triangle indices are not a multiple of 3; refused");
        return;
    }
    int limit = 0;
    for (int i : tris) {
        if (i < 0 || i >= vertexCount()) {
            Debug::LogError("Mesh \"" + name + "\": triangle index " + std::to_string(i) + " is outside the " +
                            std::to_string(vertexCount()) + " vertices; refused");
            return;
        }
        // Keeping the largest index plus one lets SubmeshDrawable answer without a scan. For
        // indices 0 1 2 2 1 3 the limit is 4, so the submesh needs at least four vertices.
        limit = std::max(limit, i + 1);
    }
    // Writing past the end grows the mesh: setting submesh 2 on a mesh with one submesh also
    // creates an empty submesh 1.
    if (submesh >= subMeshCount()) set_subMeshCount(submesh + 1);
    submeshes_[static_cast<std::size_t>(submesh)] = std::move(tris);
    submeshLimit_[static_cast<std::size_t>(submesh)] = limit;
    if (calculateBounds) RecalculateBounds();
    TouchTriangles();
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (auto& s : submeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

void Mesh::set_triangles(std::vector<int> tris) {
    // SetTriangles reports a refusal only by leaving the submesh as it was. The old lists are
    // saved and submesh 0 is emptied first, so that a refusal can be recognised afterwards.
    std::vector<std::vector<int>> saved = submeshes_;
    std::vector<int> savedLimit = submeshLimit_;
    submeshes_.assign(1, {});
    submeshLimit_.assign(1, 0);
    // The size is taken before the move, because tris can't be relied on afterwards. It tells a
    // refused list from one that was empty to begin with, which is accepted and leaves one empty
    // submesh.
    std::size_t before = tris.size();
    SetTriangles(std::move(tris), 0, true);
    if (before > 0 && submeshes_[0].empty()) { // refused: keep what was there
        submeshes_ = std::move(saved);
        submeshLimit_ = std::move(savedLimit);
    }
}

bool Mesh::SubmeshDrawable(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount()) return false;
    // With a limit of 24, shrinking the vertices to 8 makes this false; setting 24 or more again
    // makes it true without resending the triangles.
    return submeshLimit_[static_cast<std::size_t>(submesh)] <= vertexCount();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from the first vertex rather than from zero keeps the origin out of the box when
    // the mesh lies away from it.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size());
    for (int s = 0; s < subMeshCount(); ++s) {
        // The stored indices may be stale after the vertices shrank; without this check the reads
        // below would run past vertices_ and n.
        if (!SubmeshDrawable(s)) continue;
        const auto& t = submeshes_[static_cast<std::size_t>(s)];
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            const Vector3& a = vertices_[static_cast<std::size_t>(t[i])];
            const Vector3& b = vertices_[static_cast<std::size_t>(t[i + 1])];
            const Vector3& c = vertices_[static_cast<std::size_t>(t[i + 2])];
            // Clockwise triangles face the viewer, so (b - a) x (c - a) points out of the front face in a
            // left-handed world.
            Vector3 f = Vector3::Cross(b - a, c - a);
            // The cross product is added unnormalised. Its length is twice the triangle's area, so
            // larger faces pull the shared normal harder: right-angled legs of 2 and 2 add a
            // vector of length 4, legs of 1 and 1 add length 1.
            for (int k = 0; k < 3; ++k) n[static_cast<std::size_t>(t[i + static_cast<std::size_t>(k)])] += f;
        }
    }
    for (auto& v : n) v = v.normalized();
    normals_ = std::move(n);
    Touch();
}

// Needs current normals and uv, so call it after RecalculateNormals. It sums each triangle's
// texture directions on its corners, then makes one unit tangent per vertex, with the handedness
// in w.
void Mesh::RecalculateTangents() {
    std::size_t count = vertices_.size();
    if (uv_.size() != count || normals_.size() != count) {
        Debug::LogError("Mesh \"" + name + "\": tangents need normals and uv for every vertex");
        return;
    }
    std::vector<Vector3> tan(count), bit(count);
    for (int s = 0; s < subMeshCount(); ++s) {
        if (!SubmeshDrawable(s)) continue;
        const auto& t = submeshes_[static_cast<std::size_t>(s)];
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            auto i0 = static_cast<std::size_t>(t[i]), i1 = static_cast<std::size_t>(t[i + 1]),
                 i2 = static_cast<std::size_t>(t[i + 2]);
            Vector3 e1 = vertices_[i1] - vertices_[i0], e2 = vertices_[i2] - vertices_[i0];
            Vector2 d1 = uv_[i1] - uv_[i0], d2 = uv_[i2] - uv_[i0];
            // Solves e1 = d1.x * S + d1.y * T and e2 = d2.x * S + d2.y * T for S and T, the
            // position change per unit of u and of v. With e1 = (2,0,0), e2 = (0,2,0), d1 = (1,0),
            // d2 = (0,1), det is 1, sdir is (2,0,0) and tdir is (0,2,0).
            float det = d1.x * d2.y - d2.x * d1.y;
            if (!(std::fabs(det) >= 1e-12f)) continue; // degenerate (or NaN) mapping: no gradient to take
            float r = 1.f / det;
            Vector3 sdir = (e1 * d2.y - e2 * d1.y) * r;
            Vector3 tdir = (e2 * d1.x - e1 * d2.x) * r;
            // One infinite or NaN component makes the whole sum non-finite, so a single test
            // covers all six. Letting such a triangle through would spoil the tangents of every
            // vertex it touches.
            if (!std::isfinite(sdir.x + sdir.y + sdir.z + tdir.x + tdir.y + tdir.z)) continue;
            for (auto k : {i0, i1, i2}) { tan[k] += sdir; bit[k] += tdir; }
        }
    }
    std::vector<Vector4> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        Vector3 n = normals_[i];
        // Removes the part of the summed direction that runs along the normal, so the tangent lies
        // across it.
        Vector3 t = (tan[i] - n * Vector3::Dot(n, tan[i])).normalized();
        // A vertex whose every triangle has a degenerate texture mapping (or whose gradient runs along the
        // normal) has no tangent of its own: any unit vector across the normal keeps the shading finite.
        if (t == Vector3()) t = Vector3::Cross(n, std::fabs(n.x) < 0.9f ? Vector3::right() : Vector3::up()).normalized();
        // Reached when the cross product gave nothing either, as with a zero normal.
        if (t == Vector3()) t = Vector3::right();
        // w records whether the texture is mirrored. For normal (0,0,1) and v running along +y, a
        // tangent of (1,0,0) gives 1, while a flipped u gives (-1,0,0) and so -1. A zero bitangent
        // sum counts as 1.
        float w = Vector3::Dot(Vector3::Cross(n, t), bit[i]) < 0.f ? -1.f : 1.f;
        out[i] = Vector4(t.x, t.y, t.z, w);
    }
    tangents_ = std::move(out);
    Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    uv_.clear();
    uv2_.clear();
    colors_.clear();
    boneWeights_.clear();
    bindposes_.clear();
    submeshes_.clear();
    submeshLimit_.clear();
    bounds_ = Bounds();
    TouchTriangles();
}

std::shared_ptr<Mesh> Mesh::FromJson(const nlohmann::json& j, std::string_view where) {
    auto fail = [&](const std::string& what) -> std::shared_ptr<Mesh> {
        Debug::LogError("Mesh " + std::string(where) + ": " + what);
        return nullptr;
    };
    if (!j.is_object()) return fail("expected a JSON object");
    auto m = std::make_shared<Mesh>(j.value("name", std::string(where)));
    std::string error;
    std::vector<Vector3> v, n;
    std::vector<Vector4> t;
    std::vector<Vector2> uv, uv2;
    std::vector<Color> c;
    if (!ReadList<Vector3, 3>(j, "vertices", v, error) || !ReadList<Vector3, 3>(j, "normals", n, error) ||
        !ReadList<Vector4, 4>(j, "tangents", t, error) || !ReadList<Vector2, 2>(j, "uv", uv, error) ||
        !ReadList<Vector2, 2>(j, "uv2", uv2, error) || !ReadList<Color, 4>(j, "colors", c, error)) {
        return fail(error);
    }
    // Checked here because the setters would only log and drop a stream of the wrong length, while
    // an asset with such a stream has to fail as a whole.
    for (auto [size, what] : {std::pair{n.size(), "normals"}, {t.size(), "tangents"}, {uv.size(), "uv"},
                              {uv2.size(), "uv2"}, {c.size(), "colors"}}) {
        if (size != 0 && size != v.size()) return fail(std::string("\"") + what + "\" must have one entry per vertex");
    }
    m->set_vertices(std::move(v));
    m->set_normals(std::move(n));
    m->set_tangents(std::move(t));
    m->set_uv(std::move(uv));
    m->set_uv2(std::move(uv2));
    m->set_colors(std::move(c));

    std::vector<std::vector<int>> subs;
    // "submeshes" wins when both keys are present, and "triangles" is then ignored. With neither,
    // the mesh has vertices but no submeshes.
    if (j.contains("submeshes")) {
        if (!j["submeshes"].is_array()) return fail("\"submeshes\" must be a list of index lists");
        for (auto& s : j["submeshes"]) {
            std::vector<int> tris;
            if (!ReadIndices(s, tris)) return fail("\"submeshes\" must hold lists of non-negative integers");
            subs.push_back(std::move(tris));
        }
    } else if (j.contains("triangles")) {
        std::vector<int> tris;
        if (!ReadIndices(j["triangles"], tris)) return fail("\"triangles\" must be a list of non-negative integers");
        subs.push_back(std::move(tris));
    }
    // Repeats the checks of SetTriangles so that a bad list fails the load instead of being
    // skipped. Negative indices were already refused by ReadIndices. Bounds are left to the single
    // pass at the end.
    for (std::size_t s = 0; s < subs.size(); ++s) {
        if (subs[s].size() % 3 != 0) return fail("submesh " + std::to_string(s) + " is not a list of triangles");
        for (int i : subs[s]) {
            if (i >= m->vertexCount()) return fail("submesh " + std::to_string(s) + " has index " + std::to_string(i) +
                                                   " past the " + std::to_string(m->vertexCount()) + " vertices");
        }
        m->SetTriangles(std::move(subs[s]), static_cast<int>(s), false);
    }

    if (j.contains("boneWeights")) {
        const auto& list = j["boneWeights"];
        if (!list.is_array() || list.size() != static_cast<std::size_t>(m->vertexCount()))
            return fail("\"boneWeights\" must have one entry per vertex");
        std::vector<BoneWeight> weights(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& e = list[i];
            std::vector<int> bones;
            float w[4] = {0, 0, 0, 0};
            if (!e.is_object() || !e.contains("bones") || !ReadIndices(e["bones"], bones) || bones.empty() ||
                bones.size() > 4 || !e.contains("weights") || !e["weights"].is_array() ||
                e["weights"].size() != bones.size()) {
                return fail("\"boneWeights\"[" + std::to_string(i) + "] must be {\"bones\": [...], \"weights\": [...]} with 1 to 4 entries");
            }
            for (std::size_t k = 0; k < bones.size(); ++k) {
                if (!e["weights"][k].is_number()) return fail("\"boneWeights\"[" + std::to_string(i) + "]: weights must be numbers");
                w[k] = e["weights"][k].get<float>();
            }
            // Unused slots become bone 0 with weight 0. Bones 7 and 2 with weights 0.75 and 0.25
            // are stored as 7, 2, 0, 0 and 0.75, 0.25, 0, 0; the weights are not rescaled.
            bones.resize(4, 0);
            weights[i] = BoneWeight{bones[0], bones[1], bones[2], bones[3], w[0], w[1], w[2], w[3]};
        }
        m->set_boneWeights(std::move(weights));
    }
    if (j.contains("bindposes")) {
        const auto& list = j["bindposes"];
        if (!list.is_array()) return fail("\"bindposes\" must be a list of 16-number matrices");
        std::vector<Matrix4x4> poses(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!ReadFloats(list[i], poses[i].m.data(), 16))
                return fail("\"bindposes\"[" + std::to_string(i) + "] must hold 16 numbers (column-major)");
        }
        m->set_bindposes(std::move(poses));
    }
    // Normals given in the asset are kept. This has to come after the triangles are set, since
    // they are what the normals are computed from.
    if (m->normals().empty() && m->subMeshCount() > 0) m->RecalculateNormals();
    m->RecalculateBounds();
    return m;
}

// Callers with the same path get the same object, so a change made through one pointer is seen by
// all. A failed load is not cached, and the next call tries again.
std::shared_ptr<Mesh> Mesh::Load(std::string_view path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto j = LoadAssetJson(path, "Mesh asset");
    if (!j) return nullptr;
    auto m = FromJson(*j, path);
    if (m) cache.emplace(std::string(path), m);
    return m;
}

std::shared_ptr<Mesh> Mesh::Find(std::string_view nameOrPath) {
    static const std::pair<const char*, PrimitiveType> names[] = {
        {"Cube", PrimitiveType::Cube},         {"Sphere", PrimitiveType::Sphere}, {"Capsule", PrimitiveType::Capsule},
        {"Cylinder", PrimitiveType::Cylinder}, {"Plane", PrimitiveType::Plane},   {"Quad", PrimitiveType::Quad}};
    // Primitive names are compared first and with exact case, so an asset whose path is just
    // "Cube" can't be reached through here.
    for (auto& [n, t] : names) if (nameOrPath == n) return Primitive(t);
    return Load(nameOrPath);
}

// Only the cache's references go. Meshes still held elsewhere live on, and a later Load of the
// same path builds a separate object with a new uid.
void Mesh::ClearCache() { Cache().clear(); }

// A JSON null clears the field, whereas a wrong type or an unknown mesh reports an error and
// leaves the previous mesh in place.
void FieldCodec<std::shared_ptr<Mesh>>::Read(const nlohmann::json& v, std::shared_ptr<Mesh>& o, FieldReader& r) {
    if (v.is_null()) { o.reset(); return; }
    if (!v.is_string()) { r.Error("expected a primitive name or a mesh asset path"); return; }
    auto m = Mesh::Find(v.get<std::string>());
    if (!m) { r.Error("no mesh \"" + v.get<std::string>() + "\""); return; }
    o = std::move(m);
}

} // namespace dg
