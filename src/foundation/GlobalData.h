#pragma once
// Keeps its object alive across scene loads, once per object name: the first object of a name survives every
// later load of a scene that carries another copy, and that copy is destroyed the moment it wakes.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace KelProject {

class GlobalData : public dg::Component {
public:
    static void Describe(dg::Fields& f);

    void Awake() override;

    // Forgets every kept name; the game reset calls it before it reloads the first scene.
    static void Clear();
    // The kept object of a name, if any (null once it has been destroyed).
    static dg::GameObject* Find(const std::string& name);

private:
    // Shared by every GlobalData component.
    static std::map<std::string, dg::Ref<dg::GameObject>>& cache();
};

} // namespace KelProject
