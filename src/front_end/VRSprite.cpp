/*
 * Builds a mesh for a sprite and feeds its renderer through a property block. OnEnable and apply()
 * only raise a flag; the next Update calls applyImmediately, which finds or adds the renderer and
 * filter, picks a shape builder by drawType and then sends texture, rectangle, tint and sorting
 * order. The built meshes carry coordinates from 0 to 1 across the picture, and the scale and
 * offset vector maps them into the sprite's rectangle of the texture. A circle takes two steps:
 * its builder supplies the mesh, and updateCircle fills in the fan.
 */
#include "front_end/VRSprite.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/util/Numbers.h"
#include "foundation/CDebug.h"

namespace KelProject {

void VRSprite::Describe(dg::Fields& f) {
    f.Field("color",         &VRSprite::color);
    f.Field("sprite",        &VRSprite::sprite);
    f.Field("refMesh",       &VRSprite::refMesh);
    f.Field("sortingOrder",  &VRSprite::sortingOrder);
    f.Field("drawType",      &VRSprite::drawType);
    f.Field("fill",          &VRSprite::fill);
    f.Field("size",          &VRSprite::size);
    f.Field("pivot",         &VRSprite::pivot);
    f.Field("vecProperty",   &VRSprite::vecProperty);
    f.Field("colorProperty", &VRSprite::colorProperty);
    f.Field("meshRenderer",  &VRSprite::meshRenderer);
    f.Field("meshFilter",    &VRSprite::meshFilter);
}

DG_REGISTER_COMPONENT(VRSprite);

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;

// As the classic engines print them in log lines: one decimal for vectors, two for rectangles.
std::string VectorText(dg::Vector4 v) {
    return "(" + dg::FormatFixed(v.x, 1) + ", " + dg::FormatFixed(v.y, 1) + ", " + dg::FormatFixed(v.z, 1) + ", " +
           dg::FormatFixed(v.w, 1) + ")";
}

std::string RectText(const dg::Rect& r) {
    return "(x:" + dg::FormatFixed(r.x, 2) + ", y:" + dg::FormatFixed(r.y, 2) + ", width:" +
           dg::FormatFixed(r.width, 2) + ", height:" + dg::FormatFixed(r.height, 2) + ")";
}

} // namespace

void VRSprite::OnEnable() { apply(); }

void VRSprite::Update() {
    // The rebuild comes before the circle step, so a new circle mesh gets its fan in the same
    // frame.
    if (bApply) {
        applyImmediately();
        // The request is dropped even when applyImmediately turned it away, so a sprite or size
        // set later needs another apply().
        bApply = false;
    }
    if (drawType == DrawType::Circle) updateCircle();
}

void VRSprite::applyImmediately() {
    // `!(x > 0)` also turns a NaN size away.
    if (!(size.x > 0.f) || !(size.y > 0.f) || !sprite) return;
    dg::GameObject* go = gameObject();
    // An assigned renderer comes first, then one already on the object; one is added only when
    // both are lacking. The filter follows the same order.
    if (!meshRenderer) {
        meshRenderer = go->GetComponent<dg::MeshRenderer>();
        if (!meshRenderer) meshRenderer = go->AddComponent<dg::MeshRenderer>();
    }
    if (!meshFilter) {
        meshFilter = go->GetComponent<dg::MeshFilter>();
        if (!meshFilter) meshFilter = go->AddComponent<dg::MeshFilter>();
    }
    if (!block) block.emplace();
    const dg::Rect rect = sprite->textureRect();
    // The block outlives a build, so it is emptied first; otherwise a value under a property name
    // that has since changed would stay in it.
    block->Clear();
    switch (drawType) {
    case DrawType::Circle: CreateCircleMesh(); break;
    case DrawType::NineScale: CreateSlicedMesh(sprite->border(), rect, sprite->pixelsPerUnit()); break;
    case DrawType::Sprite: {
        // A picture without area has no aspect to keep; it gets no quad rather than a division by zero.
        if (!(rect.width > 0.f) || !(rect.height > 0.f)) break;
        // The quad touches the tighter side of `size`. With size 2 by 1, a 400 by 100 picture has
        // aspect 4, above 2, and becomes 2 by 0.5; a 100 by 100 picture becomes 1 by 1.
        float aspect = rect.width / rect.height;
        dg::Vector2 quad = aspect > size.x / size.y ? dg::Vector2{size.x, size.x * rect.height / rect.width}
                                                    : dg::Vector2{aspect * size.y, size.y};
        CreateMesh(quad, rect);
        break;
    }
    }
    const dg::Texture2D* texture = sprite->texture().get();
    float tw = texture ? static_cast<float>(texture->width()) : 1.f;
    float th = texture ? static_cast<float>(texture->height()) : 1.f;
    // Scale in x and y, offset in z and w, as fractions of the texture: a 128 by 128 rectangle at
    // (256, 0) in a 1024 by 1024 texture gives (0.125, 0.125, 0.25, 0).
    block->SetVector(vecProperty, {rect.width / tw, rect.height / th, rect.x / tw, rect.y / th});
    block->SetColor(colorProperty, color);
    block->SetTexture("_MainTex", sprite->texture());
    meshRenderer->SetPropertyBlock(*block);
    meshRenderer->sortingOrder = sortingOrder;
}

