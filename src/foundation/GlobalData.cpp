/*
 * Awake enters its object in one static table under the object's name, or destroys the object when
 * the name is taken; Find and Clear work on that same table.
 */
#include "foundation/GlobalData.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace KelProject {

void GlobalData::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(GlobalData);

std::map<std::string, dg::Ref<dg::GameObject>>& GlobalData::cache() {
    // Built on the first call, so it exists whichever component wakes first.
    static std::map<std::string, dg::Ref<dg::GameObject>> table;
    return table;
}

void GlobalData::Awake() {
    dg::GameObject* go = gameObject();
    dg::DontDestroyOnLoad(go);
    auto& table = cache();
    // The entry decides, not whether its object still lives: a reset clears the table before anything reloads.
    if (table.contains(go->name())) {
        dg::Debug::LogWarning("Object [" + go->name() + "] exists. Destroy new one");
        // This component belongs to go, so nothing may touch its members after this call.
        dg::DestroyImmediate(go);
        return;
    }
    table.emplace(go->name(), dg::Ref<dg::GameObject>(go));
}

void GlobalData::Clear() { cache().clear(); }

dg::GameObject* GlobalData::Find(const std::string& name) {
    auto it = cache().find(name);
    return it == cache().end() ? nullptr : it->second.get();
}

} // namespace KelProject
