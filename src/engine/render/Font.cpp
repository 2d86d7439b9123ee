/*
 * Draws characters out of TrueType and OpenType files into one growing atlas texture, as they are
 * first asked for. A font holds an ordered list of faces; a lookup takes the first face that has
 * the character, reading font files only as the search reaches them. GetCharacterInfo then
 * measures the glyph, finds it room on a shelf of the atlas, copies its pixels in and remembers
 * the result. When the atlas is full it doubles, which changes the UVs of glyphs already baked.
 * Load shares one font per name through a process-wide cache.
 */
#include "engine/render/Font.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

// Static, so that another module with its own copy of stb_truetype cannot clash with ours.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace dg {

// One font file and its parsed state. info points into data, so the bytes must stay in place for
// as long as the face is used.
struct Font::Face {
    std::string file;
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 0.f;
    int ascent = 0, descent = 0, lineGap = 0; // pixels at the baked size
    bool tried = false, ok = false;
};

namespace {

// The atlas doubles from 256 to 4096 pixels a side, so it can grow four times.
constexpr int kFirstAtlas = 256;
constexpr int kLargestAtlas = 4096;
constexpr int kBakeSize = 48;

// The system faces, in the order characters are looked up. Thai comes before CJK so that a Thai line never
// loads the 20 MB CJK collection.
const char* const kFallbacks[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/tlwg/Garuda.ttf",
    "/usr/share/fonts/truetype/tlwg/Loma.ttf",
    "/usr/share/fonts/truetype/tlwg/Waree.ttf",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/truetype/noto/NotoSansMono-Regular.ttf",
};

// Allocated once and never freed, so no font is destroyed by this map during static destruction at
// exit.
std::map<std::string, std::shared_ptr<Font>, std::less<>>& Cache() {
    static auto* c = new std::map<std::string, std::shared_ptr<Font>, std::less<>>();
    return *c;
}

} // namespace

std::vector<std::string> Font::FallbackFiles() {
    std::vector<std::string> out;
    std::error_code ec;
    // The error_code overload keeps a path that cannot be examined from throwing; it is just left
    // out.
    for (const char* f : kFallbacks) if (std::filesystem::is_regular_file(f, ec)) out.emplace_back(f);
    return out;
}

// Decodes strictly and never fails: E0 B8 81 becomes U+0E01, built as 0, then 0x38, then 0xE01.
std::u32string Font::DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the length: 0, 110, 1110 or 11110. Zero marks a stray
        // continuation byte or an impossible lead.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool good = len > 0 && i + static_cast<std::size_t>(len) <= s.size();
        for (int k = 1; good && k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c >> 6) != 2) good = false;
            else cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        if (good && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
                     (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) {
            good = false;
        }
        if (good) {
            out.push_back(cp);
            i += static_cast<std::size_t>(len);
        } else {
            // Skipping a single byte lets decoding pick up again at the next good character. A
            // text cut off after E0 B8 therefore ends in two replacement characters.
            out.push_back(0xFFFD);
            ++i;
        }
    }
    return out;
}

// Only records the file names; no font file is opened until a lookup or a metric needs one. The
// bake size is held within 4 to 256 pixels.
Font::Font(std::string n, std::vector<std::string> files, int bakeSize)
    : name(std::move(n)), bakeSize_(bakeSize < 4 ? 4 : (bakeSize > 256 ? 256 : bakeSize)) {
    for (auto& f : files) {
        auto face = std::make_unique<Face>();
        face->file = std::move(f);
        faces_.push_back(std::move(face));
    }
    atlas_ = std::make_shared<Texture2D>(kFirstAtlas, kFirstAtlas);
    atlas_->name = "Font atlas " + name;
    atlas_->wrapMode = TextureWrapMode::Clamp;
    atlas_->mipmaps = false;
    // Clear pixels are white with zero alpha, like the glyphs' own colour, so filtering at a
    // glyph's edge blends alpha only and brings in no dark fringe.
    atlas_->SetPixels32(std::vector<Color32>(static_cast<std::size_t>(kFirstAtlas) * kFirstAtlas, Color32(255, 255, 255, 0)));
    material_ = std::make_shared<Material>("GUI/Text Shader");
    material_->name = "Font Material " + name;
    material_->set_mainTexture(atlas_);
}

// Defined here because destroying the faces needs the full Face type, which only this source
// defines.
Font::~Font() = default;