// The quad is centred on the object's origin, whatever the pivot. A refMesh is used as it is, so
// meshSize has no effect then.
void VRSprite::CreateMesh(dg::Vector2 meshSize, dg::Rect) {
    if (!meshFilter) return;
    if (refMesh) {
        meshFilter->set_sharedMesh(refMesh);
        return;
    }
    auto mesh = std::make_shared<dg::Mesh>("VRSprite");
    float w = meshSize.x * 0.5f, h = meshSize.y * 0.5f;
    mesh->set_vertices({{-w, -h, 0.f}, {w, -h, 0.f}, {-w, h, 0.f}, {w, h, 0.f}});
    mesh->set_uv({{0.f, 0.f}, {1.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}});
    // Both triangles run clockwise with x to the right and y up, the same winding as the slices
    // and the fan.
    mesh->set_triangles({0, 2, 1, 1, 2, 3});
    mesh->RecalculateBounds();
    meshFilter->set_mesh(std::move(mesh));
}

void VRSprite::CreateSlicedMesh(dg::Vector4 border, dg::Rect bounds, float pixels) {
    if (!meshFilter) return;
    auto mesh = std::make_shared<dg::Mesh>("VRSprite");
    CDebug::Log("Border=" + VectorText(border) + "bounds=" + RectText(bounds));
    // Pixels per world unit, raised until the picture fits `size`, so that opposite borders meet at most.
    float s = pixels;
    // With 100 pixels per unit, a 200 by 100 picture and a size of 1 by 1, the width would need 2
    // units, so s rises to 200; the height then takes 0.5 and leaves s alone. A 20 pixel border
    // becomes 0.1 units thick. When the size has room to spare, s stays at `pixels` and the
    // borders keep their thickness.
    if (size.x < bounds.width / s) s = bounds.width / size.x;
    if (size.y < bounds.height / s) s = bounds.height / size.y;
    const float left = border.x, bottom = border.y, right = border.z, top = border.w;
    float xs[4], ys[4];
    // The pivot places the outer edges, and the inner ones are measured from them: width 2 runs
    // from -1 to 1 with pivot 0.5, and from 0 to 2 with pivot 0.
    xs[0] = -size.x * pivot.x;
    xs[1] = left / s + xs[0];
    xs[3] = size.x * (1.f - pivot.x);
    xs[2] = xs[3] - right / s;
    ys[0] = -size.y * pivot.y;
    ys[1] = bottom / s + ys[0];
    ys[3] = size.y * (1.f - pivot.y);
    ys[2] = ys[3] - top / s;
    // A picture without width or height maps its borders to the picture's edges.
    auto share = [](float part, float whole) { return whole > 0.f ? part / whole : 0.f; };
    const float us[4] = {0.f, share(left, bounds.width), 1.f - share(right, bounds.width), 1.f};
    const float vs[4] = {0.f, share(bottom, bounds.height), 1.f - share(top, bounds.height), 1.f};
    std::vector<dg::Vector3> vertices;
    std::vector<dg::Vector2> uv;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            vertices.push_back({xs[c], ys[r], 0.f});
            uv.push_back({us[c], vs[r]});
        }
    }
    std::vector<int> triangles;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Vertices lie row by row from the bottom left, four to a row, so a + 4 is the one
            // above a. The cell r = 1, c = 2 has a = 6 and gives 6, 10, 11 and 6, 11, 7.
            int a = 4 * r + c;
            triangles.insert(triangles.end(), {a, a + 4, a + 5, a, a + 5, a + 1});
        }
    }
    mesh->set_vertices(std::move(vertices));
    mesh->set_uv(std::move(uv));
    mesh->set_triangles(std::move(triangles));
    mesh->RecalculateBounds();
    meshFilter->set_mesh(std::move(mesh));
}

