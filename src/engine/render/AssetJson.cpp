/*
 * Reads the file behind an asset path whole and parses it, turning a failed lookup or parse into
 * one logged error and an empty result.
 */
#include "engine/render/AssetJson.h"

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace dg {

std::optional<nlohmann::json> LoadAssetJson(std::string_view path, std::string_view what) {
    auto file = Resources::FindFile(path, {".json"});
    if (!file) {
        Debug::LogError(std::string(what) + " " + std::string(path) + " was not found");
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions off, a syntax error gives a discarded value instead of a throw.
    auto j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (j.is_discarded()) {
        Debug::LogError(std::string(what) + " " + std::string(path) + " is not valid JSON");
        return std::nullopt;
    }
    return j;
}

} // namespace dg
