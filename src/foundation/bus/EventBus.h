#pragma once
// The publish-and-subscribe bus subsystems talk through: a message goes, at once and on the main thread, to
// every handler registered for the message's exact type. Nothing is delivered by base type.
//
// A handler is a method bound to an object. When the object is a scene object or component, the handler dies
// with it: it is skipped and dropped instead of being called into a destroyed object.
#include <cstring>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Object.h"

namespace KelProject::EventBus {

// The marker every bus message implements. Messages are plain objects; the bus never copies or keeps them.
class Event {
public:
    virtual ~Event() = default;
};

class Handler {
public:
    Handler() = default;

    // A method taking the message (by reference, const or not) bound to an object.
    template <class C, class P>
    static Handler Of(C* owner, void (C::*method)(P)) { return Make<C, P, decltype(method)>(owner, method); }
    template <class C, class P>
    static Handler Of(const C* owner, void (C::*method)(P) const) {
        return Make<const C, P, decltype(method)>(owner, method);
    }
    // A free function taking the message.
    template <class P>
    static Handler Of(void (*fn)(P)) {
        using E = MessageOf<P>;
        Handler h;
        h.invoke_ = [](const Handler& self, Event& e) {
            void (*f)(P) = nullptr;
            std::memcpy(&f, self.method_, sizeof(f));
            f(static_cast<E&>(e));
        };
        h.StoreMethod(fn);
        h.parameter_ = &typeid(E);
        return h;
    }

    // Same method bound to the same object (or the same function).
    bool operator==(const Handler& o) const {
        return object_ == o.object_ && *methodType_ == *o.methodType_ &&
               std::memcmp(method_, o.method_, sizeof(method_)) == 0;
    }
    // False once the bound scene object is destroyed; always true for other owners.
    bool alive() const { return !life_ || life_->alive; }
    bool empty() const { return invoke_ == nullptr; }
    // The message type the handler takes (Event itself for a handler of any message).
    const std::type_info& parameterType() const { return *parameter_; }
    void operator()(Event& message) const { invoke_(*this, message); }

private:
    template <class P>
    using MessageOf = std::remove_cvref_t<P>;

    template <class C, class P, class M>
    static Handler Make(C* owner, M method) {
        using E = MessageOf<P>;
        static_assert(std::is_reference_v<P> && std::is_base_of_v<Event, E>,
                      "a bus handler takes its message by reference");
        Handler h;
        if (!owner) return h;
        h.object_ = const_cast<void*>(static_cast<const void*>(owner));
        h.invoke_ = [](const Handler& self, Event& e) {
            M m;
            std::memcpy(&m, self.method_, sizeof(m));
            (static_cast<C*>(self.object_)->*m)(static_cast<E&>(e));
        };
        h.StoreMethod(method);
        h.parameter_ = &typeid(E);
        if constexpr (std::is_base_of_v<dg::Object, std::remove_const_t<C>>) h.life_ = owner->refBlock();
        return h;
    }

    template <class M>
    void StoreMethod(M m) {
        static_assert(sizeof(M) <= sizeof(method_) && std::is_trivially_copyable_v<M>);
        std::memcpy(method_, &m, sizeof(M));
        methodType_ = &typeid(M);
    }

    using Invoke = void (*)(const Handler&, Event&);
    Invoke invoke_ = nullptr;
    void* object_ = nullptr;
    alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
    const std::type_info* methodType_ = &typeid(void);
    const std::type_info* parameter_ = &typeid(Event);
    std::shared_ptr<dg::detail::RefBlock> life_; // null when the owner is not a scene object
};

// The bus interface, in the order the game's classes use it.
class EventBus {
public:
    virtual ~EventBus() = default;

    // Adds the handler at the end of the type's list, unless an equal handler is already there.
    virtual void Register(std::type_index type, Handler handler) = 0;
    // Removes the first equal handler from the type's list, if any.
    virtual void Unregister(std::type_index type, const Handler& handler) = 0;
    // Delivers the message to the handlers of its run-time type.
    virtual void Post(Event& message) = 0;
    void Post(Event&& message) { Post(message); }
    // Empties every list.
    virtual void Exit() = 0;

    // Typed forms: the message type is the method's parameter type.
    template <class C, class P>
    void Register(C* owner, void (C::*method)(P)) {
        Register(typeid(std::remove_cvref_t<P>), Handler::Of(owner, method));
    }
    template <class C, class P>
    void Unregister(C* owner, void (C::*method)(P)) {
        Unregister(typeid(std::remove_cvref_t<P>), Handler::Of(owner, method));
    }
};

} // namespace KelProject::EventBus
