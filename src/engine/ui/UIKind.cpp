#include "engine/ui/UIKind.h"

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

std::uint16_t KindOf(const Component* c) {
    static auto* cache = new std::unordered_map<const ComponentType*, std::uint16_t>(); // types live for the run
    static const ComponentType* transformType = &TypeOf<Transform>(); // on every object, never a widget
    static const ComponentType* lastType = nullptr;
    static std::uint16_t lastKind = 0;
    const ComponentType* t = &c->type();
    if (t == transformType) return 0;
    if (t == lastType) return lastKind;
    if (auto it = cache->find(t); it != cache->end()) {
        lastType = t;
        lastKind = it->second;
        return lastKind;
    }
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
    return k;
}

} // namespace dg::ui
