#pragma once
// Engine-internal: the JSON file behind a render asset path (materials, meshes).
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace dg {

// The parsed file of `path` (".json" under the asset root); nullopt with an error line that starts with `what`
// ("Material", "Mesh asset") when it is missing or not valid JSON.
std::optional<nlohmann::json> LoadAssetJson(std::string_view path, std::string_view what);

} // namespace dg
