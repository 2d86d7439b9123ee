#pragma once
// Engine-internal: what a component is to the widget layer, found once per component type. The layout and
// collection walks look at every component of every widget object each frame, and a failed dynamic_cast across
// shared libraries compares type names, which cost more than the rest of the walk.
#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace dg::ui {

enum Kind : std::uint16_t {
    kRect = 1, kStretch = 2, kAnchor = 4, kLayout = 8, kGroup = 16, kDrawable = 32, kRoot = 64, kUIRoot = 128,
    kCanvas = 256, kPanel = 512, kMask = 1024, kScaler = 2048, kWorldRenderer = 4096, kWidget = 8192,
};

// The kinds found so far, by type, in a small table indexed by the type's address: the layout and collection
// walks ask millions of times a second, and the types they ask for alternate as they walk an object's
// components. A slot holds the last type that fell on it; a type it does not hold goes the long way, which
// finds its kinds (kept for the run by type) and puts it in the slot. Types live for the run, so a slot's type
// is never a freed one. Main thread only, as the widget layer is.
struct KindSlot {
    const ComponentType* type = nullptr;
    std::uint16_t kind = 0;
};
inline constexpr std::size_t kKindSlots = 64;
extern KindSlot kindSlots[kKindSlots];

inline std::size_t KindSlotOf(const ComponentType* t) {
    const auto a = reinterpret_cast<std::uintptr_t>(t);
    return static_cast<std::size_t>((a >> 4) ^ (a >> 10)) & (kKindSlots - 1);
}

// The long way: the type's kinds from the map, or found by cast the first time; the slot then holds them.
std::uint16_t KindOfSlow(const Component* c);

// The kinds c is (subclasses count as their bases, as dynamic_cast would have it); 0 for a Transform.
inline std::uint16_t KindOf(const Component* c) {
    const ComponentType* t = &c->type();
    const KindSlot& slot = kindSlots[KindSlotOf(t)];
    return slot.type == t ? slot.kind : KindOfSlow(c);
}

// The first live component on g of the kind, in component order: GetComponent<T> without the casts.
template <class T>
T* FirstOfKind(const GameObject* g, std::uint16_t kind) {
    for (const auto& c : g->components())
        if ((KindOf(c.get()) & kind) && c->IsAlive()) return static_cast<T*>(c.get());
    return nullptr;
}

} // namespace dg::ui
