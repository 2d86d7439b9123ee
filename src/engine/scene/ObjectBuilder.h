#pragma once
// Builds objects from the shared scene/template JSON format and clones live hierarchies.
//
//   { "name": "Zombie", "tag": "Enemy", "layer": 10, "active": true,
//     "transform": { "position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1] },
//     "components": [ { "type": "ZombieBase", "hp": 100, "head": {"ref": "Rig/Head", "component": "Transform"} } ],
//     "children": [ ... ] }
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace dg {

struct BuildResult {
    std::vector<GameObject*> roots;
    std::vector<std::string> errors; // each names the file, the object path and the field
};

// A world pose given to Instantiate: the first root takes it before any of its hooks run.
struct Pose {
    Vector3 position;
    Quaternion rotation;
};

// Builds one object tree (a template) or a list of roots (a scene) under parent, in scene `scene`.
// Awake/OnEnable run once everything is built, every reference is resolved and the pose (if any) is applied.
BuildResult BuildObjects(const nlohmann::json& objects, const std::string& file, Transform* parent, int scene,
                         bool isScene, bool activate = true, const Pose* pose = nullptr);
// Clones a live object tree (authored fields of every registered component are copied; references that point
// inside the tree are remapped to the clone), posed before its Awake and OnEnable when a pose is given.
GameObject* CloneObject(const GameObject* original, Transform* parent, const Pose* pose = nullptr);

} // namespace dg
