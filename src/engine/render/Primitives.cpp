// Procedural primitives with the classic engines' sizes: a unit cube, a sphere of diameter 1, a capsule and a
// cylinder 2 high and 1 across (along y), a 10x10 plane facing up and a unit quad facing -z. Round shapes use
// 16 segments around (sphere: 10 rings, 288 triangles): software GL draws at most a few hundred thousand
// triangles a frame at 60 frames a second, and a scene holds thousands of these. Each round shape also has
// coarser forms of 12, 8, 6 and 4 segments that renderers draw while it is small on screen, each chosen where
// its outline strays at most about a pixel from the true circle.
#include <cmath>
#include <map>

#include "engine/render/Mesh.h"

namespace dg {
namespace {

constexpr float kPi = 3.14159265358979f;

struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;

    int Add(Vector3 p, Vector3 normal, Vector2 tex) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(tex);
        return static_cast<int>(v.size()) - 1;
    }
    // Adds a triangle wound clockwise as seen from outside, whatever order the corners come in.
    void Tri(int a, int b, int c) {
        if (a == b || b == c || a == c) return;
        Vector3 f = Vector3::Cross(v[static_cast<std::size_t>(b)] - v[static_cast<std::size_t>(a)],
                                   v[static_cast<std::size_t>(c)] - v[static_cast<std::size_t>(a)]);
        if (f.sqrMagnitude() < 1e-14f) return; // a sliver at a pole
        Vector3 outward = n[static_cast<std::size_t>(a)] + n[static_cast<std::size_t>(b)] + n[static_cast<std::size_t>(c)];
        if (Vector3::Dot(f, outward) < 0.f) std::swap(b, c);
        t.insert(t.end(), {a, b, c});
    }
    void QuadTris(int a, int b, int c, int d) { // a b / c d corners of a grid cell
        Tri(a, b, d);
        Tri(a, d, c);
    }
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto m = std::make_shared<Mesh>(name);
        m->set_vertices(std::move(v));
        m->set_normals(std::move(n));
        m->set_uv(std::move(uv));
        m->SetTriangles(std::move(t), 0, true);
        m->RecalculateTangents();
        return m;
    }
};

