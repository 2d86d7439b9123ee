#pragma once
// Text drawn from a bitmap font without the widget kit: a font asset (glyph rectangles in a texture, offsets,
// advances and kerning pairs) and a helper that builds one textured quad per glyph into a mesh, in the font's
// pixel units (the object's scale sizes it). BitmapFontRendererBehaviour shows a fixed authored text with it.
// A font asset is JSON ("Fonts/HudDigits" reads assets/Fonts/HudDigits.json):
//   {"lineHeight": 36, "baseHeight": 28, "textureW": 256, "textureH": 64,
//    "characters": [{"id": 48, "x": 0, "y": 0, "width": 20, "height": 28, "xoffset": 0, "yoffset": 4,
//                    "xadvance": 24}, ...],
//    "kernings": [{"first": 49, "second": 49, "amount": -2}, ...]}
// Glyph rectangles count y from the top of the texture, as font tools write them.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace dg {
class Mesh;
class MeshFilter;
}

namespace KelProject {

struct BitmapFontCharacterData {
    std::int32_t id = 0;
    std::int32_t x = 0, y = 0;          // top-left corner in the texture, pixels, y from the top
    std::int32_t width = 0, height = 0; // pixels
    std::int32_t xoffset = 0, yoffset = 0;
    std::int32_t xadvance = 0;
};

struct BitmapFontKerningData {
    std::int32_t first = 0, second = 0;
    std::int32_t amount = 0; // added to the advance between the two
};

enum class BitmapFontVAlign : std::int32_t { TOP = 0, BOTTOM = 1, CENTER = 2, BASELINE = 3 };
enum class BitmapFontHAlign : std::int32_t { LEFT = 0, RIGHT = 1, CENTER = 2 };

class BitmapFontData {
public:
    // Cached by path; null with an error line naming the file when it cannot be read.
    static std::shared_ptr<BitmapFontData> Load(std::string_view path);
    // From parsed JSON; null with an error line (naming `where`) on a malformed asset.
    static std::shared_ptr<BitmapFontData> FromJson(const nlohmann::json& j, std::string_view where);

    std::vector<BitmapFontCharacterData> characters;
    std::vector<BitmapFontKerningData> kernings;
    std::int32_t lineHeight = 0;
    std::int32_t baseHeight = 0;
    std::int32_t textureW = 1, textureH = 1;

    // Builds the two maps once each. A duplicate character code or kerning pair keeps the first and logs an
    // error naming it: the maps must answer one glyph per code.
    void SetupMap();
    const BitmapFontCharacterData* Character(std::int32_t code) const;
    // The kerning amount of the pair; 0 when the font has none.
    std::int32_t Kerning(std::int32_t first, std::int32_t second) const;

    std::optional<std::map<std::int32_t, BitmapFontCharacterData>> characterMap;
    std::optional<std::map<std::pair<std::int32_t, std::int32_t>, BitmapFontKerningData>> kerningMap;
    std::string name;
};

// Builds a text mesh on a mesh holder: one quad per glyph, four vertex colours, two triangles.
class BitmapFontRendererHelper {
public:
    BitmapFontRendererHelper(dg::MeshFilter* meshFilter, std::shared_ptr<BitmapFontData> fontData, bool useKerning);

    // Rebuilds the mesh from the codes at start .. end - 1.
    void Setup(const std::vector<std::int32_t>& codes, std::size_t start, std::size_t end, dg::Color color,
               BitmapFontVAlign vAlign, BitmapFontHAlign hAlign);
    // Recolours the built vertices.
    void SetColor(dg::Color color);

    std::shared_ptr<BitmapFontData> fontData;
    bool useKerning = true;
    dg::Ref<dg::MeshFilter> meshFilter;
    std::shared_ptr<dg::Mesh> mesh;
    std::vector<dg::Vector3> vertices;
    std::vector<dg::Vector2> uvs;
    std::vector<dg::Color> colors;
    std::vector<int> triangles;
    std::int32_t numVertices = 0;
};

// Shows an authored text in a bitmap font on the mesh holder and renderer of its object.
class BitmapFontRendererBehaviour : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Awake() override;
    void Start() override;

    std::shared_ptr<BitmapFontData> fontData;
    std::unique_ptr<BitmapFontRendererHelper> fontRendererHelper;
    dg::Color color = dg::Color::white();
    std::string text;
    BitmapFontHAlign hAlign = BitmapFontHAlign::LEFT;
    BitmapFontVAlign vAlign = BitmapFontVAlign::BOTTOM;
};

// The UTF-16 code units of a UTF-8 text (the codes a font's characters are keyed by).
std::vector<std::int32_t> Utf16Codes(std::string_view text);

} // namespace KelProject

template <>
struct dg::FieldCodec<std::shared_ptr<KelProject::BitmapFontData>> {
    static void Read(const nlohmann::json& v, std::shared_ptr<KelProject::BitmapFontData>& o, FieldReader& r);
    static void Copy(const std::shared_ptr<KelProject::BitmapFontData>& s,
                     std::shared_ptr<KelProject::BitmapFontData>& d, const CloneMap&) { d = s; }
};

DG_ENUM_NAMES(KelProject::BitmapFontVAlign, {"TOP", KelProject::BitmapFontVAlign::TOP},
              {"BOTTOM", KelProject::BitmapFontVAlign::BOTTOM}, {"CENTER", KelProject::BitmapFontVAlign::CENTER},
              {"BASELINE", KelProject::BitmapFontVAlign::BASELINE});
DG_ENUM_NAMES(KelProject::BitmapFontHAlign, {"LEFT", KelProject::BitmapFontHAlign::LEFT},
              {"RIGHT", KelProject::BitmapFontHAlign::RIGHT}, {"CENTER", KelProject::BitmapFontHAlign::CENTER});
