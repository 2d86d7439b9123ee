/*
 * Keeps 8-bit pictures in memory, with pixel access, image decoding and a cache of pictures loaded
 * by path. The version number tells when a picture changed: Resize(), a successful LoadImage() and
 * Apply() raise it, but the pixel setters do not, so call Apply() after a batch of writes. Load()
 * goes through the cache, the asset lookup and LoadImage(), and scene fields reach it through
 * FieldCodec. Width and height stay within 1 to kMaxSize on every path that sets them.
 */
#include "engine/render/Texture2D.h"

#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

// Static, so that another module decoding images with its own copy of stb_image cannot clash with ours.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace dg {
namespace {

constexpr int kMaxSize = 8192;

// Ids start at 1 and go up by one; the atomic counter keeps them distinct even when textures are
// made on several threads.
std::uint64_t NextUid() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

int ClampSize(int s) { return s < 1 ? 1 : (s > kMaxSize ? kMaxSize : s); }

std::map<std::string, std::shared_ptr<Texture2D>, std::less<>>& Cache() {
    // Allocated once and not destroyed, so static destructors that run at exit can still use it.
    // std::less<> lets Load() look up a string_view without building a string.
    static auto* cache = new std::map<std::string, std::shared_ptr<Texture2D>, std::less<>>();
    return *cache;
}

// The constant exists only so that its initialiser runs at start-up and registers this cache for
// Resources::UnloadUnusedAssets().
[[maybe_unused]] const bool kPrunable = Resources::AddUnloader([] { return Resources::PruneUnused(Cache()); });

int Wrap(int i, int n, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp) return i < 0 ? 0 : (i >= n ? n - 1 : i);
    // The remainder of a negative index is negative in C++: -1 % 4 is -1, and adding 4 gives 3,
    // the last pixel.
    int r = i % n;
    return r < 0 ? r + n : r;
}

} // namespace

// pixels_ is sized from the clamped members, not the arguments, so width_ and height_ must stay
// declared before it.
Texture2D::Texture2D(int width, int height)
    : width_(ClampSize(width)), height_(ClampSize(height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color32(255, 255, 255, 255)),
      uid_(NextUid()) {}

// The copy counts as a texture of its own: it takes a new uid and its version starts again at 0.
Texture2D::Texture2D(const Texture2D& o)
    : name(o.name), filterMode(o.filterMode), wrapMode(o.wrapMode), mipmaps(o.mipmaps), width_(o.width_), height_(o.height_),
      pixels_(o.pixels_), uid_(NextUid()) {}

std::size_t Texture2D::Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    return pixels_[Index(Wrap(x, width_, wrapMode), Wrap(y, height_, wrapMode))];
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // NaN or infinity cannot be converted to a pixel index, so such coordinates read the first
    // pixel.
    if (!std::isfinite(u) || !std::isfinite(v)) return GetPixel(0, 0);
    // The half pixel puts samples on pixel centres: at width 4, u = 0.125 gives 0 and reads pixel
    // 0 unmixed, while u = 0 gives -0.5 and mixes it equally with its wrapped or clamped
    // neighbour.
    float fx = u * static_cast<float>(width_) - 0.5f, fy = v * static_cast<float>(height_) - 0.5f;
    // Keep the floor inside int range before converting: coordinates far outside wrap or clamp anyway.
    fx = std::fmax(-1e6f, std::fmin(1e6f, fx));
    fy = std::fmax(-1e6f, std::fmin(1e6f, fy));
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    Color a = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color b = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::Lerp(a, b, ty);
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[Index(x, y)] = Color32(c);
}

void Texture2D::SetPixels32(std::vector<Color32> p) {
    if (p.size() != pixels_.size()) {
        Debug::LogError("Texture \"" + name + "\": " + std::to_string(p.size()) + " pixels given for a " +
                        std::to_string(width_) + "x" + std::to_string(height_) + " picture; refused");
        return;
    }
    pixels_ = std::move(p);
}

