#pragma once
// The component registry: every component type's name, factory, hooks and authored fields, registered once.
//
//   class Spinner : public dg::Component {
//   public:
//       static void Describe(dg::Fields& f) { f.Field("speed", &Spinner::speed); }
//       void Update() override;
//       float speed = 90.f;
//   };
//   DG_REGISTER_COMPONENT(Spinner)   // in Spinner.cpp
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"

namespace dg {

struct ComponentType {
    std::string name;
    std::uint32_t hooks = 0;
    std::function<Component*()> factory; // null for abstract types
    Fields fields;
    std::type_index index = std::type_index(typeid(void));
    bool registered = false; // known to scene files by name
};

class ComponentRegistry {
public:
    static const ComponentType* Find(std::string_view name);
    static std::vector<const ComponentType*> All();
    static ComponentType* Add(std::unique_ptr<ComponentType> type); // takes ownership, keeps it for the run
    static void MakeKnown(ComponentType* type, std::string name);
    static std::string ShortTypeName(const std::type_info& ti);
};

template <class T>
const ComponentType& TypeOf() {
    static ComponentType* type = [] {
        auto t = std::make_unique<ComponentType>();
        t->name = ComponentRegistry::ShortTypeName(typeid(T));
        t->hooks = HooksOf<T>();
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            t->factory = [] { return static_cast<Component*>(new T()); };
        }
        if constexpr (Described<T>) T::Describe(t->fields);
        t->index = std::type_index(typeid(T));
        return ComponentRegistry::Add(std::move(t));
    }();
    return *type;
}

template <class T>
T* GameObject::AddComponent() {
    T* c = new T();
    AttachComponent(c, TypeOf<T>());
    return c;
}

template <class T>
bool RegisterComponent(const char* name) {
    ComponentRegistry::MakeKnown(const_cast<ComponentType*>(&TypeOf<T>()), name);
    return true;
}

#define DG_REGISTER_COMPONENT_NAMED(T, NAME) \
    static const bool dg_registered_##NAME [[maybe_unused]] = ::dg::RegisterComponent<T>(#NAME)
#define DG_REGISTER_COMPONENT(T) DG_REGISTER_COMPONENT_NAMED(T, T)

} // namespace dg