std::shared_ptr<Mesh> Cube() {
    Builder b;
    struct Face { Vector3 n, u, w; };
    const Face faces[] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                          {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                          {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
    for (const Face& f : faces) {
        int i[4];
        for (int k = 0; k < 4; ++k) {
            float su = (k & 1) ? 0.5f : -0.5f, sv = (k & 2) ? 0.5f : -0.5f;
            i[k] = b.Add(f.n * 0.5f + f.u * su + f.w * sv, f.n, {su + 0.5f, sv + 0.5f});
        }
        b.QuadTris(i[2], i[3], i[0], i[1]);
    }
    return b.Finish("Cube");
}

// Rows of a lathe from the top pole down: each row is (height, radius, normal y, normal radial scale, v).
struct LatheRow { float y, r, ny, nr, v; };

// `onePole`: a row of radius 0 is one vertex (u 0.5) rather than one per segment. The coarse forms take it:
// a third to a half of a small sphere's vertices sat at its poles, and a software renderer shades every one,
// while the texture's pinch at the pole is lost in a few pixels anyway.
void Lathe(Builder& b, const std::vector<LatheRow>& rows, int segments, bool onePole = false) {
    std::vector<int> prev;
    for (const LatheRow& row : rows) {
        std::vector<int> cur;
        if (onePole && std::fabs(row.r) < 1e-6f) {
            cur.assign(static_cast<std::size_t>(segments) + 1, b.Add({0.f, row.y, 0.f}, {0.f, row.ny, 0.f}, {0.5f, row.v}));
        } else {
            for (int j = 0; j <= segments; ++j) {
                float phi = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
                float c = std::cos(phi), s = std::sin(phi);
                cur.push_back(b.Add({row.r * c, row.y, row.r * s}, Vector3(row.nr * c, row.ny, row.nr * s).normalized(),
                                    {static_cast<float>(j) / static_cast<float>(segments), row.v}));
            }
        }
        if (!prev.empty()) {
            for (int j = 0; j < segments; ++j) {
                auto k = static_cast<std::size_t>(j);
                b.QuadTris(prev[k], prev[k + 1], cur[k], cur[k + 1]);
            }
        }
        prev = std::move(cur);
    }
}

std::shared_ptr<Mesh> Sphere(int rings, int segments, bool onePole = false) {
    Builder b;
    std::vector<LatheRow> rows;
    for (int i = 0; i <= rings; ++i) {
        float th = kPi * static_cast<float>(i) / static_cast<float>(rings);
        rows.push_back({0.5f * std::cos(th), 0.5f * std::sin(th), std::cos(th), std::sin(th),
                        1.f - static_cast<float>(i) / static_cast<float>(rings)});
    }
    Lathe(b, rows, segments, onePole);
    return b.Finish("Sphere");
}

// `half`: rings in each cap.
std::shared_ptr<Mesh> Capsule(int half, int segments, bool onePole = false) {
    Builder b;
    std::vector<LatheRow> rows;
    for (int i = 0; i <= half; ++i) { // top cap, pole to equator, lifted by 0.5
        float th = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(half);
        float y = 0.5f + 0.5f * std::cos(th);
        rows.push_back({y, 0.5f * std::sin(th), std::cos(th), std::sin(th), (y + 1.f) * 0.5f});
    }
    for (int i = 0; i <= half; ++i) { // bottom cap, equator to pole, lowered by 0.5
        float th = 0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(half);
        float y = -0.5f + 0.5f * std::cos(th);
        rows.push_back({y, 0.5f * std::sin(th), std::cos(th), std::sin(th), (y + 1.f) * 0.5f});
    }
    Lathe(b, rows, segments, onePole);
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> Cylinder(int segments) {
    Builder b;
    Lathe(b, {{1.f, 0.5f, 0.f, 1.f, 1.f}, {-1.f, 0.5f, 0.f, 1.f, 0.f}}, segments);
    for (float side : {1.f, -1.f}) {
        int centre = b.Add({0, side, 0}, {0, side, 0}, {0.5f, 0.5f});
        int first = -1, last = -1;
        for (int j = 0; j <= segments; ++j) {
            float phi = 2.f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            float c = std::cos(phi), s = std::sin(phi);
            int k = b.Add({0.5f * c, side, 0.5f * s}, {0, side, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
            if (first >= 0) b.Tri(centre, last, k);
            else first = k;
            last = k;
        }
    }
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Plane() {
    Builder b;
    const int cells = 10;
    std::vector<int> grid;
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            float fx = static_cast<float>(x) / cells, fz = static_cast<float>(z) / cells;
            grid.push_back(b.Add({5.f - 10.f * fx, 0.f, 5.f - 10.f * fz}, {0, 1, 0}, {fx, fz}));
        }
    }
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            auto i = static_cast<std::size_t>(z * (cells + 1) + x);
            b.QuadTris(grid[i], grid[i + 1], grid[i + cells + 1], grid[i + cells + 2]);
        }
    }
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> Quad() {
    Builder b;
    int a = b.Add({-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 0});
    int c = b.Add({0.5f, -0.5f, 0}, {0, 0, -1}, {1, 0});
    int d = b.Add({-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 1});
    int e = b.Add({0.5f, 0.5f, 0}, {0, 0, -1}, {1, 1});
    b.t = {a, d, c, c, d, e};
    return b.Finish("Quad");
}

// One form of a round primitive, drawn while its round outline stands at least `fromPixels` across.
struct DetailLevel {
    float fromPixels;
    std::shared_ptr<Mesh> mesh;
};

// An n-gon inscribed in a circle d pixels across strays from it by (d / 2)(1 - cos(pi / n)) at the middle of
// each edge. The thresholds keep that near a pixel: 12 segments from 64 px down to 32 (1.1 px), 8 down to 18
// (1.2 px), 6 down to 8 (1.2 px), 4 below (1.2 px at 8). The rings along the profile are no further apart than
// the segments (a sphere's half circle has half as many), so the outline seen from the side strays no further.
constexpr float kTwelveFrom = 64.f, kEightFrom = 32.f, kSixFrom = 18.f, kFourFrom = 8.f;

struct PrimitiveCache {
    std::map<PrimitiveType, std::shared_ptr<Mesh>> full;
    // Finest first, the full mesh leading; by the full mesh's uid.
    std::map<std::uint64_t, std::vector<DetailLevel>> levels;
};
PrimitiveCache& Primitives() {
    static auto* cache = new PrimitiveCache();
    return *cache;
}

std::vector<DetailLevel> LevelsOf(PrimitiveType type, const std::shared_ptr<Mesh>& full) {
    switch (type) {
    case PrimitiveType::Sphere:
        return {{kTwelveFrom, full}, {kEightFrom, Sphere(6, 12, true)}, {kSixFrom, Sphere(4, 8, true)},
                {kFourFrom, Sphere(3, 6, true)}, {0.f, Sphere(2, 4, true)}};
    case PrimitiveType::Capsule:
        return {{kTwelveFrom, full}, {kEightFrom, Capsule(3, 12, true)}, {kSixFrom, Capsule(2, 8, true)},
                {kFourFrom, Capsule(2, 6, true)}, {0.f, Capsule(1, 4, true)}};
    case PrimitiveType::Cylinder:
        return {{kTwelveFrom, full}, {kEightFrom, Cylinder(12)}, {kSixFrom, Cylinder(8)}, {kFourFrom, Cylinder(6)},
                {0.f, Cylinder(4)}};
    default: return {};
    }
}

} // namespace

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
    PrimitiveCache& c = Primitives();
    auto& slot = c.full[type];
    if (!slot) {
        switch (type) {
        case PrimitiveType::Cube: slot = Cube(); break;
        case PrimitiveType::Sphere: slot = Sphere(10, 16); break;
        case PrimitiveType::Capsule: slot = Capsule(5, 16); break;
        case PrimitiveType::Cylinder: slot = Cylinder(16); break;
        case PrimitiveType::Plane: slot = Plane(); break;
        case PrimitiveType::Quad: slot = Quad(); break;
        }
        if (auto levels = LevelsOf(type, slot); !levels.empty()) c.levels[slot->uid()] = std::move(levels);
    }
    return slot;
}

const Mesh& Mesh::PrimitiveDetailFor(const Mesh& m, float pixelsAcross) {
    const PrimitiveCache& c = Primitives();
    auto it = c.levels.find(m.uid());
    if (it == c.levels.end()) return m;
    // A NaN size (a broken transform) compares false everywhere and ends on the coarsest form.
    for (const DetailLevel& l : it->second) {
        if (pixelsAcross >= l.fromPixels) return *l.mesh;
    }
    return *it->second.back().mesh;
}

} // namespace dg