void Texture2D::SetPixels32(int x, int y, int w, int h, const Color32* block) {
    if (!block || w <= 0 || h <= 0) return;
    for (int j = 0; j < h; ++j) {
        int ty = y + j;
        if (ty < 0 || ty >= height_) continue;
        for (int i = 0; i < w; ++i) {
            int tx = x + i;
            if (tx < 0 || tx >= width_) continue;
            // The source index counts the dropped pixels too, so a block placed at x = -2 shows
            // its third column at the left edge.
            pixels_[Index(tx, ty)] = block[static_cast<std::size_t>(j) * static_cast<std::size_t>(w) + static_cast<std::size_t>(i)];
        }
    }
}

void Texture2D::Resize(int width, int height) {
    width_ = ClampSize(width);
    height_ = ClampSize(height);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color32(255, 255, 255, 255));
    ++version_;
}

bool Texture2D::LoadImage(const std::uint8_t* data, std::size_t size) {
    // stb_image takes the length as an int, so anything longer is refused before the cast.
    if (!data || size == 0 || size > 0x7fffffff) return false;
    int w = 0, h = 0, n = 0;
    // The 4 asks for RGBA whatever the file holds, and the loops below rely on four bytes per
    // pixel.
    unsigned char* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    if (!px) return false;
    // Checked before any member changes, so a refused picture leaves the old one whole.
    if (w < 1 || h < 1 || w > kMaxSize || h > kMaxSize) {
        stbi_image_free(px);
        return false;
    }
    width_ = w;
    height_ = h;
    pixels_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Files store rows from the top; we keep them from the bottom.
    for (int y = 0; y < h; ++y) {
        // With h = 3, our row 0 comes from file row 2.
        const unsigned char* row = px + static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) * 4;
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = row + static_cast<std::size_t>(x) * 4;
            pixels_[Index(x, y)] = Color32(p[0], p[1], p[2], p[3]);
        }
    }
    stbi_image_free(px);
    ++version_;
    return true;
}

std::shared_ptr<Texture2D> Texture2D::Load(std::string_view path) {
    auto& cache = Cache();
    // The key is the path as written, so "a" and "a.png" are cached separately. Failures are not
    // cached, and a later call looks for the file again.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto file = Resources::FindFile(path, {".png", ".jpg"});
    if (!file) {
        Debug::LogError("Texture " + std::string(path) + " was not found");
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto t = std::make_shared<Texture2D>(1, 1);
    if (!t->LoadImage(bytes)) {
        Debug::LogError("Texture " + std::string(path) + " is not a readable PNG or JPEG picture");
        return nullptr;
    }
    t->name = std::string(path);
    cache.emplace(std::string(path), t);
    return t;
}

// Drops only the cache's references: textures held elsewhere live on, and the next Load() of their
// path makes a new object.
void Texture2D::ClearCache() { Cache().clear(); }

std::shared_ptr<Texture2D> Texture2D::Solid(int width, int height, Color c) {
    auto t = std::make_shared<Texture2D>(width, height);
    t->pixels_.assign(t->pixels_.size(), Color32(c));
    return t;
}

std::shared_ptr<Texture2D> Texture2D::Checker(int width, int height, int cell, Color a, Color b) {
    auto t = std::make_shared<Texture2D>(width, height);
    // Prevents a division by zero below. With cells of 8, pixel (9, 3) is in cell (1, 0), whose
    // odd sum picks b.
    if (cell < 1) cell = 1;
    for (int y = 0; y < t->height_; ++y)
        for (int x = 0; x < t->width_; ++x) t->pixels_[t->Index(x, y)] = Color32(((x / cell + y / cell) % 2) ? b : a);
    return t;
}

const std::shared_ptr<Texture2D>& Texture2D::whiteTexture() {
    static const auto* white = new std::shared_ptr<Texture2D>([] {
        auto t = std::make_shared<Texture2D>(1, 1);
        t->name = "white";
        return t;
    }());
    return *white;
}

// Null clears the field. Any error is reported and leaves the field's old value in place.
void FieldCodec<std::shared_ptr<Texture2D>>::Read(const nlohmann::json& v, std::shared_ptr<Texture2D>& o,
                                                  FieldReader& r) {
    if (v.is_null()) { o.reset(); return; }
    if (!v.is_string()) { r.Error("expected a texture asset path"); return; }
    auto t = Texture2D::Load(v.get<std::string>());
    if (!t) { r.Error("no texture \"" + v.get<std::string>() + "\""); return; }
    o = std::move(t);
}

} // namespace dg
