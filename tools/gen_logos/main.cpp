// Draws the start-up pictures: the publisher's mark, the developer's title card and the loading view's
// spinning ring, as PNGs with transparent surroundings under <assets>/Textures/. Letters come from DejaVu Sans
// Bold (Debian's fonts-dejavu-core), shapes from distance functions sampled with a one-pixel soft edge, so a
// rerun on the same font file writes the same bytes.
//   gen_logos <assets folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_truetype.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float kPi = 3.14159265358979f;

struct Rgb {
    float r, g, b;
};

Rgb Hex(std::uint32_t v) {
    return {static_cast<float>((v >> 16) & 255) / 255.f, static_cast<float>((v >> 8) & 255) / 255.f,
            static_cast<float>(v & 255) / 255.f};
}

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Straight-alpha picture, rows from the top. Transparent pixels keep a dark colour, so that filtering at the
// edges fades into dark rather than into white.
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w * h), {0.04f, 0.04f, 0.05f, 0.f}) {}
    int width() const { return w_; }
    int height() const { return h_; }

    // Lays `colour` over the picture where `coverage` (0..1) says, as "over" compositing does.
    void Paint(const std::function<float(float, float)>& coverage, const std::function<Rgb(float, float)>& colour) {
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
                float a = std::clamp(coverage(fx, fy), 0.f, 1.f);
                if (a <= 0.f) continue;
                Rgb c = colour(fx, fy);
                Px& p = px_[static_cast<std::size_t>(y * w_ + x)];
                float out = a + p.a * (1.f - a);
                p.r = (c.r * a + p.r * p.a * (1.f - a)) / out;
                p.g = (c.g * a + p.g * p.a * (1.f - a)) / out;
                p.b = (c.b * a + p.b * p.a * (1.f - a)) / out;
                p.a = out;
            }
        }
    }
    void Paint(const std::function<float(float, float)>& coverage, Rgb colour) {
        Paint(coverage, [colour](float, float) { return colour; });
    }

    bool Write(const std::filesystem::path& file) const {
        std::vector<std::uint8_t> bytes;
        bytes.reserve(px_.size() * 4);
        auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
        for (const Px& p : px_) {
            bytes.push_back(byte(p.r));
            bytes.push_back(byte(p.g));
            bytes.push_back(byte(p.b));
            bytes.push_back(byte(p.a));
        }
        std::filesystem::create_directories(file.parent_path());
        return stbi_write_png(file.string().c_str(), w_, h_, 4, bytes.data(), w_ * 4) != 0;
    }

private:
    struct Px {
        float r, g, b, a;
    };
    int w_, h_;
    std::vector<Px> px_;
};

// Coverage of a shape from its signed distance in pixels (negative inside).
float Edge(float d) { return std::clamp(0.5f - d, 0.f, 1.f); }

float Ring(float x, float y, float cx, float cy, float r, float half) {
    return std::fabs(std::hypot(x - cx, y - cy) - r) - half;
}

// A coverage mask of text, 0..1 per pixel, the size of the canvas.
class TextMask {
public:
    TextMask(int w, int h) : w_(w), h_(h), m_(static_cast<std::size_t>(w * h), 0.f) {}

