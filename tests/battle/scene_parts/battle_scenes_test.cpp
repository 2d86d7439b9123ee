// The battle scenes besides the hospital are exactly what tools/gen_battles writes from the hospital's battle
// objects, and each carries them: a battle played in any place runs the same systems.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = DEADGAZE_SOURCE_DIR;
// Each name is used twice: as the stem of the scene's JSON file and, in the second test, as the
// name of a top-level object that the scene must hold. Adding a scene here puts it under both
// tests.
const char* const kScenes[] = {"City_Corner", "Prison", "Subway_Station", "RailRoad", "Slum", "Bridge", "Biolab"};

// Binary mode keeps line endings as they are on disk, so the comparison is byte for byte. A file
// that cannot be opened reads as an empty string instead of failing here.
std::string Read(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(BattleScenes, TheCommittedScenesAreWhatTheGeneratorWrites) {
    testing_support::TempDir out;
    const std::string command = "python3 \"" + (kSource / "tools/gen_battles/gen.py").string() + "\" \"" +
                                (kSource / "assets").string() + "\" \"" + out.path().string() + "\"";
    // A non-zero status ends the test at once, since comparing against a half-written output
    // directory would only bury the real error.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* name : kScenes) {
        const std::string file = std::string("Scenes/") + name + ".json";
        // Compared inside EXPECT_TRUE, not with EXPECT_EQ, so a mismatch prints the file's name
        // and not two whole scenes.
        EXPECT_TRUE(Read(kSource / "assets" / file) == Read(out.path() / file))
            << file << " differs from a fresh run: run python3 tools/gen_battles/gen.py";
    }
}

TEST(BattleScenes, EachCarriesTheBattleSystemsSpawnPointsAndAtMostEightLamps) {
    for (const char* name : kScenes) {
        SCOPED_TRACE(name);
        const auto scene = nlohmann::json::parse(Read(kSource / "assets/Scenes" / (std::string(name) + ".json")));
        std::set<std::string> top;
        for (const auto& o : scene["objects"]) top.insert(o.value("name", ""));
        for (const char* needed : {"NavMesh", "SpawnPoints", "WayPoints", "Gameplay", "System", "HUD", "BattleViews",
                                   "Directional light", name})
            EXPECT_TRUE(top.count(needed)) << "no " << needed;
        int lamps = 0, solids = 0;
        // A lambda cannot name itself, so it is handed itself as `self` to descend into children.
        // Lamps and colliders count at whatever depth they are nested.
        auto walk = [&](auto&& self, const nlohmann::json& objects) -> void {
            for (const auto& o : objects) {
                for (const auto& c : o.value("components", nlohmann::json::array())) {
                    if (c.value("type", "") == "Light" && c.value("lightType", "") == "Point") ++lamps;
                    // The layer belongs to the object and the collider to its component, so an
                    // object with two box colliders on layer 14 adds two. An object without a
                    // layer reads as layer 0 and is not counted.
                    if (c.value("type", "") == "BoxCollider" && o.value("layer", 0) == 14) ++solids;
                }
                if (o.contains("children")) self(self, o["children"]);
            }
        };
        walk(walk, scene["objects"]);
        EXPECT_LE(lamps, 8) << "the renderer lights a pixel with at most 8 point lights";
        EXPECT_GE(lamps, 1);
        EXPECT_GE(solids, 10) << "shots and the navigation need the place's ground, walls and props";
    }
}

} // namespace
