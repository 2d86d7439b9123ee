#pragma once
// A trail behind a moving object: a point is dropped whenever the object has moved minVertexDistance from the
// last one, and points fade out after `time` seconds. Drawn like a line from the newest point (start values)
// to the oldest (end values).
#include <vector>

#include "engine/render/Renderer.h"

namespace dg {

class TrailRenderer : public Renderer {
public:
    static void Describe(Fields& f);
    void OnEnable() override;

    float time = 5.f;             // seconds a point lives
    float minVertexDistance = 0.1f;
    float startWidth = 1.f, endWidth = 0.f;
    float widthMultiplier = 1.f;
    Color startColor = Color::white(), endColor{1, 1, 1, 0};
    bool emitting = true;         // false: no new points (the old ones still fade)
    bool autodestruct = false;    // destroys the object once its trail has faded after it stopped

    void Clear();
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const; // oldest first; zero outside the list

    Bounds bounds() const override;
    void PrepareFrame() override;
    bool PreparesFrames() const override { return true; }
    void Collect(DrawContext& ctx) override;

private:
    struct Point {
        Vector3 position;
        double born;
    };
    std::vector<Point> points_;
    bool hadPoints_ = false;
    std::vector<Vector3> pts_;
    std::vector<float> widths_;
    std::vector<Color32> colors_;
};

} // namespace dg