    // Draws `text` centred on x = cx with its capitals' middle on y = cy, capitals `cap` pixels tall, with
    // `tracking` extra pixels between letters.
    void Draw(const stbtt_fontinfo& font, const std::string& text, float cx, float cy, float cap, float tracking) {
        int x0, y0, x1, y1;
        stbtt_GetCodepointBox(&font, 'H', &x0, &y0, &x1, &y1);
        const float scale = cap / static_cast<float>(y1);
        float width = 0.f;
        for (std::size_t i = 0; i < text.size(); ++i) width += Advance(font, text, i, scale) + (i + 1 < text.size() ? tracking : 0.f);
        float pen = cx - width * 0.5f;
        const float baseline = cy + cap * 0.5f;
        for (std::size_t i = 0; i < text.size(); ++i) {
            int bw = 0, bh = 0, ox = 0, oy = 0;
            const float shift = pen - std::floor(pen);
            unsigned char* bitmap = stbtt_GetCodepointBitmapSubpixel(&font, scale, scale, shift, 0.f, text[i], &bw, &bh, &ox, &oy);
            const int left = static_cast<int>(std::floor(pen)) + ox;
            const int top = static_cast<int>(std::lround(baseline)) + oy;
            for (int y = 0; y < bh; ++y) {
                for (int x = 0; x < bw; ++x) {
                    int px = left + x, py = top + y;
                    if (px < 0 || py < 0 || px >= w_ || py >= h_) continue;
                    float& cell = m_[static_cast<std::size_t>(py * w_ + px)];
                    cell = std::max(cell, static_cast<float>(bitmap[y * bw + x]) / 255.f);
                }
            }
            stbtt_FreeBitmap(bitmap, nullptr);
            pen += Advance(font, text, i, scale) + tracking;
        }
    }

    float At(float x, float y) const {
        int ix = static_cast<int>(x), iy = static_cast<int>(y);
        if (ix < 0 || iy < 0 || ix >= w_ || iy >= h_) return 0.f;
        return m_[static_cast<std::size_t>(iy * w_ + ix)];
    }

    // The mask grown by `radius` pixels (the largest value within a disc), for outlines and shadows.
    TextMask Grown(int radius) const {
        TextMask out(w_, h_);
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                float best = 0.f;
                for (int dy = -radius; dy <= radius && best < 1.f; ++dy) {
                    int sy = y + dy;
                    if (sy < 0 || sy >= h_) continue;
                    for (int dx = -radius; dx <= radius; ++dx) {
                        int sx = x + dx;
                        if (sx < 0 || sx >= w_ || dx * dx + dy * dy > radius * radius) continue;
                        best = std::max(best, m_[static_cast<std::size_t>(sy * w_ + sx)]);
                    }
                }
                out.m_[static_cast<std::size_t>(y * w_ + x)] = best;
            }
        }
        return out;
    }

private:
    static float Advance(const stbtt_fontinfo& font, const std::string& text, std::size_t i, float scale) {
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&font, text[i], &advance, &bearing);
        float a = static_cast<float>(advance) * scale;
        if (i + 1 < text.size()) a += static_cast<float>(stbtt_GetCodepointKernAdvance(&font, text[i], text[i + 1])) * scale;
        return a;
    }
    int w_, h_;
    std::vector<float> m_;
};

std::function<float(float, float)> Mask(const TextMask& m) {
    return [&m](float x, float y) { return m.At(x, y); };
}

