#pragma once
// A picture cut from a texture: its rectangle in pixels, a pivot, a border for nine-slicing and the pixels that
// make one world unit. Scene files write a sprite as a texture path (the whole picture) or as
// {"texture": path, "rect": [x, y, w, h], "pivot": [0.5, 0.5], "pixelsPerUnit": 100, "border": [l, b, r, t]}.
#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/math/Vector.h"
#include "engine/render/BoundsMath.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture2D.h"

namespace dg {

class Sprite {
public:
    // rect in pixels (clamped into the texture); pivot as fractions of the rect; border: left, bottom, right, top.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.f, Vector4 border = {});

    std::string name;
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    const Rect& textureRect() const { return rect_; }
    Vector2 pivot() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; } // pixels from lower-left
    Vector2 pivotNormalized() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    const Vector4& border() const { return border_; }
    // The quad in local units, the pivot at the origin.
    Bounds bounds() const;
    // Texture coordinates of the rect's corners.
    Vector2 uvMin() const;
    Vector2 uvMax() const;

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.f;
    Vector4 border_;
};

template <>
struct FieldCodec<std::shared_ptr<Sprite>> {
    static void Read(const nlohmann::json& v, std::shared_ptr<Sprite>& o, FieldReader& r);
    static void Copy(const std::shared_ptr<Sprite>& s, std::shared_ptr<Sprite>& d, const CloneMap&) { d = s; }
};

} // namespace dg
