/*
 * Turns the real screen height into a virtual one by the scaling style, and gives the ratio of the
 * two, which UISystem uses to map root units to screen pixels. Screen and manual sizes are raised
 * to at least 1 first, so that no division meets a zero.
 */
#include "engine/ui/UIRoot.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIKind.h"

namespace dg {

void UIRoot::Describe(Fields& f) {
    f.Field("scalingStyle", &UIRoot::scalingStyle);
    f.Field("manualWidth", &UIRoot::manualWidth);
    f.Field("manualHeight", &UIRoot::manualHeight);
    f.Field("minimumHeight", &UIRoot::minimumHeight);
    f.Field("maximumHeight", &UIRoot::maximumHeight);
    f.Field("fitWidth", &UIRoot::fitWidth);
    f.Field("fitHeight", &UIRoot::fitHeight);
}
DG_REGISTER_COMPONENT(UIRoot);

int UIRoot::activeHeight() const {
    int w = std::max(1, Screen::width()), h = std::max(1, Screen::height());
    // The desktop is not a phone: ConstrainedOnMobiles behaves as Flexible here.
    if (scalingStyle != Scaling::Constrained) {
        // hi is raised to lo because std::clamp needs lo <= hi. With the default limits a screen
        // 1080 high gives 1080, and one 2160 high gives 1536.
        int lo = std::max(1, minimumHeight), hi = std::max(lo, maximumHeight);
        return std::clamp(h, lo, hi);
    }
    int mw = std::max(1, manualWidth), mh = std::max(1, manualHeight);
    // The height at which the manual width spans the screen: 1280 on a 1080 x 1920 screen gives
    // 1280 * 1920 / 1080 = 2275. The product is taken in 64 bits so that it does not overflow an
    // int.
    auto byWidth = [&] { return std::max(1, static_cast<int>(static_cast<long long>(mw) * h / w)); };
    if (fitWidth && fitHeight) {
        // Whichever keeps the whole manual area on screen.
        float screenAspect = static_cast<float>(w) / static_cast<float>(h);
        float manualAspect = static_cast<float>(mw) / static_cast<float>(mh);
        // On 1024 x 768 the aspect 1.33 is below 1280 / 720 = 1.78, so the width decides and the
        // height becomes 960.
        return screenAspect < manualAspect ? byWidth() : mh;
    }
    if (fitWidth) return byWidth();
    return mh;
}

float UIRoot::pixelSizeAdjustment() const {
    return static_cast<float>(activeHeight()) / static_cast<float>(std::max(1, Screen::height()));
}

UIRoot* UIRoot::FindFor(const Transform* t) {
    for (; t; t = t->parent())
        if (auto* r = ui::FirstOfKind<UIRoot>(t->gameObject(), ui::kUIRoot); r && r->enabled()) return r;
    return nullptr;
}

} // namespace dg