// The publisher: a lantern flame in a ring over the wordmark "GRAVELIGHT" and "GAMES" between two rules.
void Publisher(Canvas& c, const stbtt_fontinfo& font) {
    const Rgb amber = Hex(0xF2A93B), ember = Hex(0xD9480F), bone = Hex(0xE8E4DA);
    const float cx = static_cast<float>(c.width()) * 0.5f, ey = 150.f;
    c.Paint([&](float x, float y) { return Edge(Ring(x, y, cx, ey, 92.f, 9.f)); }, amber);
    // The flame: a drop whose round end sits low and whose tip points up.
    auto flame = [&](float x, float y, float radius, float below) {
        float dx = x - cx, dy = y - (ey + below);
        float bulb = std::hypot(dx, dy) - radius;
        float cone = dy < 0.f ? std::fabs(dx) + (-dy) * 0.5f - radius : bulb;
        return std::min(bulb, cone);
    };
    c.Paint([&](float x, float y) { return Edge(flame(x, y, 40.f, 26.f)); },
            [&](float, float y) { return Mix(Hex(0xFFE08A), ember, std::clamp((y - 70.f) / 140.f, 0.f, 1.f)); });
    c.Paint([&](float x, float y) { return Edge(flame(x, y, 17.f, 46.f)); }, Hex(0xFFF6D8));

    TextMask word(c.width(), c.height());
    word.Draw(font, "GRAVELIGHT", cx, 322.f, 64.f, 10.f);
    TextMask shadow = word.Grown(3);
    c.Paint([&](float x, float y) { return shadow.At(x - 3.f, y - 4.f) * 0.8f; }, Hex(0x000000));
    c.Paint(Mask(word), [&](float, float y) { return Mix(Hex(0xFFFFFF), bone, std::clamp((y - 290.f) / 64.f, 0.f, 1.f)); });

    TextMask games(c.width(), c.height());
    games.Draw(font, "GAMES", cx, 408.f, 30.f, 18.f);
    c.Paint(Mask(games), amber);
    for (float side : {-1.f, 1.f}) {
        c.Paint([&](float x, float y) {
            float from = cx + side * 150.f, to = cx + side * 320.f;
            float lo = std::min(from, to), hi = std::max(from, to);
            float d = std::max({lo - x, x - hi, std::fabs(y - 408.f) - 2.f});
            return Edge(d);
        }, amber);
    }
}

// The developer's title card: a staring eye over "DEADGAZE" in blood red with a black rim, and the studio.
void Developer(Canvas& c, const stbtt_fontinfo& font) {
    const Rgb blood = Hex(0xD01020), deep = Hex(0x6A0610), bone = Hex(0xE8E4DA);
    const float cx = static_cast<float>(c.width()) * 0.5f, ey = 112.f;
    // The eye: two arcs meeting at sharp corners, a red iris, a black slit pupil.
    auto lid = [&](float x, float y) {
        const float half = 120.f, bulge = 52.f;
        float r = (half * half + bulge * bulge) / (2.f * bulge); // circle through the corners and the top
        float upper = std::hypot(x - cx, y - (ey + r - bulge)) - r;
        float lower = std::hypot(x - cx, y - (ey - r + bulge)) - r;
        return std::max(upper, lower);
    };
    c.Paint([&](float x, float y) { return Edge(lid(x, y) - 7.f); }, Hex(0x0A0A0C));
    c.Paint([&](float x, float y) { return Edge(lid(x, y)); }, bone);
    c.Paint([&](float x, float y) { return Edge(std::max(std::hypot(x - cx, y - ey) - 40.f, lid(x, y))); },
            [&](float x, float y) { return Mix(Hex(0xFF3A3A), deep, std::clamp(std::hypot(x - cx, y - ey) / 40.f, 0.f, 1.f)); });
    c.Paint([&](float x, float y) { return Edge(std::hypot((x - cx) * 3.2f, y - ey) / 3.2f - 9.f); }, Hex(0x050505));
    c.Paint([&](float x, float y) { return Edge(std::hypot(x - cx + 14.f, y - ey + 14.f) - 6.f); }, Hex(0xFFFFFF));

    TextMask title(c.width(), c.height());
    title.Draw(font, "DEADGAZE", cx, 296.f, 104.f, 4.f);
    TextMask rim = title.Grown(7);
    TextMask shadow = title.Grown(9);
    c.Paint([&](float x, float y) { return shadow.At(x - 6.f, y - 8.f) * 0.85f; }, Hex(0x000000));
    c.Paint(Mask(rim), Hex(0x120204));
    c.Paint(Mask(title), [&](float, float y) {
        float t = std::clamp((y - 244.f) / 104.f, 0.f, 1.f);
        return t < 0.5f ? Mix(Hex(0xFF4A4A), blood, t * 2.f) : Mix(blood, deep, (t - 0.5f) * 2.f);
    });
    // A few drips running off the letters' feet, each from the nearest column the letters fill.
    const float drips[][3] = {{-262.f, 30.f, 8.f}, {-118.f, 46.f, 10.f}, {52.f, 26.f, 7.f}, {214.f, 38.f, 9.f}};
    for (const auto& d : drips) {
        const float r = d[2], len = d[1], y0 = 336.f;
        float x0 = cx + d[0];
        for (float step = 0.f; step < 60.f; step += 1.f) {
            if (title.At(x0 + step, y0) > 0.9f && title.At(x0 + step + r, y0) > 0.9f) { x0 += step + r * 0.5f; break; }
        }
        c.Paint([&](float x, float y) {
            float stem = std::max(std::fabs(x - x0) - r * 0.7f, std::max(y0 - y, y - (y0 + len)));
            float drop = std::hypot(x - x0, y - (y0 + len)) - r;
            return Edge(std::min(stem, drop));
        }, deep);
    }

    TextMask studio(c.width(), c.height());
    studio.Draw(font, "A HOLLOW EYE STUDIO GAME", cx, 440.f, 24.f, 8.f);
    c.Paint(Mask(studio), bone);
}

