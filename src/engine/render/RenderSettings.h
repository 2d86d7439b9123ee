#pragma once
// Fog and ambient light of the active scene. Each loaded scene starts from its file's "settings" (keys "fog",
// "fogColor", "fogMode", "fogDensity", "fogStartDistance", "fogEndDistance", "ambientLight"), the defaults
// filling what it leaves out; game code may change them at any time until the next scene load.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/DrawList.h"

namespace dg {

class RenderSettings {
public:
    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline float fogDensity = 0.01f;
    static inline float fogStartDistance = 0.f;
    static inline float fogEndDistance = 300.f;
    static inline Color ambientLight{0.212f, 0.227f, 0.259f, 1.f};

    // Defaults, then the given settings object; returns the errors (one per bad key), also logged.
    static std::vector<std::string> Apply(const nlohmann::json& settings, const std::string& where);
    static void ResetToDefaults();
    // Engine-internal: applies SceneManager::ActiveSceneSettings() once after each scene load.
    static void SyncWithActiveScene();
};

} // namespace dg
