/*
 * Keeps the fog and ambient values in step with the active scene. SyncWithActiveScene compares
 * scene handles and calls Apply when the handle changes; Apply resets to the defaults and then
 * reads the keys that are present. The engine's Reset phase restores the defaults and forgets the
 * handle, so the next sync applies again.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

namespace dg {
namespace {

int g_appliedScene = -1;

const bool g_hooked [[maybe_unused]] = [] {
    Engine::AddSystem(Phase::Reset, [] {
        RenderSettings::ResetToDefaults();
        g_appliedScene = -1;
    });
    return true;
}();

} // namespace

void RenderSettings::ResetToDefaults() {
    fog = false;
    fogColor = Color(0.5f, 0.5f, 0.5f, 1.f);
    fogMode = FogMode::ExponentialSquared;
    fogDensity = 0.01f;
    fogStartDistance = 0.f;
    fogEndDistance = 300.f;
    ambientLight = Color(0.212f, 0.227f, 0.259f, 1.f);
}

std::vector<std::string> RenderSettings::Apply(const nlohmann::json& settings, const std::string& where) {
    // Comes before the object check, so settings that are not an object still clear the previous
    // scene's values.
    ResetToDefaults();
    FieldReader r;
    r.file = where;
    r.objectPath = "settings";
    if (!settings.is_object()) return {};
    // Other modules keep their own keys in the same object; only ours are read here.
    auto read = [&](const char* key, auto& target) {
        if (!settings.contains(key)) return;
        // Pushed around the read so that an error can name its key.
        r.fieldPath.push_back(key);
        using T = std::remove_reference_t<decltype(target)>;
        FieldCodec<T>::Read(settings[key], target, r);
        r.fieldPath.pop_back();
    };
    read("fog", fog);
    read("fogColor", fogColor);
    read("fogMode", fogMode);
    read("fogDensity", fogDensity);
    read("fogStartDistance", fogStartDistance);
    read("fogEndDistance", fogEndDistance);
    read("ambientLight", ambientLight);
    for (auto& e : r.errors) Debug::LogError(e);
    return r.errors;
}

void RenderSettings::SyncWithActiveScene() {
    Scene s = SceneManager::GetActiveScene();
    if (s.handle == g_appliedScene) return;
    // Stored before the validity check, so an invalid scene is passed over once and not looked at
    // again each time.
    g_appliedScene = s.handle;
    if (!s.IsValid()) return;
    Apply(SceneManager::ActiveSceneSettings(), "Scenes/" + s.name + ".json");
}

} // namespace dg