bool Font::LoadFace(std::size_t i) {
    Face& f = *faces_[i];
    if (f.tried) return f.ok;
    // Marked before the work starts, so a file that fails is logged once and not read again for
    // every later character.
    f.tried = true;
    // One read of the whole file: the CJK collection is some 20 MB.
    std::ifstream in(f.file, std::ios::binary | std::ios::ate);
    // The stream was opened at its end, so its position is the file size. Empty files and those
    // above 1 GiB are refused before any memory is reserved.
    std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size <= 0 || size > (std::streamoff(1) << 30)) {
        Debug::LogError("Font " + name + ": cannot read " + f.file);
        return false;
    }
    f.data.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(f.data.data()), size);
    if (!in) {
        Debug::LogError("Font " + name + ": cannot read " + f.file);
        f.data.clear();
        return false;
    }
    int offset = f.data.empty() ? -1 : stbtt_GetFontOffsetForIndex(f.data.data(), 0); // first face of a collection
    if (offset < 0 || !stbtt_InitFont(&f.info, f.data.data(), offset)) {
        Debug::LogError("Font " + name + ": " + f.file + " is not a readable TrueType or OpenType font");
        f.data.clear();
        return false;
    }
    // Scales the face so that its ascent to descent span equals the bake size. Each face gets its
    // own scale, which lets faces with different design units share a line.
    f.scale = stbtt_ScaleForPixelHeight(&f.info, static_cast<float>(bakeSize_));
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&f.info, &a, &d, &g);
    f.ascent = static_cast<int>(std::lround(a * f.scale));
    f.descent = static_cast<int>(std::lround(d * f.scale));
    f.lineGap = static_cast<int>(std::lround(g * f.scale));
    f.ok = true;
    return true;
}

// Remembers misses as -1 too, so a character that no face has costs one search. The search stops
// at the first match, leaving later files unread.
int Font::FaceFor(char32_t c) {
    if (auto it = faceOf_.find(c); it != faceOf_.end()) return it->second;
    int found = -1;
    for (std::size_t i = 0; i < faces_.size() && found < 0; ++i) {
        if (LoadFace(i) && stbtt_FindGlyphIndex(&faces_[i]->info, static_cast<int>(c)) != 0) found = static_cast<int>(i);
    }
    faceOf_[c] = found;
    return found;
}

// Metrics come from the first face that loads, even when a character is drawn from a later one.
// With no usable face they are estimated: 38 pixels above the baseline at bake size 48, and 9
// below.
int Font::ascent() const {
    for (std::size_t i = 0; i < faces_.size(); ++i) if (const_cast<Font*>(this)->LoadFace(i)) return faces_[i]->ascent;
    return static_cast<int>(bakeSize_ * 0.8f);
}
int Font::descent() const {
    for (std::size_t i = 0; i < faces_.size(); ++i) if (const_cast<Font*>(this)->LoadFace(i)) return faces_[i]->descent;
    return -static_cast<int>(bakeSize_ * 0.2f);
}
int Font::lineHeight() const {
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        // The descent is negative below the baseline, so subtracting it adds: 38 - (-10) + 0 gives
        // 48.
        if (const_cast<Font*>(this)->LoadFace(i)) return faces_[i]->ascent - faces_[i]->descent + faces_[i]->lineGap;
    }
    return bakeSize_;
}

bool Font::HasCharacter(char32_t c) { return FaceFor(c) >= 0; }

bool Font::Grow() {
    int w = atlas_->width(), h = atlas_->height();
    if (w >= kLargestAtlas) return false;
    std::vector<Color32> old = atlas_->GetPixels32();
    int nw = w * 2, nh = h * 2;
    std::vector<Color32> px(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh), Color32(255, 255, 255, 0));
    for (int y = 0; y < h; ++y) {
        std::copy_n(old.begin() + static_cast<std::ptrdiff_t>(y) * w, w, px.begin() + static_cast<std::ptrdiff_t>(y) * nw);
    }
    atlas_->Resize(nw, nh);
    atlas_->SetPixels32(std::move(px));
    atlas_->Apply();
    for (auto& [c, g] : glyphs_) {
        g.uvBottomLeft = Vector2(g.uvBottomLeft.x * 0.5f, g.uvBottomLeft.y * 0.5f);
        g.uvTopRight = Vector2(g.uvTopRight.x * 0.5f, g.uvTopRight.y * 0.5f);
    }
    ++atlasVersion_;
    return true;
}

// Fills the current shelf from left to right and opens a new one above its tallest glyph when the
// width runs out. After a 20 pixel wide glyph at x 1, the next starts at 22. When there is no room
// the atlas grows and the fit is tried again; false once it can grow no more.
bool Font::Pack(int w, int h, int& x, int& y) {
    // Shelves from the bottom row up, one pixel apart so that filtering never bleeds between glyphs.
    for (;;) {
        int aw = atlas_->width(), ah = atlas_->height();
        if (shelfX_ + w + 1 > aw) {
            shelfY_ += shelfH_ + 1;
            shelfX_ = 1;
            shelfH_ = 0;
        }
        if (w + 2 <= aw && shelfY_ + h + 1 <= ah) {
            x = shelfX_;
            y = shelfY_;
            shelfX_ += w + 1;
            shelfH_ = std::max(shelfH_, h);
            return true;
        }
        if (!Grow()) return false;
    }
}

