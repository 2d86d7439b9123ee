/*
 * Places the battle's breakable tanks, keeps track of them and their hit capsules, and triggers
 * the matching player skill when one breaks. Objects come in through CreateEnvironment or
 * InitAuthored, and both pass them to Track before their life starts. DestroyEnvironment fires the
 * effect and then calls Despawn, which takes the object out of both lists and deactivates it.
 * DespawnAll does the same for whatever is left, without effects.
 */
#include "battle/KelEnvironment.h"

#include <algorithm>

#include "battle/FastCollider.h"
#include "battle/PlayerController.h"
#include "battle_view/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/scene/Template.h"
#include "foundation/KelUtil.h"
#include "foundation/config/ConfigEff.h"
#include "foundation/config/ConfigEnvironmentPosition.h"
#include "foundation/config/ConfigManager.h"
#include "game/KelSystem.h"
#include "zombie_body/ZombiePartDetectOnHit.h"

namespace KelProject {

void KelEnvironment::Describe(dg::Fields& f) { f.Field("itemPrefabs", &KelEnvironment::itemPrefabs); }
DG_REGISTER_COMPONENT(KelEnvironment);

KelEnvironment* KelEnvironment::Find() { return dg::FindObjectOfType<KelEnvironment>(); }

void KelEnvironment::Awake() { fastColliderSpawned.clear(); }

void KelEnvironment::CreateEnvironment() {
    KelSystem* system = KelSystem::instance.get();
    const auto& table = ConfigManager::instance().configEnvironmentPosition;
    if (!system || !table) return;
    // The draw uses the system's own random generator, and a scene that yields no row simply gets
    // no object.
    const auto row = table->GetRadomPosition(static_cast<std::int32_t>(system->curSceneID), system->random);
    if (row) CreateEnvironment(row->typeEnviroment, row->position);
}

void KelEnvironment::Track(dg::GameObject* object) {
    // An authored object can come through here again after it was destroyed, so the list is
    // searched first to keep one entry per object.
    if (std::find(spawned.begin(), spawned.end(), dg::Ref<dg::GameObject>(object)) == spawned.end())
        spawned.emplace_back(object);
    if (auto* part = object->GetComponentInChildren<ZombiePartDetectOnHit>()) {
        // Init runs before fastCollider is read, and a part that has no capsule adds nothing to
        // the list.
        part->Init();
        if (part->fastCollider) fastColliderSpawned.push_back(part->fastCollider);
    }
}

dg::GameObject* KelEnvironment::CreateEnvironment(eEnvironment kind, dg::Vector3 position) {
    KelSystem* system = KelSystem::instance.get();
    // The angle is drawn before the template is looked up, so a kind that fails below still uses
    // up one number of the shared generator.
    const float yaw = system ? static_cast<float>(system->random.Next(0, 360)) : 0.f;
    const std::size_t index = static_cast<std::size_t>(kind);
    // A negative kind turns into a huge index here and fails the same bounds check as one that is
    // too large.
    const auto tmpl = index < itemPrefabs.size() ? dg::Template::Load(itemPrefabs[index]) : nullptr;
    if (!tmpl) {
        dg::Debug::LogError("KelEnvironment: no template for environment kind " + std::to_string(index));
        return nullptr;
    }
    dg::GameObject* object = dg::Instantiate(*tmpl, position, dg::Quaternion::Euler(0, yaw, 0), transform());
    Track(object);
    if (auto* dynamic = object->GetComponent<ControlDynamicObject>()) dynamic->Init(eDynamicObject::Environment);
    return object;
}

void KelEnvironment::InitAuthored() {
    for (ControlDynamicObject* dynamic : gameObject()->GetComponentsInChildren<ControlDynamicObject>(false)) {
        // Calling this twice is harmless for objects already running, while a destroyed one is
        // tracked and started anew.
        if (dynamic->type == eDynamicObject::Environment && dynamic->currentState != ControlDynamicObject::eState::Destroyed)
            continue; // already alive
        Track(dynamic->gameObject());
        dynamic->Init(eDynamicObject::Environment);
    }
}

void KelEnvironment::DestroyEnvironment(dg::GameObject* object, eTypeDynamicObject typeDynamicObject) {
    if (!object) return;
    KelSystem* system = KelSystem::instance.get();
    PlayerController* player = system ? system->player.get() : nullptr;
    // The position is taken before the object is despawned, since the skill has to start where the
    // tank stood.
    const dg::Vector3 at = object->transform()->position();
    switch (typeDynamicObject) {
    case eTypeDynamicObject::LiquidNitrogen:
        ++freezes;
        dg::Debug::Log("Nitrogen tank broke: freeze at its place");
        if (player) player->UseNovaSpAb(at);
        Despawn(object);
        break;
    case eTypeDynamicObject::FuelTank:
        ++blasts;
        dg::Debug::Log("Fuel tank exploded");
        // The check comes before instance(), so the explosion goes on silently when there is no
        // sound manager.
        if (SoundManager::IsInstanceValid())
            SoundManager::instance()->PlayAudio2D(KelUtil::GetPathEffByID(EffectID::Grenades_Explose));
        if (player) player->UseFireEnvirSpAb(at);
        Despawn(object);
        break;
    // A gift triggers nothing here and also stays in the lists, still active.
    case eTypeDynamicObject::Gift: break;
    }
}

void KelEnvironment::Despawn(dg::GameObject* object) {
    // The capsules are removed before the object is switched off, so fastColliderSpawned no longer
    // offers them as targets.
    for (const auto* part : object->GetComponentsInChildren<ZombiePartDetectOnHit>(true))
        std::erase(fastColliderSpawned, part->fastCollider);
    std::erase(spawned, dg::Ref<dg::GameObject>(object));
    object->SetActive(false);
}

void KelEnvironment::DespawnAll() {
    for (const dg::Ref<dg::GameObject>& object : spawned)
        if (object) object->SetActive(false);
    spawned.clear();
    fastColliderSpawned.clear();
}

bool KelEnvironment::StillHaveObjectOnMap() const {
    const dg::Transform* t = transform();
    // Only the direct children of the first child are looked at, by their own active flag, so a
    // deactivated parent does not change the answer.
    if (t->childCount() == 0) return false;
    const dg::Transform* first = t->GetChild(0);
    for (int i = 0; i < first->childCount(); ++i)
        if (first->GetChild(i)->gameObject()->activeSelf()) return true;
    return false;
}

} // namespace KelProject
