#pragma once
// A texture holding many named pictures, for the 2D kit's sprites. An atlas is a JSON asset
// ("Atlases/Hud" reads assets/Atlases/Hud.json), cached by path:
//   {"texture": "Textures/Hud", "pixelSize": 1,
//    "sprites": [{"name": "Frame", "rect": [x, y, w, h], "border": [left, bottom, right, top]}, ...]}
// Rects and borders are in texture pixels from the lower-left corner. Instead of "texture" an atlas may be
// painted when it loads, from "size": [w, h] and a "paint" per sprite: {"fill": colour, "edge": colour,
// "edgeWidth": pixels, "shape": "rect" | "disc"} (the test scenes' atlases are made so).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace dg {

class UIAtlas {
public:
    // Null, with an error line naming the file and the problem, when the atlas cannot be read.
    static std::shared_ptr<UIAtlas> Load(std::string_view path);
    static void ClearCache();
    explicit UIAtlas(std::shared_ptr<Texture2D> texture);

    std::string name;
    float pixelSize = 1.f; // widget units per texture pixel (sliced borders)
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    // Null when the atlas has no sprite of that name.
    std::shared_ptr<Sprite> GetSprite(std::string_view spriteName) const;
    // Adds or replaces a sprite (rect and border in pixels).
    void AddSprite(const std::string& spriteName, Rect rect, Vector4 border = {});
    std::vector<std::string> GetListOfSprites() const;

private:
    std::shared_ptr<Texture2D> texture_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
};

// Scene files name an atlas by asset path; clones share it.
template <>
struct FieldCodec<std::shared_ptr<UIAtlas>> {
    static void Read(const nlohmann::json& v, std::shared_ptr<UIAtlas>& o, FieldReader& r);
    static void Copy(const std::shared_ptr<UIAtlas>& s, std::shared_ptr<UIAtlas>& d, const CloneMap&) { d = s; }
};

} // namespace dg
