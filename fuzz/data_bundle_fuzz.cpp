// A downloaded table bundle (a zip archive) through the bundle reader, then every table of the catalogue that
// the bundle holds loaded from it, as the game reloads its tables once a bundle has arrived.
#include "engine/resources/Resources.h"
#include "foundation/config/ConfigManager.h"
#include "support/FuzzSupport.h"

using KelProject::ConfigManager;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    const auto file = fuzz::WriteScratch("bundle.zip", fuzz::AsText(data, size));
    if (dg::Resources::SetDataBundle(file)) {
        ConfigManager& m = ConfigManager::instance();
        m = ConfigManager();
        for (const auto& row : ConfigManager::Catalogue())
            if (dg::Resources::LoadBundleText(row.path)) m.LoadRow(row);
        m = ConfigManager();
    }
    dg::Resources::ClearDataBundle();
    return 0;
}
