#include "battle/KelEnvironment.h"

#include "battle/FastCollider.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace KelProject {

void KelEnvironment::Describe(dg::Fields&) {}
DG_REGISTER_COMPONENT(KelEnvironment);

KelEnvironment* KelEnvironment::Find() { return dg::FindObjectOfType<KelEnvironment>(); }

void KelEnvironment::DespawnAll() {
    for (const dg::Ref<dg::GameObject>& object : spawned)
        if (object) object->SetActive(false);
    spawned.clear();
    fastColliderSpawned.clear();
}

} // namespace KelProject
