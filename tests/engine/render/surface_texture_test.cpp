// The room and map surfaces under assets/Textures/Surfaces are exactly what tools/gen_textures writes, and each
// one loads as a picture the back ends can tile and mip: a power-of-two square, opaque where it covers a surface
// and see-through around a decal (an opaque decal would stamp a square onto the floor).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

const fs::path kSource = DEADGAZE_SOURCE_DIR;

TEST(SurfaceTextures, TheCommittedPicturesAreWhatTheGeneratorWrites) {
    testing_support::TempDir out;
    std::string command = "python3 \"" + (kSource / "tools/gen_textures/gen.py").string() + "\" \"" +
                          out.path().string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(out.path() / "Textures/Surfaces")) {
        std::string name = entry.path().filename().string();
        written.insert(name);
        fs::path committed = kSource / "assets/Textures/Surfaces" / name;
        ASSERT_TRUE(fs::exists(committed)) << name << " written but not committed: run python3 tools/gen_textures/gen.py";
        EXPECT_TRUE(Read(committed) == Read(entry.path())) << name << " differs from a fresh run";
    }
    for (const auto& entry : fs::directory_iterator(kSource / "assets/Textures/Surfaces"))
        EXPECT_TRUE(written.contains(entry.path().filename().string()))
            << entry.path().filename() << " is no longer written by the generator";
}

TEST(SurfaceTextures, SurfacesAreOpaqueTilesAndDecalsAreClearAtTheirEdges) {
    dg::Resources::SetAssetRoot(kSource / "assets");
    struct Case { const char* name; bool decal; };
    const Case cases[] = {{"FloorTiles", false}, {"Concrete", false}, {"Plaster", false}, {"Brick", false},
                          {"Wood", false},       {"Metal", false},    {"Asphalt", false}, {"Grass", false},
                          {"Curtain", false},    {"Sheet", false},    {"BloodDecal", true}, {"GrimeDecal", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = dg::Texture2D::Load(std::string("Textures/Surfaces/") + c.name);
        ASSERT_TRUE(t);
        const int w = t->width(), h = t->height();
        EXPECT_EQ(w, h);
        EXPECT_EQ(w & (w - 1), 0) << "not a power of two: the mip chain would not halve evenly";
        EXPECT_GE(w, 64);
        EXPECT_LE(w, 256);
        int clearEdge = 0, edge = 0, opaque = 0;
        std::set<std::uint32_t> shades;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                dg::Color32 p = t->GetPixel32(x, y);
                shades.insert(static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 | p.b);
                if (p.a == 255) ++opaque;
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                    ++edge;
                    if (p.a == 0) ++clearEdge;
                }
            }
        if (c.decal) {
            EXPECT_EQ(clearEdge, edge) << "a decal's border must be fully transparent";
        } else {
            EXPECT_EQ(opaque, w * h);
            // A flat fill would look like the untextured box it replaces.
            EXPECT_GT(shades.size(), 64u); // a tinted grey shades one ramp: some 90 steps
        }
    }
    dg::Resources::SetAssetRoot("assets");
}

} // namespace
