/*
 * Decides from the panel's place in the hierarchy whether it belongs to the screen or the 3D
 * scene, and which number orders it.
 */
#include "engine/ui/UIPanel.h"

#include "engine/core/Registry.h"
#include "engine/ui/UIRoot.h"

namespace dg {

void UIPanel::Describe(Fields& f) {
    f.Field("alpha", &UIPanel::alpha);
    f.Field("depth", &UIPanel::depth);
    f.Field("sortingOrder", &UIPanel::sortingOrder);
    f.Field("sortingLayerName", &UIPanel::sortingLayerName);
    f.Field("clipping", &UIPanel::clipping);
    f.Field("baseClipRegion", &UIPanel::baseClipRegion);
    f.Field("clipSoftness", &UIPanel::clipSoftness);
}
DG_REGISTER_COMPONENT(UIPanel);
DG_REGISTER_COMPONENT(RectMask2D);

bool UIPanel::screenSpace() const { return UIRoot::FindFor(transform()) != nullptr; }
// Looked up on each call, so moving a panel under an enabled root switches it from sortingOrder to
// depth.
int UIPanel::drawOrder() const { return screenSpace() ? depth : sortingOrder; }

} // namespace dg
