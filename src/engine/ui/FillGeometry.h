#pragma once
// The shapes a picture is drawn in, shared by the kit's sprites and the canvas's images: the whole rectangle,
// nine slices (corners kept at their size, edges and centre stretched), and a part of it cut by a fill amount.
//
// Fill origins, as the canvas kit numbers them: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial90 the corner 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right; Radial180 the edge 0 bottom,
// 1 left, 2 top, 3 right; Radial360 the side the sweep starts from, 0 bottom, 1 right, 2 top, 3 left. Radial
// fills sweep about the rectangle's centre (360), the middle of the origin edge (180) or the origin corner (90),
// clockwise unless told otherwise; the cut follows the rectangle, so a square at 0.125 of Radial360 from the top
// is the triangle from the top middle to the top-right corner.
#include "engine/ui/UIBehaviour.h"

namespace dg {

enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// The whole rectangle.
void AddSimpleQuad(UIGeometry& out, Rect r, Vector2 uv0, Vector2 uv1, Color c);
// Nine slices: `border` (left, bottom, right, top) in the rectangle's units, `uvBorder` the same cut in texture
// coordinates. Borders wider than the rectangle shrink in proportion.
void AddSlicedQuads(UIGeometry& out, Rect r, Vector2 uv0, Vector2 uv1, Vector4 border, Vector4 uvBorder, bool fillCenter,
                    Color c);
// The part of the rectangle a fill amount (0..1) shows; nothing at 0 or below.
void AddFilledShape(UIGeometry& out, Rect r, Vector2 uv0, Vector2 uv1, FillMethod method, float amount, int origin,
                    bool clockwise, Color c);

} // namespace dg

DG_ENUM_NAMES(dg::FillMethod, {"Horizontal", dg::FillMethod::Horizontal}, {"Vertical", dg::FillMethod::Vertical},
              {"Radial90", dg::FillMethod::Radial90}, {"Radial180", dg::FillMethod::Radial180},
              {"Radial360", dg::FillMethod::Radial360});
