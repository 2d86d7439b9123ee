#pragma once
// A line through a list of points, drawn as a strip that faces the camera; width and colour run from the
// start values to the end values along the line's length.
#include <vector>

#include "engine/render/Renderer.h"

namespace dg {

enum class LineTextureMode { Stretch, Tile };

class LineRenderer : public Renderer {
public:
    static void Describe(Fields& f);

    bool useWorldSpace = true; // false: points are in the object's space
    bool loop = false;         // joins the last point to the first
    float startWidth = 1.f, endWidth = 1.f;
    float widthMultiplier = 1.f;
    Color startColor = Color::white(), endColor = Color::white();
    LineTextureMode textureMode = LineTextureMode::Stretch;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    void set_positionCount(int n); // new points start at the origin
    void SetPosition(int index, Vector3 p); // ignored outside 0..positionCount-1
    Vector3 GetPosition(int index) const;   // zero outside the list
    void SetPositions(std::vector<Vector3> points) { positions_ = std::move(points); }
    const std::vector<Vector3>& positions() const { return positions_; }

    Bounds bounds() const override;
    void Collect(DrawContext& ctx) override;

    // Appends a camera-facing strip through world points with a width and colour at each (shared with trails).
    static void AppendStrip(DrawContext& ctx, const std::vector<Vector3>& points, const std::vector<float>& widths,
                            const std::vector<Color32>& colors, bool loop, bool tile);

private:
    std::vector<Vector3> positions_;
    std::vector<Vector3> world_;
    std::vector<float> widths_;
    std::vector<Color32> colors_;
};

} // namespace dg

DG_ENUM_NAMES(dg::LineTextureMode, {"Stretch", dg::LineTextureMode::Stretch}, {"Tile", dg::LineTextureMode::Tile});
