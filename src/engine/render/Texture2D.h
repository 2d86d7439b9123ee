#pragma once
// A picture in memory: loaded from a PNG (stb_image), decoded from downloaded bytes, or generated.
// Pixels are kept as 8-bit RGBA rows from the bottom up, as the classic engines index them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/math/Color.h"

namespace dg {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture2D {
public:
    Texture2D(int width, int height); // opaque white; sizes are clamped to 1..8192
    Texture2D(const Texture2D& other);
    Texture2D& operator=(const Texture2D&) = delete;

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    bool mipmaps = true; // back ends build a mip chain (pictures that change often, like glyph atlases, skip it)

    int width() const { return width_; }
    int height() const { return height_; }
    // Pixel (x, y) with y counted from the bottom; outside the picture the nearest edge pixel (clamp) or the
    // wrapped one (repeat) is read.
    Color32 GetPixel32(int x, int y) const;
    Color GetPixel(int x, int y) const { return GetPixel32(x, y); }
    // Bilinear read at texture coordinates (0..1 across).
    Color GetPixelBilinear(float u, float v) const;
    void SetPixel(int x, int y, Color c); // ignored outside the picture
    const std::vector<Color32>& GetPixels32() const { return pixels_; }
    // Replaces every pixel; a list of the wrong size is refused with an error line.
    void SetPixels32(std::vector<Color32> pixels);
    // Writes a block of w x h pixels (rows from the bottom) at (x, y); the part outside the picture is dropped.
    void SetPixels32(int x, int y, int w, int h, const Color32* block);
    // Changes the size; the pixels become opaque white.
    void Resize(int width, int height);
    // Decodes PNG (or JPEG) bytes into this texture, resizing it; false (picture unchanged) on bad data.
    bool LoadImage(const std::uint8_t* data, std::size_t size);
    bool LoadImage(const std::vector<std::uint8_t>& bytes) { return LoadImage(bytes.data(), bytes.size()); }
    // Marks the pixels as changed so back ends upload them again.
    void Apply() { ++version_; }

    std::uint64_t uid() const { return uid_; }
    std::uint32_t version() const { return version_; }

    // A PNG under the asset root ("Textures/Checker", with or without ".png"), cached; null with an error line.
    static std::shared_ptr<Texture2D> Load(std::string_view path);
    static void ClearCache();
    static std::shared_ptr<Texture2D> Solid(int width, int height, Color c);
    // Two-colour checkerboard with square cells of `cell` pixels.
    static std::shared_ptr<Texture2D> Checker(int width, int height, int cell, Color a, Color b);
    // Shared 1x1 opaque white (the texture of untextured materials).
    static const std::shared_ptr<Texture2D>& whiteTexture();

private:
    std::size_t Index(int x, int y) const;
    int width_, height_;
    std::vector<Color32> pixels_;
    std::uint64_t uid_;
    std::uint32_t version_ = 0;
};

// Scene files name a texture by asset path; clones share it.
template <>
struct FieldCodec<std::shared_ptr<Texture2D>> {
    static void Read(const nlohmann::json& v, std::shared_ptr<Texture2D>& o, FieldReader& r);
    static void Copy(const std::shared_ptr<Texture2D>& s, std::shared_ptr<Texture2D>& d, const CloneMap&) { d = s; }
};

} // namespace dg
