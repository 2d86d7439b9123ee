/*
 * Builds sprites from a texture and a pixel rectangle, and derives their local box and texture
 * coordinates from the stored values. Scene values come in through the codec, which parses a path
 * or an object, hands the result to Create for clamping, and keeps it in a table for the whole run
 * so that equal JSON yields one shared sprite.
 */
#include "engine/render/Sprite.h"

#include <cmath>
#include <map>

namespace dg {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float ppu,
                                       Vector4 border) {
    auto s = std::make_shared<Sprite>();
    float tw = texture ? static_cast<float>(texture->width()) : 1.f;
    float th = texture ? static_cast<float>(texture->height()) : 1.f;
    auto fin = [](float v) { return std::isfinite(v) ? v : 0.f; };
    float x0 = Mathf::Clamp(fin(rect.x), 0.f, tw), y0 = Mathf::Clamp(fin(rect.y), 0.f, th);
    // The far edge is clamped no lower than the near one, so the size cannot go negative: on a 64
    // pixel wide texture, x 60 with width 10 keeps 4 pixels.
    float x1 = Mathf::Clamp(fin(rect.x + rect.width), x0, tw), y1 = Mathf::Clamp(fin(rect.y + rect.height), y0, th);
    s->texture_ = std::move(texture);
    s->rect_ = Rect(x0, y0, x1 - x0, y1 - y0);
    s->pivot_ = Vector2(fin(pivot.x), fin(pivot.y));
    // Bounds divide by this, so zero, negative, tiny or non-finite values fall back to 100.
    s->pixelsPerUnit_ = std::isfinite(ppu) && ppu > 1e-4f ? ppu : 100.f;
    s->border_ = border;
    if (s->texture_) s->name = s->texture_->name;
    return s;
}

Bounds Sprite::bounds() const {
    float w = rect_.width / pixelsPerUnit_, h = rect_.height / pixelsPerUnit_;
    // The box centre is offset so the pivot lands on the origin: 100x50 pixels at 100 per unit
    // with pivot (0, 0) gives centre (0.5, 0.25).
    Vector3 centre((0.5f - pivot_.x) * w, (0.5f - pivot_.y) * h, 0.f);
    return Bounds(centre, Vector3(w, h, 0.f));
}

Vector2 Sprite::uvMin() const {
    float tw = texture_ ? static_cast<float>(texture_->width()) : 1.f;
    float th = texture_ ? static_cast<float>(texture_->height()) : 1.f;
    return {rect_.x / tw, rect_.y / th};
}
Vector2 Sprite::uvMax() const {
    float tw = texture_ ? static_cast<float>(texture_->width()) : 1.f;
    float th = texture_ ? static_cast<float>(texture_->height()) : 1.f;
    return {(rect_.x + rect_.width) / tw, (rect_.y + rect_.height) / th};
}

void FieldCodec<std::shared_ptr<Sprite>>::Read(const nlohmann::json& v, std::shared_ptr<Sprite>& o, FieldReader& r) {
    if (v.is_null()) { o.reset(); return; }
    // The same written sprite is one sprite everywhere in the run, as an asset would be.
    static auto* cache = new std::map<std::string, std::shared_ptr<Sprite>>();
    // The key is the JSON text, so a bare path and an object naming the same texture are separate
    // entries.
    std::string key = v.dump();
    if (auto it = cache->find(key); it != cache->end() && it->second->texture()) { o = it->second; return; }
    std::shared_ptr<Texture2D> tex;
    // A negative width marks "no rect given"; it becomes the whole picture once the texture size
    // is known.
    Rect rect(-1, -1, -1, -1);
    Vector2 pivot(0.5f, 0.5f);
    float ppu = 100.f;
    Vector4 border;
    if (v.is_string()) {
        FieldCodec<std::shared_ptr<Texture2D>>::Read(v, tex, r);
    } else if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            r.fieldPath.push_back(it.key());
            if (it.key() == "texture") FieldCodec<std::shared_ptr<Texture2D>>::Read(it.value(), tex, r);
            else if (it.key() == "rect") FieldCodec<Rect>::Read(it.value(), rect, r);
            else if (it.key() == "pivot") ReadVector(it.value(), &pivot.x, 2, r);
            else if (it.key() == "pixelsPerUnit") FieldCodec<float>::Read(it.value(), ppu, r);
            else if (it.key() == "border") ReadVector(it.value(), &border.x, 4, r);
            else r.Error("unknown sprite key");
            r.fieldPath.pop_back();
        }
        if (!tex && !v.contains("texture")) r.Error("a sprite needs a \"texture\"");
    } else {
        r.Error("expected a texture path or a sprite object");
        return;
    }
    // Without a texture the target keeps its old value and nothing is cached, so a later read
    // tries again.
    if (!tex) return;
    if (rect.width < 0.f) rect = Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height()));
    o = Sprite::Create(tex, rect, pivot, ppu, border);
    (*cache)[key] = o;
}

} // namespace dg
