// A scene file through the scene reader and the object builder, as the scene check builds it: every object,
// transform, component field and reference read, the objects built but never activated (no game hook runs),
// then destroyed.
#include "engine/scene/SceneManager.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        fuzz::LinkShippedAssets("Scenes");
        fuzz::WriteScratch("assets/Scenes/build.json", R"({"scenes": ["Fuzzed"]})");
        dg::SceneManager::ReloadBuildList();
        return true;
    }();
    (void)ready;
    fuzz::WriteScratch("assets/Scenes/Fuzzed.json", fuzz::AsText(data, size));
    (void)dg::SceneManager::CheckSceneFile(0);
    return 0;
}
