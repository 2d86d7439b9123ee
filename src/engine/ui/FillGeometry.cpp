/*
 * Turns UI rectangles into vertices and triangles appended to a UIGeometry. Quads and triangles
 * share one pattern: the current vertex count becomes the base index, so several shapes can be
 * added to the same geometry one after another. The sliced and straight-cut shapes reduce to
 * AddRect, while radial fills go through AddSector, which fans triangles out from the sweep's
 * centre. Texture coordinates of a cut shape come from the position inside the full rectangle, so
 * a partial fill hides part of the picture and does not squeeze it.
 */
#include "engine/ui/FillGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace dg {

// The corner order is lower left, lower right, upper left, upper right, and the index pattern
// below depends on it. Swapping two corners would turn the triangles over or fold the quad.
void UIGeometry::AddQuad(const UIVertex& ll, const UIVertex& lr, const UIVertex& ul, const UIVertex& ur) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.resize(base + 4);
    UIVertex* v = vertices.data() + base;
    v[0] = ll; v[1] = lr; v[2] = ul; v[3] = ur;
    // Clockwise seen from the front, as every triangle of the engine.
    std::size_t n = indices.size();
    indices.resize(n + 6);
    std::uint32_t* i = indices.data() + n;
    i[0] = base; i[1] = base + 2; i[2] = base + 1; i[3] = base + 1; i[4] = base + 2; i[5] = base + 3;
}

void UIGeometry::AddRect(Rect r, Vector2 uv0, Vector2 uv1, Color c) {
    AddQuad({{r.xMin(), r.yMin()}, {uv0.x, uv0.y}, c}, {{r.xMax(), r.yMin()}, {uv1.x, uv0.y}, c},
            {{r.xMin(), r.yMax()}, {uv0.x, uv1.y}, c}, {{r.xMax(), r.yMax()}, {uv1.x, uv1.y}, c});
}

// Corners are indexed in the order given, so the caller must pass them clockwise as seen from the
// front.
void UIGeometry::AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c) {
    auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void AddSimpleQuad(UIGeometry& out, Rect r, Vector2 uv0, Vector2 uv1, Color c) { out.AddRect(r, uv0, uv1, c); }

void AddSlicedQuads(UIGeometry& out, Rect r, Vector2 uv0, Vector2 uv1, Vector4 border, Vector4 uvBorder, bool fillCenter,
                    Color c) {
    // Borders that do not fit give up space in proportion, as the sliced look stays symmetric.
    float bx = border.x + border.z, by = border.y + border.w;
    // One factor serves both borders of an axis. With width 30 and borders 20 and 40, sx is 30 /
    // 60 = 0.5, so the borders become 10 and 20 and meet with no middle column. The test for a
    // positive sum keeps the division away from zero.
    float sx = bx > r.width && bx > 0.f ? r.width / bx : 1.f;
    float sy = by > r.height && by > 0.f ? r.height / by : 1.f;
    float xs[4] = {r.xMin(), r.xMin() + border.x * sx, r.xMax() - border.z * sx, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + border.y * sy, r.yMax() - border.w * sy, r.yMax()};
    // The texture cuts are not scaled by sx and sy, so a shrunken corner still shows its whole
    // piece of the picture, only smaller.
    float us[4] = {uv0.x, uv0.x + uvBorder.x, uv1.x - uvBorder.z, uv1.x};
    float vs[4] = {uv0.y, uv0.y + uvBorder.y, uv1.y - uvBorder.w, uv1.y};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter) continue;
            // Columns or rows squeezed to nothing add no degenerate quads.
            if (xs[x + 1] - xs[x] <= 0.f || ys[y + 1] - ys[y] <= 0.f) continue;
            out.AddRect({xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, c);
        }
}

