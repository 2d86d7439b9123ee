// The build-configuration XML ("Version/Build") through the build settings' loader, as the game reads it at
// start-up and again whenever the server's common config arrives.
#include <cstdlib>

#include "foundation/BuildConfig.h"
#include "support/FuzzSupport.h"

using KelProject::BuildConfig;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    fuzz::WriteScratch("assets/Version/Build.xml", fuzz::AsText(data, size));
    BuildConfig config;
    (void)config.LoadConfig();
    // The current store is always one the settings hold, whatever the file did. (A file that fails half-way keeps
    // what it set before the failure, as the game always has, so there is no more to hold the settings to.)
    if (!config.dicConfigStore().contains(config.currentStoreName())) std::abort();
    (void)config.currentConfigStore();
    return 0;
}