// Only supplies the mesh; size and pivot play no part in a circle. For a mesh of its own, curFill
// becomes NaN, which equals no number, so the comparison in updateCircle cannot skip it.
void VRSprite::CreateCircleMesh() {
    if (!meshFilter) return;
    if (refMesh) meshFilter->set_sharedMesh(refMesh);
    else meshFilter->set_mesh(std::make_shared<dg::Mesh>("VRSprite"));
    // A fresh empty mesh must get its fan again, even when `fill` has not moved since the last build.
    if (!refMesh) curFill = std::nanf("");
}

// Scales the direction until its larger component has magnitude 1. At 30 degrees, (0.5, 0.866),
// the factors are 2 and 1.155; the smaller wins and gives (0.577, 1). The direction must not be
// (0, 0), which would yield NaN.
dg::Vector3 VRSprite::ClampVector(float x, float y) {
    // 1/0 is +inf, so an axis direction meets the square on the other axis's side.
    float k = std::min(1.f / std::fabs(x), 1.f / std::fabs(y));
    return {k * x, k * y, 0.f};
}

void VRSprite::updateCircle() {
    if (curFill == fill) return;
    // Leaving here keeps curFill as it was, so the fan is tried again next frame.
    if (!meshFilter || !meshFilter->sharedMesh()) return;
    dg::Mesh& mesh = *meshFilter->sharedMesh();
    mesh.Clear();
    std::vector<dg::Vector3> vertices{{0.f, 0.f, 0.f}};
    std::vector<dg::Vector2> uv{{0.5f, 0.5f}};
    auto rim = [&](float degrees) {
        // Sine for x and cosine for y make 0 degrees point up and growing angles turn clockwise.
        float a = degrees * kDegToRad;
        dg::Vector3 p = ClampVector(std::sin(a), std::cos(a));
        vertices.push_back(p);
        uv.push_back({p.x * 0.5f + 0.5f, p.y * 0.5f + 0.5f});
    };
    // A fill beyond a full turn draws the full disc, and one that is not a number draws nothing, rather than a
    // fan wound round and round.
    const float sweep = std::isfinite(fill) ? std::clamp(fill, 0.f, 360.f) : 0.f;
    // Steps of 45 degrees put a vertex on each corner the sweep passes; without them an edge would
    // cut the corner off. A fill of 100 gives rim points at 0, 45 and 90, then 100 from the call
    // after the loop. The strict test keeps a fill of 90 from getting its end point twice.
    for (int t = 0; sweep - static_cast<float>(t) > 0.f; t += 45) rim(static_cast<float>(t));
    rim(sweep);
    std::vector<int> triangles;
    // Fill 100 has five vertices and so three triangles; fill 0 has only the centre and one rim
    // point, and no triangle.
    for (int i = 2; i < static_cast<int>(vertices.size()); ++i) triangles.insert(triangles.end(), {0, i - 1, i});
    mesh.set_vertices(std::move(vertices));
    mesh.set_uv(std::move(uv));
    mesh.set_triangles(std::move(triangles));
    mesh.RecalculateBounds();
    // The raw fill is stored, not the clamped sweep, so a fill of 400 also matches on the next
    // frame and is not rebuilt.
    curFill = fill;
}

} // namespace KelProject
