// A reply of the configuration server through the game state's handler: the document's "commonconfig" member
// read by the server-config manager, then the version and popup values the game state takes from it (which
// reads the build configuration as well).
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "game/KelSystem.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    static KelProject::KelSystem* system = [] {
        std::filesystem::create_directories(fuzz::Scratch() / "assets/Version");
        std::filesystem::copy_file(DEADGAZE_SOURCE_DIR "/assets/Version/Build.xml",
                                   fuzz::Scratch() / "assets/Version/Build.xml",
                                   std::filesystem::copy_options::overwrite_existing);
        auto* object = dg::GameObject::Create("System");
        return object->AddComponent<KelProject::KelSystem>();
    }();
    system->OnConfigDownloaded(fuzz::AsText(data, size));
    return 0;
}
