// The pictures a player sees at start-up, as the program itself drew them in a window (tests/start_screens_check.sh
// takes them and passes their folder): the first scene and the publisher's mark, the developer's title card, and
// the loading view. Each is checked by its colours: what must stand in the middle of the screen, and that the
// rest is the dark surround rather than a flat or empty picture. Skips when no folder is given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"

namespace start_screens_test {
namespace {

struct Picture {
    dg::Texture2D texture{1, 1};
    int width() const { return texture.width(); }
    int height() const { return texture.height(); }
    // Share of the pixels in the box (fractions of the picture, y from the bottom) that pass `test`.
    double Share(float x0, float y0, float x1, float y1, const std::function<bool(dg::Color32)>& test) const {
        int hits = 0, all = 0;
        for (int y = static_cast<int>(y0 * height()); y < static_cast<int>(y1 * height()); ++y)
            for (int x = static_cast<int>(x0 * width()); x < static_cast<int>(x1 * width()); ++x, ++all)
                hits += test(texture.GetPixel32(x, y));
        return all ? static_cast<double>(hits) / all : 0.0;
    }
    std::size_t Colours() const {
        std::set<std::uint32_t> seen;
        for (const dg::Color32& c : texture.GetPixels32()) seen.insert(c.r << 16 | c.g << 8 | c.b);
        return seen.size();
    }
};

bool Load(const std::string& file, Picture& out) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return out.texture.LoadImage(bytes);
}

bool Amber(dg::Color32 c) { return c.r > 200 && c.g > 130 && c.g < 200 && c.b < 110; }    // the publisher's ring
bool Blood(dg::Color32 c) { return c.r > 150 && c.g < 70 && c.b < 80; }                   // the title's letters
bool Reddish(dg::Color32 c) { return c.r > 150 && c.r > c.g + 60 && c.r > c.b + 60; }    // the loading ring
bool Light(dg::Color32 c) { return c.r > 200 && c.g > 200 && c.b > 190; }                 // wordmarks, the label
bool Dark(dg::Color32 c) { return c.r < 60 && c.g < 60 && c.b < 70; }                     // the surround

class StartScreens : public ::testing::Test {
protected:
    void SetUp() override {
        const char* dir = std::getenv("DEADGAZE_START_SCREENS_DIR");
        if (!dir || !*dir) GTEST_SKIP() << "DEADGAZE_START_SCREENS_DIR not set";
        folder = dir;
    }
    Picture Shot(const std::string& name) {
        Picture p;
        EXPECT_TRUE(Load(folder + "/" + name + ".png", p)) << name;
        return p;
    }
    std::string folder;
};

TEST_F(StartScreens, TheFirstSceneAndTheSplashShowThePublishersMarkOnADarkScreen) {
    for (const char* name : {"logo", "publisher"}) {
        Picture p = Shot(name);
        ASSERT_GT(p.width(), 100) << name;
        EXPECT_GT(p.Colours(), 50u) << name << ": a flat picture";
        // The ring and the lines of "GAMES" in the middle third, the wordmark in light letters.
        EXPECT_GT(p.Share(0.33f, 0.3f, 0.67f, 0.8f, Amber), 0.02) << name;
        EXPECT_GT(p.Share(0.25f, 0.3f, 0.75f, 0.6f, Light), 0.02) << name;
        // The edges are the dark surround.
        EXPECT_GT(p.Share(0.f, 0.f, 0.15f, 1.f, Dark), 0.95) << name;
        EXPECT_GT(p.Share(0.85f, 0.f, 1.f, 1.f, Dark), 0.95) << name;
    }
}

TEST_F(StartScreens, TheDevelopersCardShowsTheTitleInRed) {
    Picture p = Shot("developer");
    EXPECT_GT(p.Colours(), 50u);
    // "DEADGAZE" across the middle band; none of its red beyond it.
    EXPECT_GT(p.Share(0.25f, 0.35f, 0.75f, 0.55f, Blood), 0.08);
    EXPECT_LT(p.Share(0.f, 0.f, 0.2f, 1.f, Blood), 0.01);
    EXPECT_GT(p.Share(0.f, 0.f, 1.f, 0.15f, Dark), 0.95);
}

TEST_F(StartScreens, TheLoadingViewShowsItsRingAndSaysItIsLoading) {
    Picture p = Shot("loading");
    EXPECT_GT(p.Colours(), 20u);
    // The red head of the ring near the middle, the light label under it, and nothing of the logos.
    EXPECT_GT(p.Share(0.4f, 0.4f, 0.6f, 0.65f, Reddish), 0.02);
    EXPECT_GT(p.Share(0.4f, 0.3f, 0.6f, 0.45f, Light), 0.02);
    EXPECT_LT(p.Share(0.f, 0.f, 1.f, 1.f, Amber), 0.001);
    EXPECT_GT(p.Share(0.f, 0.f, 0.3f, 1.f, [](dg::Color32 c) { return c.r < 90 && c.g < 90 && c.b < 100; }), 0.95);
}

} // namespace
} // namespace start_screens_test