namespace {

UIVertex At(Rect r, Vector2 uv0, Vector2 uv1, Vector2 p, Color c) {
    // A rectangle with no width or height maps to the uv0 side of that axis, which avoids dividing
    // zero by zero.
    float fx = r.width != 0.f ? (p.x - r.x) / r.width : 0.f, fy = r.height != 0.f ? (p.y - r.y) / r.height : 0.f;
    return {p, {uv0.x + (uv1.x - uv0.x) * fx, uv0.y + (uv1.y - uv0.y) * fy}, c};
}

// Where a ray from c (inside the rectangle or on its edge) at `deg` degrees leaves it.
Vector2 Exit(Rect r, Vector2 c, float deg) {
    float a = deg * Mathf::Deg2Rad, dx = std::cos(a), dy = std::sin(a);
    constexpr float eps = 1e-6f, inf = std::numeric_limits<float>::infinity();
    // The direction has length one, so tx and ty are distances to the side the ray heads for, and
    // the nearer one wins. Near right angles the sine or cosine can round to a tiny nonzero value.
    // From a point on an edge that could give a distance of 0 and collapse the ray, so such an
    // axis counts as infinitely far.
    float tx = dx > eps ? (r.xMax() - c.x) / dx : dx < -eps ? (r.xMin() - c.x) / dx : inf;
    float ty = dy > eps ? (r.yMax() - c.y) / dy : dy < -eps ? (r.yMin() - c.y) / dy : inf;
    float t = std::fmax(0.f, std::fmin(tx, ty));
    return {c.x + dx * t, c.y + dy * t};
}

float Wrap360(float a) {
    // std::fmod keeps the sign of its input, so -90 stays -90 here and the next line turns it into
    // 270.
    a = std::fmod(a, 360.f);
    return a < 0.f ? a + 360.f : a;
}

// The rectangle cut to the sector from `start` degrees over `sweep` degrees about c.
void AddSector(UIGeometry& out, Rect r, Vector2 uv0, Vector2 uv1, Vector2 c, float start, float sweep, bool clockwise,
               Color col) {
    // offset is the angle in degrees from the start, measured in the direction of the sweep, so
    // sorting by it puts the outline in order for both directions.
    struct P { float offset; Vector2 p; };
    std::vector<P> pts;
    pts.push_back({0.f, Exit(r, c, start)});
    const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    for (const Vector2& k : corners) {
        Vector2 d = k - c;
        if (d.sqrMagnitude() < 1e-10f) continue; // the sweep's own corner
        float ang = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        float off = clockwise ? Wrap360(start - ang) : Wrap360(ang - start);
        // Corners at either end of the sweep are left out, because the Exit points already stand
        // there and would make empty triangles. In a square swept clockwise by 90 degrees from the
        // top middle, only the top-right corner at offset 45 is kept, which gives two triangles.
        if (off > 1e-4f && off < sweep - 1e-4f) pts.push_back({off, k});
    }
    // The start point stays first, and the end point is added only after the sort.
    std::sort(pts.begin() + 1, pts.end(), [](const P& a, const P& b) { return a.offset < b.offset; });
    pts.push_back({sweep, Exit(r, c, clockwise ? start - sweep : start + sweep)});
    UIVertex centre = At(r, uv0, uv1, c, col);
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        UIVertex a = At(r, uv0, uv1, pts[i].p, col), b = At(r, uv0, uv1, pts[i + 1].p, col);
        // Clockwise seen from the front whichever way the sweep runs.
        if (clockwise) out.AddTriangle(centre, a, b);
        else out.AddTriangle(centre, b, a);
    }
}

} // namespace

void AddFilledShape(UIGeometry& out, Rect r, Vector2 uv0, Vector2 uv1, FillMethod method, float amount, int origin,
                    bool clockwise, Color c) {
    if (!(amount > 0.f)) return; // also NaN
    amount = std::fmin(amount, 1.f);
    // Keeps the origin inside the four-entry tables below. The straight fills only tell 0 from
    // everything else.
    origin = std::clamp(origin, 0, 3);
    switch (method) {
    case FillMethod::Horizontal: {
        float w = r.width * amount;
        // With width 200, amount 0.25 and origin 1, the part is the last 50 units, and At gives it
        // u from 0.75 to 1 of the way from uv0 to uv1.
        Rect part = origin == 0 ? Rect(r.x, r.y, w, r.height) : Rect(r.xMax() - w, r.y, w, r.height);
        out.AddRect(part, At(r, uv0, uv1, {part.xMin(), part.yMin()}, c).uv, At(r, uv0, uv1, {part.xMax(), part.yMax()}, c).uv, c);
        return;
    }
    case FillMethod::Vertical: {
        float h = r.height * amount;
        Rect part = origin == 0 ? Rect(r.x, r.y, r.width, h) : Rect(r.x, r.yMax() - h, r.width, h);
        out.AddRect(part, At(r, uv0, uv1, {part.xMin(), part.yMin()}, c).uv, At(r, uv0, uv1, {part.xMax(), part.yMax()}, c).uv, c);
        return;
    }
    case FillMethod::Radial90: {
        const Vector2 corner[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
        // The direction from each corner into the rectangle. Going 45 degrees to one side of it
        // lands on an edge, so bottom left runs clockwise from 90 (up) to 0 (right). The amount is
        // a share of the angle, not of the area.
        const float diagonal[4] = {45.f, -45.f, -135.f, 135.f};
        float d = diagonal[origin];
        AddSector(out, r, uv0, uv1, corner[origin], clockwise ? d + 45.f : d - 45.f, 90.f * amount, clockwise, c);
        return;
    }
    case FillMethod::Radial180: {
        Vector2 mid = r.center();
        const Vector2 edge[4] = {{mid.x, r.yMin()}, {r.xMin(), mid.y}, {mid.x, r.yMax()}, {r.xMax(), mid.y}};
        // The direction from each edge's middle into the rectangle. The sweep starts a quarter
        // turn to one side, along the edge itself: from the bottom, clockwise runs from 180 (left)
        // to 0 (right).
        const float inward[4] = {90.f, 0.f, -90.f, 180.f};
        float u = inward[origin];
        AddSector(out, r, uv0, uv1, edge[origin], clockwise ? u + 90.f : u - 90.f, 180.f * amount, clockwise, c);
        return;
    }
    case FillMethod::Radial360: {
        const float side[4] = {-90.f, 0.f, 90.f, 180.f};
        AddSector(out, r, uv0, uv1, r.center(), side[origin], 360.f * amount, clockwise, c);
        return;
    }
    }
}

} // namespace dg
