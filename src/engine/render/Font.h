#pragma once
// A font baked from TrueType/OpenType files with stb_truetype into one growing atlas texture, glyph by glyph as
// text asks for them. Characters come from the font's own file (an asset such as "Fonts/Title.ttf") when it has
// them, else from the system fallback list: DejaVu Sans (Latin, Greek, Cyrillic), the TLWG Thai faces, Noto
// Sans CJK and Droid Sans Fallback (CJK), read from /usr/share/fonts at run time.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

namespace dg {

// One glyph in the atlas. Boxes are in pixels at the font's baked size, relative to the pen on the baseline,
// y up.
struct CharacterInfo {
    char32_t index = 0;
    int advance = 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    Vector2 uvBottomLeft, uvTopRight;
    int face = -1; // which face file drew it (position in the font's chain)
};

class Font {
public:
    // "" or "Default": the fallback list alone. Otherwise a font file under the asset root (".ttf", ".otf" or
    // ".ttc" may be left out), then the fallback list; a missing file logs an error and leaves the list.
    static std::shared_ptr<Font> Load(std::string_view name);
    static const std::shared_ptr<Font>& Default();
    // The system font files tried for characters a font lacks, in order (only those that exist).
    static std::vector<std::string> FallbackFiles();
    static std::u32string DecodeUtf8(std::string_view text); // malformed bytes become U+FFFD

    Font(std::string name, std::vector<std::string> files, int bakeSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    std::string name;
    int fontSize() const { return bakeSize_; } // pixel height the glyphs are baked at
    int ascent() const;                        // pixels above the baseline
    int descent() const;                       // pixels below it (negative)
    int lineHeight() const;

    bool HasCharacter(char32_t c);
    // Bakes the glyph on first use; false when no face has it (or the atlas is full).
    bool GetCharacterInfo(char32_t c, CharacterInfo& out);
    void RequestCharactersInTexture(std::string_view utf8);
    // Extra advance between two characters drawn by the same face, in pixels.
    int GetKerning(char32_t previous, char32_t c);
    // File of the face that draws c ("" when none does).
    std::string FaceFileOf(char32_t c);

    const std::shared_ptr<Texture2D>& texture() const { return atlas_; }
    const std::shared_ptr<Material>& material() const { return material_; }
    // Changes whenever glyph texture coordinates may have moved (the atlas grew): text meshes rebuild.
    std::uint32_t atlasVersion() const { return atlasVersion_; }

private:
    struct Face;
    int FaceFor(char32_t c);
    bool LoadFace(std::size_t i);
    bool Pack(int w, int h, int& x, int& y);
    bool Grow();

    int bakeSize_;
    std::vector<std::unique_ptr<Face>> faces_;
    std::map<char32_t, CharacterInfo> glyphs_;
    std::map<char32_t, int> faceOf_; // -1: no face has it
    std::shared_ptr<Texture2D> atlas_;
    std::shared_ptr<Material> material_;
    std::uint32_t atlasVersion_ = 0;
    int shelfX_ = 1, shelfY_ = 1, shelfH_ = 0;
    bool fullLogged_ = false;
};

// Scene files name a font ("Default" or an asset path); clones share it.
template <>
struct FieldCodec<std::shared_ptr<Font>> {
    static void Read(const nlohmann::json& v, std::shared_ptr<Font>& o, FieldReader& r);
    static void Copy(const std::shared_ptr<Font>& s, std::shared_ptr<Font>& d, const CloneMap&) { d = s; }
};

} // namespace dg
