/*
 * Builds atlases from JSON assets: a texture, loaded or painted in memory, and the sprites cut
 * from it by name. Load answers from a cache keyed by path, and otherwise reads the text and hands
 * it to Parse, which gathers problems in a FieldReader. A single problem makes Load return null,
 * and only atlases without one are cached, so a failed path is read afresh on the next call. The
 * field codec at the end lets scene data reach the same Load by path.
 */
#include "engine/ui/UIAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/util/Numbers.h"

namespace dg {
namespace {

// Allocated on first use and never deleted, so the cached textures are not released by static
// destruction at exit. The std::less<> comparison lets Load look up a string_view without building
// a string.
std::map<std::string, std::shared_ptr<UIAtlas>, std::less<>>& Cache() {
    static auto* c = new std::map<std::string, std::shared_ptr<UIAtlas>, std::less<>>();
    return *c;
}

// Reads an authored value through the field codecs, collecting problems under `where`.
template <class T>
bool ReadValue(const nlohmann::json& v, T& out, FieldReader& r, const char* key) {
    // The codec returns nothing, so success means that r gained no error. The key is on the path
    // only during the read, and push and pop must stay paired or later errors would name the wrong
    // field.
    r.fieldPath.push_back(key);
    std::size_t before = r.errors.size();
    FieldCodec<T>::Read(v, out, r);
    r.fieldPath.pop_back();
    return r.errors.size() == before;
}

void Paint(Texture2D& tex, Rect rect, const nlohmann::json& paint, FieldReader& r) {
    Color fill = Color::white(), edge = Color::white();
    float edgeWidth = 0.f;
    std::string shape = "rect";
    if (paint.contains("fill")) ReadValue(paint["fill"], fill, r, "fill");
    if (paint.contains("edge")) ReadValue(paint["edge"], edge, r, "edge");
    if (paint.contains("edgeWidth")) ReadValue(paint["edgeWidth"], edgeWidth, r, "edgeWidth");
    if (paint.contains("shape")) ReadValue(paint["shape"], shape, r, "shape");
    // Authored numbers: a NaN or huge rectangle paints nothing rather than overflowing or looping for ever.
    int x0 = FloatToIntTrunc(rect.x), y0 = FloatToIntTrunc(rect.y);
    // Clamping to the texture's size bounds both loops whatever the file says; a negative size
    // becomes 0 and paints nothing.
    int w = std::clamp(FloatToIntTrunc(rect.width), 0, tex.width()), h = std::clamp(FloatToIntTrunc(rect.height), 0, tex.height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Tested at pixel centres: with w = 4 and an edgeWidth of 1 the centres are 0.5, 1.5,
            // 2.5 and 3.5, and only the first and last fall below 1 or above 3.
            bool inEdge = px < edgeWidth || py < edgeWidth || px > static_cast<float>(w) - edgeWidth || py > static_cast<float>(h) - edgeWidth;
            Color c = inEdge ? edge : fill;
            if (shape == "disc") {
                // Maps the rectangle to -1..1 both ways, so one that is not square gives an
                // ellipse. In a 4 by 4 rectangle the corner pixel has dx = dy = -0.75, a sum of
                // 1.125, and is cleared; its neighbour at (-0.25, -0.75) gives 0.625 and stays.
                float dx = px / static_cast<float>(w) * 2.f - 1.f, dy = py / static_cast<float>(h) * 2.f - 1.f;
                if (dx * dx + dy * dy > 1.f) c = Color::clear();
            }
            tex.SetPixel(x0 + x, y0 + y, c);
        }
}

// Returns null when there is nothing to build on; smaller problems are recorded in r and parsing
// goes on, so an atlas returned from here may still be refused by Load.
std::shared_ptr<UIAtlas> Parse(const nlohmann::json& j, const std::string& path, FieldReader& r) {
    if (!j.is_object()) { r.Error("an atlas is a JSON object"); return nullptr; }
    std::shared_ptr<Texture2D> tex;
    if (j.contains("texture")) {
        ReadValue(j["texture"], tex, r, "texture");
        if (!tex) { r.Error("the atlas texture could not be loaded"); return nullptr; }
    } else {
        Vector2 size(0, 0);
        // The upper limit also keeps width times height at 16777216 or less, which fits the int
        // product below.
        if (!j.contains("size") || !ReadValue(j["size"], size, r, "size") || size.x < 1 || size.y < 1 || size.x > 4096 || size.y > 4096) {
            r.Error("an atlas needs a \"texture\" or a \"size\" of 1..4096 pixels");
            return nullptr;
        }
        tex = std::make_shared<Texture2D>(static_cast<int>(size.x), static_cast<int>(size.y));
        tex->name = path;
        tex->mipmaps = false;
        tex->wrapMode = TextureWrapMode::Clamp;
        // Starts fully transparent, so whatever no sprite paints stays see-through.
        std::vector<Color32> clear(static_cast<std::size_t>(tex->width() * tex->height()), Color32(0, 0, 0, 0));
        tex->SetPixels32(std::move(clear));
    }
    auto atlas = std::make_shared<UIAtlas>(tex);
    atlas->name = path;
    if (j.contains("pixelSize")) ReadValue(j["pixelSize"], atlas->pixelSize, r, "pixelSize");
    // Negated so that NaN is caught too, as every ordering comparison with NaN is false. The value
    // 1 only lets parsing continue.
    if (!(atlas->pixelSize > 0.f) || !std::isfinite(atlas->pixelSize)) {
        r.Error("\"pixelSize\" must be above 0");
        atlas->pixelSize = 1.f;
    }
    // A missing list counts as empty. The key is checked first because operator[] on a const JSON
    // object must not be given an absent key.
    const nlohmann::json& list = j.contains("sprites") ? j["sprites"] : nlohmann::json::array();
    if (!list.is_array()) { r.Error("\"sprites\" is a list"); return nullptr; }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& s = list[i];
        // Puts the sprite's index in its error messages; each branch below reaches the pop at the
        // end of the pass.
        r.fieldPath.push_back("sprites[" + std::to_string(i) + "]");
        std::string name;
        Rect rect;
        Vector4 border;
        if (!s.is_object() || !s.contains("name") || !s.contains("rect")) r.Error("a sprite needs a \"name\" and a \"rect\"");
        else if (ReadValue(s["name"], name, r, "name") && ReadValue(s["rect"], rect, r, "rect") &&
                 (!s.contains("border") || ReadValue(s["border"], border, r, "border"))) {
            if (s.contains("paint")) {
                if (j.contains("texture")) r.Error("only atlases without a texture are painted");
                else Paint(*tex, rect, s["paint"], r);
            }
            atlas->AddSprite(name, rect, border);
        }
        r.fieldPath.pop_back();
    }
    tex->Apply();
    return atlas;
}

} // namespace

