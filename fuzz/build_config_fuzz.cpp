// The build-configuration XML ("Version/Build") through the build settings' loader, as the game reads it at
// start-up and again whenever the server's common config arrives.
#include <cstdlib>

#include "foundation/BuildConfig.h"
#include "support/FuzzSupport.h"

using KelProject::BuildConfig;

namespace {

bool SameStores(const BuildConfig& a, const BuildConfig& b) {
    if (a.currentStoreName() != b.currentStoreName() || a.dicConfigStore().size() != b.dicConfigStore().size())
        return false;
    for (const auto& [name, store] : a.dicConfigStore()) {
        auto it = b.dicConfigStore().find(name);
        if (it == b.dicConfigStore().end()) return false;
        const KelProject::ConfigStore& other = it->second;
        if (store.bundleVersion != other.bundleVersion || store.buildVersion != other.buildVersion ||
            store.deviceFilter != other.deviceFilter || store.isDebug != other.isDebug ||
            store.defaultLanguage != other.defaultLanguage || store.bundleIdentifier != other.bundleIdentifier)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    fuzz::WriteScratch("assets/Version/Build.xml", fuzz::AsText(data, size));
    BuildConfig config;
    const bool loaded = config.LoadConfig();
    // The current store is always one the settings hold; a file that does not read leaves the defaults.
    if (!config.dicConfigStore().contains(config.currentStoreName())) std::abort();
    (void)config.currentConfigStore();
    if (!loaded && !SameStores(config, BuildConfig())) std::abort();
    return 0;
}
