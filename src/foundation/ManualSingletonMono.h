#pragma once
// Base of a scene component that registers itself as the instance when it wakes: the first one wins, later ones
// run on unregistered, and destroying the registered one clears the slot.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace KelProject {

template <class T>
class ManualSingletonMono : public dg::Component {
public:
    // The registered instance, or null.
    static T* instance() { return instance_.get(); }
    // Overwrites the registered instance without any check.
    static void set_instance(T* value) { instance_ = dg::Ref<T>(value); }

    // The creation hook; a subclass that overrides it calls this first.
    void Awake() override {
        if (!instance_) instance_ = dg::Ref<T>(static_cast<T*>(this));
    }
    void OnDestroy() override {
        if (instance_.get() == static_cast<T*>(this)) instance_.reset();
    }

private:
    static inline dg::Ref<T> instance_;
};

} // namespace KelProject