UIAtlas::UIAtlas(std::shared_ptr<Texture2D> texture) : texture_(std::move(texture)) {}

std::shared_ptr<Sprite> UIAtlas::GetSprite(std::string_view spriteName) const {
    auto it = sprites_.find(spriteName);
    return it == sprites_.end() ? nullptr : it->second;
}

// Replacing a name swaps only the map's pointer: whoever holds the earlier sprite from GetSprite
// keeps it alive and unchanged in hand.
void UIAtlas::AddSprite(const std::string& spriteName, Rect rect, Vector4 border) {
    auto s = Sprite::Create(texture_, rect, {0.5f, 0.5f}, 100.f, border);
    s->name = spriteName;
    sprites_[spriteName] = std::move(s);
}

// Names come sorted, as the map keeps them, not in the order of the file.
std::vector<std::string> UIAtlas::GetListOfSprites() const {
    std::vector<std::string> out;
    for (const auto& [n, s] : sprites_) out.push_back(n);
    return out;
}

std::shared_ptr<UIAtlas> UIAtlas::Load(std::string_view path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::string p(path);
    auto text = Resources::LoadText(p);
    if (!text) {
        Debug::LogError("UIAtlas: " + p + ": not found");
        return nullptr;
    }
    FieldReader r;
    r.file = p;
    std::shared_ptr<UIAtlas> atlas;
    try {
        atlas = Parse(nlohmann::json::parse(*text), p, r);
    } catch (const nlohmann::json::exception& e) {
        r.Error(std::string("not JSON: ") + e.what());
    }
    // Decided by the errors and not by the pointer, since Parse can return an atlas along with
    // errors.
    if (!r.errors.empty()) {
        for (const std::string& e : r.errors) Debug::LogError("UIAtlas: " + e);
        return nullptr;
    }
    cache[p] = atlas;
    return atlas;
}

// Atlases still held elsewhere live on, but the next Load of their path builds a separate object.
void UIAtlas::ClearCache() { Cache().clear(); }

// Null clears the field, a value of another type leaves it as it was, and a failed load leaves it
// null with an error.
void FieldCodec<std::shared_ptr<UIAtlas>>::Read(const nlohmann::json& v, std::shared_ptr<UIAtlas>& o, FieldReader& r) {
    if (v.is_null()) { o.reset(); return; }
    if (!v.is_string()) { r.Error("expected an atlas path"); return; }
    o = UIAtlas::Load(v.get<std::string>());
    if (!o) r.Error("atlas \"" + v.get<std::string>() + "\" could not be loaded");
}

} // namespace dg
