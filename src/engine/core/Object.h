#pragma once
// Base of every scene object and component, and Ref<T>, the weak handle that reads as null once its target is
// destroyed. Every cross-object reference and every static "instance" field is a Ref, never a raw pointer.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace dg {

namespace detail {
struct RefBlock {
    bool alive = true;
};
} // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }
    std::int64_t GetInstanceID() const { return id_; }
    // False once the object is destroyed (immediately or at the end of the frame of a deferred destroy).
    bool IsAlive() const { return block_->alive; }
    const std::shared_ptr<detail::RefBlock>& refBlock() const { return block_; }

protected:
    void MarkDead() { block_->alive = false; }
    std::string name_;

private:
    std::int64_t id_;
    std::shared_ptr<detail::RefBlock> block_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && std::is_base_of_v<Object, U>>>
    Ref(U* p) : ptr_(p) {
        if (p) block_ = p->refBlock();
    }
    // For interfaces that are not Objects themselves: the owning object decides liveness.
    Ref(const Object* owner, T* p) : block_(owner && p ? owner->refBlock() : nullptr), ptr_(owner ? p : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : block_(o.block()), ptr_(o.rawUnchecked()) {}

    T* get() const { return block_ && block_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    template <class U>
    bool operator==(const Ref<U>& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() { block_.reset(); ptr_ = nullptr; }

    const std::shared_ptr<detail::RefBlock>& block() const { return block_; }
    T* rawUnchecked() const { return ptr_; }

private:
    std::shared_ptr<detail::RefBlock> block_;
    T* ptr_ = nullptr;
};

// A Ref to the same target seen as another type, or null when it is not one.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
    if (!r) return {};
    if constexpr (std::is_base_of_v<Object, U>) {
        return Ref<U>(dynamic_cast<U*>(r.get()));
    } else {
        U* u = dynamic_cast<U*>(r.get());
        Ref<U> out;
        if (u) out = Ref<U>(dynamic_cast<Object*>(r.get()), u);
        return out;
    }
}

} // namespace dg
