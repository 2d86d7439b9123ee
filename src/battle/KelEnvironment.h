#pragma once
// The battle's environment objects (fuel tanks and liquid-nitrogen tanks): placed at the scene's configured
// positions at battle start, or authored under this object in the scene, and given back when they break or the
// game returns to the map. A breaking tank fires its skill at its position: the fuel tank the player's fuel-tank
// fire, the nitrogen tank the freeze.
#include <string>
#include <vector>

#include "battle/ControlDynamicObject.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "foundation/KelEnums.h"

namespace KelProject {

class FastCollider;

class KelEnvironment : public dg::Component {
public:
    static void Describe(dg::Fields& f);
    void Awake() override;

    // The environment of the loaded scenes; null when there is none.
    static KelEnvironment* Find();
    // One object at a position drawn for the current scene (none when the scene has no rows left).
    void CreateEnvironment();
    // Places the template of the kind at the position, turned by a whole number of degrees, and starts its life.
    dg::GameObject* CreateEnvironment(eEnvironment kind, dg::Vector3 position);
    // Starts the lives of the environment objects authored under this object (each once per battle).
    void InitAuthored();
    // A breaking object: the nitrogen tank freezes around it, the fuel tank burns around it; then it goes.
    void DestroyEnvironment(dg::GameObject* object, eTypeDynamicObject typeDynamicObject);
    // Gives every live environment object back (deactivated) and forgets their hit capsules.
    void DespawnAll();
    // Any object under the first child is active.
    bool StillHaveObjectOnMap() const;
    void ShowMe() {}

    std::vector<std::string> itemPrefabs;                   // templates by eEnvironment
    std::vector<dg::Ref<dg::GameObject>> spawned;           // the live environment objects
    std::vector<dg::Ref<FastCollider>> fastColliderSpawned; // their hit capsules
    std::int32_t blasts = 0, freezes = 0;                   // tanks broken this run

private:
    void Despawn(dg::GameObject* object);
    void Track(dg::GameObject* object);
};

} // namespace KelProject
