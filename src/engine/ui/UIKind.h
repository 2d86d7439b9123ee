#pragma once
// Engine-internal: what a component is to the widget layer, found once per component type. The layout and
// collection walks look at every component of every widget object each frame, and a failed dynamic_cast across
// shared libraries compares type names, which cost more than the rest of the walk.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace dg::ui {

enum Kind : std::uint16_t {
    kRect = 1, kStretch = 2, kAnchor = 4, kLayout = 8, kGroup = 16, kDrawable = 32, kRoot = 64, kUIRoot = 128,
    kCanvas = 256, kPanel = 512, kMask = 1024, kScaler = 2048, kWorldRenderer = 4096, kWidget = 8192,
};

// The kinds c is (subclasses count as their bases, as dynamic_cast would have it); 0 for a Transform.
std::uint16_t KindOf(const Component* c);

// The first live component on g of the kind, in component order: GetComponent<T> without the casts.
template <class T>
T* FirstOfKind(const GameObject* g, std::uint16_t kind) {
    for (const auto& c : g->components())
        if ((KindOf(c.get()) & kind) && c->IsAlive()) return static_cast<T*>(c.get());
    return nullptr;
}

} // namespace dg::ui
