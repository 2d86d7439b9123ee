// An object template through the template loader and the object builder, as the scene check builds every
// template: one object tree built but never activated (no game hook runs), then the world emptied.
#include "engine/core/Engine.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/Template.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::LinkShippedAssets();
    fuzz::WriteScratch("assets/FuzzPrefab/Fuzzed.json", fuzz::AsText(data, size));
    dg::Template::ClearCache();
    if (auto t = dg::Template::Load("FuzzPrefab/Fuzzed")) {
        (void)dg::BuildObjects(t->json(), "FuzzPrefab/Fuzzed.json", nullptr, -1, false, false);
    }
    dg::Engine::Reset();
    return 0;
}