// The loading image: a ring whose bright head leads a fading tail, turned by the loading view.
void Spinner(Canvas& c) {
    const float cx = static_cast<float>(c.width()) * 0.5f, cy = static_cast<float>(c.height()) * 0.5f;
    const float r = cx * 0.78f, half = cx * 0.09f;
    c.Paint([&](float x, float y) { return Edge(Ring(x, y, cx, cy, r, half)) * 0.18f; }, Hex(0xFFFFFF));
    // Angle clockwise from the top on the picture: the head at the top, the tail behind it (counter-clockwise),
    // so the ring reads as turning clockwise when the view turns it that way.
    auto behind = [&](float x, float y) {
        float a = std::atan2(x - cx, cy - y); // 0 at the top, growing clockwise
        float back = -a;
        if (back < 0.f) back += 2.f * kPi;
        return back / (2.f * kPi);
    };
    c.Paint([&](float x, float y) {
        float t = behind(x, y);
        float fade = t < 0.75f ? 1.f - t / 0.75f : 0.f;
        return Edge(Ring(x, y, cx, cy, r, half)) * fade;
    }, [&](float x, float y) { return Mix(Hex(0xFF5A4A), Hex(0xB0101C), behind(x, y)); });
    c.Paint([&](float x, float y) { return Edge(std::hypot(x - cx, y - (cy - r)) - half * 1.25f); }, Hex(0xFFE0D8));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_logos <assets folder>\n");
        return 2;
    }
    std::ifstream in(kFontFile, std::ios::binary);
    std::vector<unsigned char> fontBytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    stbtt_fontinfo font;
    if (fontBytes.empty() || !stbtt_InitFont(&font, fontBytes.data(), stbtt_GetFontOffsetForIndex(fontBytes.data(), 0))) {
        std::fprintf(stderr, "gen_logos: cannot read %s (package fonts-dejavu-core)\n", kFontFile);
        return 1;
    }
    const std::filesystem::path root = argv[1];
    struct Job {
        const char* file;
        int w, h;
        std::function<void(Canvas&)> draw;
    };
    const Job jobs[] = {
        {"Textures/Logo/Publisher.png", 1024, 512, [&](Canvas& c) { Publisher(c, font); }},
        {"Textures/Logo/Developer.png", 1024, 512, [&](Canvas& c) { Developer(c, font); }},
        {"Textures/Loading/Spinner.png", 256, 256, [](Canvas& c) { Spinner(c); }},
    };
    for (const Job& job : jobs) {
        Canvas canvas(job.w, job.h);
        job.draw(canvas);
        if (!canvas.Write(root / job.file)) {
            std::fprintf(stderr, "gen_logos: cannot write %s\n", (root / job.file).string().c_str());
            return 1;
        }
        std::printf("%s\n", (root / job.file).string().c_str());
    }
    return 0;
}
