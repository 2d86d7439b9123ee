// Fails when a sound the game names is missing or does not decode: every "sound" row of the effect table,
// every sound a gun row names, and every "Sounds/..." path in a scene or template (clip sets, music lists,
// audio sources).
//   sound_check ASSETS
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "foundation/config/ConfigManager.h"

namespace fs = std::filesystem;

namespace {

// Recurses through arrays and objects down to the strings. Iterating an object yields its values,
// so a path used as a key is not collected. The rfind call with position 0 matches only at the
// start: "Sounds/a" is taken, "x/Sounds/a" is not. The set merges repeats.
void Collect(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s.rfind("Sounds/", 0) == 0) out.insert(s);
    } else if (j.is_array() || j.is_object()) {
        for (const auto& v : j) Collect(v, out);
    }
}

} // namespace

// Gathers sound paths from the effect table, the gun rows and the JSON files into one set, then
// loads each path once.
int main(int argc, char** argv) {
    // The argument count is tested first, so argv[1] is read only when it exists.
    if (argc != 2 || std::string(argv[1]) == "--help" || !fs::is_directory(fs::path(argv[1]) / "Config")) {
        std::fprintf(stderr, "usage: sound_check ASSETS   (an asset root holding Config/ and Sounds/)\n");
        return argc == 2 && std::string(argv[1]) == "--help" ? 0 : 2;
    }
    fs::path root = argv[1];
    dg::Debug::SetEchoToStderr(false);
    dg::Resources::SetAssetRoot(root);
    KelProject::ConfigManager& config = KelProject::ConfigManager::instance();
    config.Init();
    int errors = 0;
    std::set<std::string> named;
    // Gun sounds are ids resolved through this table, so nothing useful can follow without it. A
    // missing gun table only skips the gun rows.
    if (!config.configEff) {
        std::printf("the effect table did not load\n");
        return 1;
    }
    for (const auto& row : config.configEff->GetAllConfig())
        if (row && row->type == "sound") named.insert(row->path);
    if (config.configWeaponAnim) {
        for (const auto& gun : config.configWeaponAnim->records()) {
            for (std::int32_t id : {gun->soundShootStart, gun->soundShoot, gun->soundShootEnd, gun->soundReload}) {
                // An id of -1 marks a slot without a sound and is no error.
                if (id == -1) continue;
                std::string path = config.configEff->GetPathByName(id);
                // Counted per slot: a gun using one unknown id in two slots adds 2.
                if (path.empty()) {
                    std::printf("gun %d: sound %d has no row in the effect table\n", gun->id, id);
                    ++errors;
                } else {
                    named.insert(path);
                }
            }
        }
    }
    std::error_code ec;
    for (const char* folder : {"Scenes", "Prefab"}) {
        if (!fs::is_directory(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder, ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            // With false as third argument a syntax error gives a discarded value instead of an
            // exception, and such a file adds no names.
            auto j = nlohmann::json::parse(in, nullptr, false);
            if (!j.is_discarded()) Collect(j, named);
        }
    }
    for (const std::string& path : named) {
        auto clip = dg::AudioClip::Load(path);
        if (!clip) {
            std::printf("missing or unreadable sound: %s\n", path.c_str());
            ++errors;
        } else if (clip->length() <= 0.f) {
            // A clip can load and still hold no audio, so a length of zero or less fails too.
            std::printf("silent sound: %s\n", path.c_str());
            ++errors;
        }
    }
    // The first number counts distinct paths, while the errors also include gun ids that gave no
    // path.
    std::printf("%zu sounds named, %d error(s)\n", named.size(), errors);
    return errors == 0 ? 0 : 1;
}
