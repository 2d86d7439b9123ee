#pragma once
// Base of the managers that are scene components: found in the loaded scenes on first use, or made on the spot
// on an object of their own. The cache is a weak handle, so a scene change or a reset that destroys the object
// makes the next access look (and, failing that, create) again.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace KelProject {

template <class T>
class SingletonMono : public dg::Component {
public:
    // The one instance of T: the cached one while it lives, else the first active one in the scenes, else a new
    // object "[@T]" carrying a fresh T. Never created for KelSystem, which only the splash scene may hold.
    static T* instance() {
        if (!singleton) singleton = dg::Ref<T>(dg::FindObjectOfType<T>());
        if (!singleton) {
            if (TypeName() == "KelSystem") return nullptr;
            dg::GameObject* go = dg::GameObject::Create("[@" + TypeName() + "]");
            singleton = dg::Ref<T>(go->template AddComponent<T>());
        }
        return singleton.get();
    }

    // True while the cached instance lives; never searches or creates.
    static bool IsInstanceValid() { return static_cast<bool>(singleton); }

private:
    static const std::string& TypeName() {
        static const std::string name = dg::ComponentRegistry::ShortTypeName(typeid(T));
        return name;
    }

    static inline dg::Ref<T> singleton;
};

} // namespace KelProject
