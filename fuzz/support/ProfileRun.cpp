#include "support/ProfileRun.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "game/KelSystem.h"
#include "support/FuzzSupport.h"

namespace fuzz {

bool LoadProfileFromStore() {
    // The shipped tables (the gun catalogue the inventory is checked against) load once, at the first start.
    LinkShippedAssets();
    auto* object = dg::GameObject::Create("System");
    auto* system = object->AddComponent<KelProject::KelSystem>();
    system->InitDataPlayerDefault();
    const bool loaded = system->LoadGameLocal();
    dg::Engine::Reset();
    return loaded;
}

} // namespace fuzz