// False when no face has the character or the atlas cannot take it; `out` is then left untouched.
// A first request may grow the atlas, so UVs obtained earlier can change during this call.
bool Font::GetCharacterInfo(char32_t c, CharacterInfo& out) {
    if (auto it = glyphs_.find(c); it != glyphs_.end()) {
        out = it->second;
        return true;
    }
    int fi = FaceFor(c);
    if (fi < 0) return false;
    Face& f = *faces_[static_cast<std::size_t>(fi)];
    int glyph = stbtt_FindGlyphIndex(&f.info, static_cast<int>(c));
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&f.info, glyph, &adv, &lsb);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&f.info, glyph, f.scale, f.scale, &x0, &y0, &x1, &y1);
    int w = std::max(0, x1 - x0), h = std::max(0, y1 - y0);
    CharacterInfo info;
    info.index = c;
    info.face = fi;
    info.advance = static_cast<int>(std::lround(adv * f.scale));
    info.minX = x0;
    info.maxX = x1;
    // The glyph box counts y downwards from the baseline, while the stored bounds count upwards:
    // y0 -30 and y1 2 become maxY 30 and minY -2.
    info.minY = -y1;
    info.maxY = -y0;
    // A space has no pixels, so it takes no atlas room but is still stored for its advance.
    if (w > 0 && h > 0) {
        if (w > kLargestAtlas / 2 || h > kLargestAtlas / 2) return false;
        int ax = 0, ay = 0;
        if (!Pack(w, h, ax, ay)) {
            if (!fullLogged_) Debug::LogError("Font " + name + ": the glyph atlas is full; further characters are not drawn");
            fullLogged_ = true;
            return false;
        }
        std::vector<unsigned char> bitmap(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        stbtt_MakeGlyphBitmap(&f.info, bitmap.data(), w, h, w, f.scale, f.scale, glyph);
        std::vector<Color32> block(bitmap.size());
        for (int j = 0; j < h; ++j) { // bitmap rows run from the top; atlas rows from the bottom
            for (int i = 0; i < w; ++i) {
                // In a glyph 10 rows high, bitmap row 0 lands in block row 9. Coverage goes into
                // alpha over white.
                block[static_cast<std::size_t>(h - 1 - j) * static_cast<std::size_t>(w) + static_cast<std::size_t>(i)] =
                    Color32(255, 255, 255, bitmap[static_cast<std::size_t>(j) * static_cast<std::size_t>(w) + static_cast<std::size_t>(i)]);
            }
        }
        atlas_->SetPixels32(ax, ay, w, h, block.data());
        atlas_->Apply();
        // The size must be read after Pack, which may have grown the atlas. This glyph is not in
        // glyphs_ yet, so Grow has not rescaled it.
        float fw = static_cast<float>(atlas_->width()), fh = static_cast<float>(atlas_->height());
        info.uvBottomLeft = Vector2(static_cast<float>(ax) / fw, static_cast<float>(ay) / fh);
        info.uvTopRight = Vector2(static_cast<float>(ax + w) / fw, static_cast<float>(ay + h) / fh);
    }
    glyphs_[c] = info;
    out = info;
    return true;
}

// Bakes the text's glyphs ahead of use; a character that cannot be baked is passed over without
// stopping the rest.
void Font::RequestCharactersInTexture(std::string_view utf8) {
    CharacterInfo info;
    for (char32_t c : DecodeUtf8(utf8)) GetCharacterInfo(c, info);
}

int Font::GetKerning(char32_t previous, char32_t c) {
    int a = FaceFor(previous), b = FaceFor(c);
    // Kerning pairs exist only within one font file, so characters from different faces get none.
    if (a < 0 || a != b) return 0;
    Face& f = *faces_[static_cast<std::size_t>(a)];
    int k = stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(previous), static_cast<int>(c));
    return static_cast<int>(std::lround(k * f.scale));
}

std::string Font::FaceFileOf(char32_t c) {
    int i = FaceFor(c);
    return i < 0 ? std::string() : faces_[static_cast<std::size_t>(i)]->file;
}

// A name that is not found is cached as well, backed by the system fonts, so its error is logged
// only on the first request.
std::shared_ptr<Font> Font::Load(std::string_view fontName) {
    std::string key = fontName.empty() ? "Default" : std::string(fontName);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::vector<std::string> files;
    if (key != "Default") {
        auto file = Resources::FindFile(key, {".ttf", ".otf", ".ttc"});
        if (file) files.push_back(file->string());
        else Debug::LogError("Font " + key + " was not found; the system fonts stand in");
    }
    // The system faces follow the named file, so they supply only characters it lacks, or all of
    // them when it cannot be read.
    for (auto& f : FallbackFiles()) files.push_back(f);
    if (files.empty()) Debug::LogError("No font files were found under /usr/share/fonts: text will not be drawn");
    auto font = std::make_shared<Font>(key, std::move(files), kBakeSize);
    cache.emplace(key, font);
    return font;
}

const std::shared_ptr<Font>& Font::Default() {
    // Holds its own pointer for the life of the process, so the returned reference never dangles.
    static const auto* f = new std::shared_ptr<Font>(Load("Default"));
    return *f;
}

void FieldCodec<std::shared_ptr<Font>>::Read(const nlohmann::json& v, std::shared_ptr<Font>& o, FieldReader& r) {
    if (v.is_null()) { o.reset(); return; }
    // A value of the wrong type is reported and the field keeps the font it had, whereas null
    // clears it.
    if (!v.is_string()) { r.Error("expected a font name or asset path"); return; }
    o = Font::Load(v.get<std::string>());
}

} // namespace dg
