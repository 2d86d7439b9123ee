/*
 * Finds which widget-layer classes a component belongs to by trying a cast to each, and remembers
 * the answer by type. KindOf reads the slot table inline and calls KindOfSlow on a miss, which
 * looks in a map kept for the run. A type is therefore cast once, and a slot taken over by another
 * type is refilled from the map.
 */
#include "engine/ui/UIKind.h"

#include <cstdint>
#include <unordered_map>

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIStretch.h"
#include "engine/ui/UIWidget.h"
#include "engine/ui/UIWorldRenderer.h"
#include "engine/ui/UISystem.h"

namespace dg::ui {

KindSlot kindSlots[kKindSlots];

std::uint16_t KindOfSlow(const Component* c) {
    static auto* cache = new std::unordered_map<const ComponentType*, std::uint16_t>(); // types live for the run
    static const ComponentType* transformType = &TypeOf<Transform>(); // on every object, never a widget
    const ComponentType* t = &c->type();
    KindSlot& slot = kindSlots[KindSlotOf(t)];
    // A Transform skips both the map and the casts. Its 0 is still stored, because the slot's
    // type, not a nonzero kind, marks an answer as known.
    if (t == transformType) {
        slot = {t, 0};
        return 0;
    }
    if (auto it = cache->find(t); it != cache->end()) {
        slot = {t, it->second};
        return it->second;
    }
    // The bits add up, since a class can answer to several casts: a UIPanel is also a UIDrawRoot,
    // so it has at least 512 + 64.
    std::uint16_t k = 0;
    if (dynamic_cast<const RectTransform*>(c)) k |= kRect;
    if (dynamic_cast<const UIStretch*>(c)) k |= kStretch;
    if (dynamic_cast<const UIAnchor*>(c)) k |= kAnchor;
    if (dynamic_cast<const UILayoutController*>(c)) k |= kLayout;
    if (dynamic_cast<const CanvasGroup*>(c)) k |= kGroup;
    if (dynamic_cast<const UIDrawable*>(c)) k |= kDrawable;
    if (dynamic_cast<const UIDrawRoot*>(c)) k |= kRoot;
    if (dynamic_cast<const UIRoot*>(c)) k |= kUIRoot;
    if (dynamic_cast<const Canvas*>(c)) k |= kCanvas;
    if (dynamic_cast<const UIPanel*>(c)) k |= kPanel;
    if (dynamic_cast<const RectMask2D*>(c)) k |= kMask;
    if (dynamic_cast<const CanvasScaler*>(c)) k |= kScaler;
    if (dynamic_cast<const UIWorldRenderer*>(c)) k |= kWorldRenderer;
    if (dynamic_cast<const UIWidget*>(c)) k |= kWidget;
    (*cache)[t] = k;
    slot = {t, k};
    return k;
}

} // namespace dg::ui
